'use strict';
// What a user does with a sample menu, for any page that shows one: hovering
// each top-level folder opens its pop-up next to it, a nested pop-up opens,
// leaving closes everything, a click on a pop-up item follows its link, and
// nothing goes wrong on the page meanwhile.
//
// s.folders    [[top-level item index, pop-up number], ...] of the folders
// s.nested     { tlm, item, pop, texts }: hovering item #m1tlm<tlm> then the
//              pop-up item #<item> shows pop-up #<pop>_pop with these texts
// s.click      { hover: [selectors], selector, url, target }: after hovering,
//              clicking the selector loads a page matching url whose #target
//              reads target
// s.vertical   the bar is vertical (pop-ups beside, not below, their item)
// s.highlight  { on, off, style, link }: the style (backgroundColor when not
//              given) of a hovered and a left top-level item, or of its link
// s.shot       name of the screenshot taken with the nested pop-up open
// s.bitmap     { prefix, bottomHeight }: the skin's images are
//              <prefix>bg<n>.gif; bottomHeight is the bottom image's height
const assert = require('node:assert');
const { box } = require('./harness');

async function bgImage(page, selector) {
  return page.$eval(selector, (e) => getComputedStyle(e).backgroundImage);
}

async function checkBitmap(page, tlm, pop, b) {
  const img = (n) => new RegExp(`${b.prefix}bg${n}\\.gif`);
  assert.match(await bgImage(page, `#m1tlm${tlm}`), img(1), 'bar item image');
  assert.match(await bgImage(page, `#m1mn${pop}_pop > div.m1it`), img(5), 'pop-up item image');
  assert.match(await bgImage(page, `#m1mn${pop}_pop > div`), img(4), 'pop-up top image');
  const bottom = await page.$eval(`#m1mn${pop}_pop > div.m1bottom`, (e) => [getComputedStyle(e).backgroundImage, e.offsetHeight]);
  assert.match(bottom[0], img(6), 'pop-up bottom image');
  assert.strictEqual(bottom[1], b.bottomHeight, 'pop-up bottom height');
}

async function highlight(page, tlm, h) {
  const sel = `#m1tlm${tlm}${h.link ? 'a' : ''}`;
  return page.$eval(sel, (e, style) => getComputedStyle(e)[style], h.style || 'backgroundColor');
}

async function sampleScenario(w, s) {
  const { page } = w;
  const view = page.viewportSize();
  for (const [i, k] of s.folders) {
    await page.hover(`#m1tlm${i}`);
    const pop = await box(page, `#m1mn${k}_pop`);
    const cell = await box(page, `#m1tlm${i}`);
    assert.ok(pop, `pop-up ${k} shown`);
    if (s.vertical) {
      assert.ok(Math.abs(pop.left - cell.right) <= 1 && Math.abs(pop.top - cell.top) <= 1, `pop-up ${k} beside its item`);
    } else {
      assert.ok(Math.abs(pop.top - cell.bottom) <= 1 && Math.abs(pop.left - cell.left) <= 1, `pop-up ${k} below its item`);
    }
    assert.ok(pop.right <= view.width && pop.bottom <= view.height, 'inside the window');
    if (s.bitmap) await checkBitmap(page, i, k, s.bitmap);
    if (s.highlight) assert.strictEqual(await highlight(page, i, s.highlight), s.highlight.on, 'item highlighted');
  }
  // Only one top-level pop-up at a time.
  const lastPop = s.folders[s.folders.length - 1][1];
  for (const [, k] of s.folders) {
    if (k !== lastPop) assert.strictEqual(await box(page, `#m1mn${k}_pop`), null, `pop-up ${k} closed`);
  }

  const n = s.nested;
  await page.hover(`#m1tlm${n.tlm}`);
  await page.hover(`#${n.item}`);
  const sub = await box(page, `#${n.pop}_pop`);
  const parent = await box(page, `#${n.pop.replace(/_\d+$/, '')}_pop`);
  const item = await box(page, `#${n.item}`);
  assert.ok(sub, 'nested pop-up shown');
  assert.ok(Math.abs(sub.left - item.right) <= 1, 'nested pop-up beside its item');
  assert.ok(sub.right > parent.right, 'nested pop-up to the right of its parent');
  assert.deepStrictEqual(await page.$$eval(`#${n.pop}_pop a`, (as) => as.map((a) => a.textContent.trim())), n.texts);
  if (s.shot) await w.shot(s.shot);

  // Leaving closes everything and restores the item.
  await page.mouse.move(view.width - 10, view.height - 10);
  await page.waitForFunction((sel) => {
    const el = document.querySelector(sel);
    return !el || getComputedStyle(el).visibility === 'hidden' || el.getBoundingClientRect().height === 0;
  }, `#${n.pop.match(/^m1mn\d+/)[0]}_pop`, { timeout: 3000 });
  for (const [, k] of s.folders) assert.strictEqual(await box(page, `#m1mn${k}_pop`), null, `pop-up ${k} closed on leaving`);
  assert.strictEqual(await box(page, `#${n.pop}_pop`), null, 'nested pop-up closed on leaving');
  if (s.highlight) assert.strictEqual(await highlight(page, n.tlm, s.highlight), s.highlight.off, 'item restored');

  // A click on a pop-up item follows its link.
  for (const sel of s.click.hover) await page.hover(sel);
  await Promise.all([page.waitForURL(s.click.url), page.click(s.click.selector)]);
  assert.strictEqual(await page.textContent('#target'), s.click.target);
  w.assertClean();
}

module.exports = { sampleScenario };
