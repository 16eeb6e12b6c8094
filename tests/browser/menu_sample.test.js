'use strict';
// The sample menu, horizontal and vertical: hovering opens each pop-up, a
// nested pop-up opens, a click follows its link, leaving closes them.
const { test, before, after } = require('node:test');
const assert = require('node:assert');
const { Site, start, box } = require('./lib/harness');
const { menu, writeSite } = require('./lib/menu_page');
const { png } = require('./lib/png');

let env;
const site = new Site('sample');
writeSite(site, 'horizontal.htm', menu(1, {}));
writeSite(site, 'vertical.htm', menu(1, { vertical: true, props: { menuHorizontal: 'false' } }));
// Bitmap skin: bar pieces and pop-up images as the generator copies them.
const BITMAP = { v25: 'true', v11: 'true', bord: 0, v10: 5, tlmOrigBg: '""', tlmHlBg: '""' };
const colours = [[0, 0, 96], [40, 40, 160], [200, 200, 255], [0, 0, 96], [90, 90, 200], [230, 230, 255], [90, 90, 200]];
colours.forEach((c, n) => site.write(`menu_m1bg${n}.gif`, png({ 1: 120, 4: 200, 5: 200, 6: 200 }[n] || 6, { 4: 5, 5: 4, 6: 5 }[n] || 22, c)));
writeSite(site, 'bitmap-horizontal.htm', menu(1, { bitmap: true, props: BITMAP }));
writeSite(site, 'bitmap-vertical.htm', menu(1, { bitmap: true, vertical: true, props: { ...BITMAP, menuHorizontal: 'false' } }));

before(async () => { env = await start(); });
after(async () => { await env.stop(); site.remove(); });

for (const layout of ['horizontal', 'vertical', 'bitmap-horizontal', 'bitmap-vertical']) {
  test(`sample menu, ${layout}`, async () => {
    const w = await env.load(site, `${layout}.htm`);
    const { page } = w;
    // Top-level folders are items 1 and 2, pop-ups m1mn1 and m1mn2.
    for (const [i, k] of [[1, 1], [2, 2]]) {
      await page.hover(`#m1tlm${i}`);
      const pop = await box(page, `#m1mn${k}_pop`);
      const cell = await box(page, `#m1tlm${i}`);
      assert.ok(pop, `pop-up ${k} shown`);
      if (layout.endsWith('horizontal')) {
        assert.ok(Math.abs(pop.top - cell.bottom) <= 1 && Math.abs(pop.left - cell.left) <= 1, 'below its item');
      } else {
        assert.ok(Math.abs(pop.left - cell.right) <= 1 && Math.abs(pop.top - cell.top) <= 1, 'beside its item');
      }
      assert.ok(pop.right <= 800 && pop.bottom <= 600, 'inside the window');
      if (layout.startsWith('bitmap')) {
        assert.match(await page.$eval(`#m1tlm${i}`, (e) => getComputedStyle(e).backgroundImage), /menu_m1bg1\.gif/);
        assert.match(await page.$eval(`#m1mn${k}_pop > div.m1it`, (e) => getComputedStyle(e).backgroundImage), /menu_m1bg5\.gif/, 'pop-up item image');
        assert.match(await page.$eval(`#m1mn${k}_pop > div`, (e) => getComputedStyle(e).backgroundImage), /menu_m1bg4\.gif/, 'pop-up top image');
        assert.match(await page.$eval(`#m1mn${k}_pop > div.m1bottom`, (e) => getComputedStyle(e).backgroundImage + e.offsetHeight), /menu_m1bg6\.gif.*5$/, 'pop-up bottom image');
      } else {
        assert.strictEqual(await page.$eval(`#m1tlm${i}`, (e) => getComputedStyle(e).backgroundColor), 'rgb(48, 96, 192)', 'item highlighted');
      }
    }
    // Only one top-level pop-up at a time.
    assert.strictEqual(await box(page, '#m1mn1_pop'), null);

    // Nested: Products > Widgets.
    await page.hover('#m1tlm1');
    await page.hover('#m1mn1_1i');
    const sub = await box(page, '#m1mn1_1_pop');
    const parent = await box(page, '#m1mn1_pop');
    assert.ok(sub, 'nested pop-up shown');
    assert.ok(sub.left >= parent.right - 1, 'nested pop-up to the right of its parent');
    assert.deepStrictEqual(await page.$$eval('#m1mn1_1_pop a', (as) => as.map((a) => a.textContent)), ['Small', 'Large']);
    await w.shot(`sample-${layout}`);

    // Leaving closes everything and restores the item.
    await page.mouse.move(790, 590);
    await page.waitForFunction(() => !document.getElementById('m1mn1_pop'), null, { timeout: 3000 });
    assert.strictEqual(await box(page, '#m1mn1_1_pop'), null);
    if (!layout.startsWith('bitmap')) assert.strictEqual(await page.$eval('#m1tlm1', (e) => getComputedStyle(e).backgroundColor), 'rgb(0, 0, 128)');

    // A click on a pop-up item follows its link.
    await page.hover('#m1tlm1');
    await page.hover('#m1mn1_1i');
    await Promise.all([page.waitForURL(/small\.htm$/), page.click('#m1mn1_1_pop >> text=Small')]);
    assert.strictEqual(await page.textContent('#target'), 'small.htm');
    w.assertClean();
    await w.close();
  });
}
