'use strict';
// One scenario per engine feature: a fixture page that differs from the plain
// sample only in the settings under test, and the visible effect it must have.
const { test, before, after } = require('node:test');
const assert = require('node:assert');
const { Site, start, box } = require('./lib/harness');
const { SAMPLE, menu, page, writeSite } = require('./lib/menu_page');

const GIF = Buffer.from('R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7', 'base64');
const site = new Site('features');
for (const f of ['icon.gif', 'menu_m1ia.gif', 'menu_m1sup.gif', 'menu_m1sdown.gif', 'img/empty.gif', 'img/menu_m1ia.gif', 'img/icon.gif']) site.write(f, GIF);
// A silent 8 kHz mono WAV and the blank page of the pop-up shim.
const WAV = Buffer.concat([Buffer.from('RIFF'), Buffer.from([44, 0, 0, 0]), Buffer.from('WAVEfmt '),
  Buffer.from([16, 0, 0, 0, 1, 0, 1, 0, 0x40, 0x1f, 0, 0, 0x40, 0x1f, 0, 0, 1, 0, 8, 0]),
  Buffer.from('data'), Buffer.from([8, 0, 0, 0]), Buffer.alloc(8, 128)]);
site.write('open.wav', WAV);
if (!require('fs').existsSync(`${site.dir}/lzpblank.htm`)) site.write('lzpblank.htm', '<html><body></body></html>');
let env;
before(async () => { env = await start(); });
after(async () => { await env.stop(); site.remove(); });

const css = (sel, prop) => (p) => p.$eval(sel, (e, k) => getComputedStyle(e)[k], prop);
const LONG = [['Long', '', Array.from({ length: 60 }, (_, i) => [`Entry ${i + 1}`, 'home.htm'])]];
const ATTRS = [['Styled', '', [
  ['Red', 'home.htm', null, '', ';c:red;b:yellow;h:bold;s:Go red'],
  ['-', ''],
  ['Icon', 'home.htm', null, '', '(imgdir)/icon.gif'],
  ['Sub', '', [['Deep', 'home.htm']]],
]]];

// Every element of an open pop-up as the reader sees it: place within the
// pop-up, size, colours, weight and lines; and whether it was built ahead.
const snapshot = (p) => p.$eval('#m1mn1_pop', (pop) => {
  const b = pop.getBoundingClientRect();
  const look = (e) => {
    const r = e.getBoundingClientRect(); const c = getComputedStyle(e);
    return [e.tagName, e.id, e.className, r.left - b.left, r.top - b.top, r.width, r.height, c.backgroundColor,
      c.backgroundImage, c.color, c.fontWeight, c.fontStyle, c.textDecorationLine, c.borderTop, c.textContent];
  };
  return { ahead: pop.dataset.ahead || '', size: [b.width, b.height], look: [look(pop), ...[...pop.querySelectorAll('*')].map(look)] };
});
const builtAhead = (p) => p.waitForFunction(() => document.querySelector('.m1pop:not([id])'), null, { timeout: 5000 });

const scenarios = [
  // Pop-ups are built ahead in idle time; one whose menu changed since is
  // built at the hover. Both must look the same, hovered item included.
  {
    name: 'pop-up built ahead or at the hover',
    menu: { tree: ATTRS, props: { showA: 1, iconSize: 8, v54: 18, sep: 1, boh: 1, adbg: 'new Array("","#ffeeee","#eeffee")' } },
    async check(p) {
      await builtAhead(p);
      await p.evaluate(() => document.querySelectorAll('.m1pop:not([id])').forEach((b) => { b.dataset.ahead = 'yes'; }));
      await p.hover('#m1tlm0');
      await p.hover('#m1mn1_1i');
      const ahead = await snapshot(p);
      assert.strictEqual(ahead.ahead, 'yes', 'the box built ahead is shown');
      await p.mouse.move(600, 500);
      await p.waitForSelector('#m1mn1_pop', { state: 'detached', timeout: 3000 });
      await builtAhead(p);
      await p.evaluate(() => {
        document.querySelectorAll('.m1pop:not([id])').forEach((b) => { b.dataset.ahead = 'stale'; });
        m1.changedAfterLoad = 1;
      });
      await p.hover('#m1tlm0');
      await p.hover('#m1mn1_1i');
      const now = await snapshot(p);
      assert.strictEqual(now.ahead, '', 'built at the hover');
      assert.deepStrictEqual(now, { ...ahead, ahead: '' });
      assert.strictEqual(await p.$$eval('.m1pop', (l) => l.filter((b) => b.id).length), 1, 'one pop-up in the page');
    },
  },
  {
    name: 'items changed after load', menu: { tree: ATTRS },
    async check(p) {
      await builtAhead(p);
      await p.evaluate(() => { m1mn1[0] = 'Changed'; });
      await p.hover('#m1tlm0');
      assert.strictEqual(await p.$eval('#m1mn1_1a', (a) => a.textContent), 'Changed');
      assert.strictEqual(await p.$$eval('#m1mn1_pop .m1it, #m1mn1_pop .m1sep', (l) => l.length), 4);
    },
  },
  {
    name: 'opacity', menu: { props: { v60: 70 } },
    async check(p) { await p.hover('#m1tlm1'); assert.strictEqual(await css('#m1mn1_pop', 'opacity')(p), '0.7'); },
  },
  {
    name: 'shadow', menu: { props: { shs: 4, shc: "'rgb(255, 0, 0)'" } },
    async check(p) { await p.hover('#m1tlm1'); assert.match(await css('#m1mn1_pop', 'boxShadow')(p), /rgb\(255, 0, 0\) 4px 4px 4px/); },
  },
  {
    name: 'glow', menu: { props: { shs: -6, shc: "'rgb(0, 128, 0)'" } },
    async check(p) { await p.hover('#m1tlm1'); assert.match(await css('#m1mn1_pop', 'boxShadow')(p), /rgb\(0, 128, 0\) 0px 0px 6px/); },
  },
  {
    name: 'fade in', menu: { props: { bShowDel: 400, fadingSteps: 8 } },
    async check(p) {
      const first = await p.evaluate(() => { exM(m1, 'm1mn1', 'm1tlm1'); return getComputedStyle(document.getElementById('m1mn1_pop')).opacity; });
      assert.ok(Number(first) < 0.5, `starts faint (${first})`);
      await p.waitForFunction(() => getComputedStyle(document.getElementById('m1mn1_pop')).opacity === '1', null, { timeout: 3000 });
    },
  },
  {
    name: 'open delay', menu: { props: { itemOverDelay: 600 } },
    async check(p) {
      await p.hover('#m1tlm1');
      await p.waitForTimeout(150);
      assert.strictEqual(await box(p, '#m1mn1_pop'), null, 'not yet open');
      await p.waitForSelector('#m1mn1_pop', { timeout: 3000 });
    },
  },
  {
    name: 'click to open', menu: { click: true },
    async check(p) {
      await p.hover('#m1tlm1');
      await p.waitForTimeout(100);
      assert.strictEqual(await box(p, '#m1mn1_pop'), null, 'hover alone opens nothing');
      await p.click('#m1tlm1');
      assert.ok(await box(p, '#m1mn1_pop'));
    },
  },
  {
    name: 'reversed direction', menu: { props: { rev: '1' } }, wrap: (b) => `<div style="position:absolute;left:8px;top:300px">${b}</div>`,
    async check(p) {
      await p.hover('#m1tlm1');
      const pop = await box(p, '#m1mn1_pop'); const cell = await box(p, '#m1tlm1');
      assert.ok(pop.bottom <= cell.top + 1, 'opens upwards');
    },
  },
  {
    name: 'kept inside the window at the right edge', viewport: { width: 420, height: 400 },
    wrap: (b) => `<div style="position:absolute;right:0;top:8px">${b}</div>`,
    menu: { tree: [['Home', 'home.htm'], SAMPLE[2], SAMPLE[1]] },
    async check(p) {
      await p.hover('#m1tlm2');
      const pop = await box(p, '#m1mn2_pop');
      assert.ok(pop.right <= 420 && pop.left >= 0, 'pop-up inside');
      await p.hover('#m1mn2_1i');
      const sub = await box(p, '#m1mn2_1_pop');
      assert.ok(sub.right <= pop.left + 1, 'sub-pop-up turned to the left');
    },
  },
  {
    name: 'kept inside the window at the bottom', viewport: { width: 600, height: 300 },
    wrap: (b) => `<div style="position:absolute;left:8px;bottom:0">${b}</div>`,
    menu: { vertical: true, props: { menuHorizontal: 'false' } },
    async check(p) {
      await p.hover('#m1tlm1');
      const pop = await box(p, '#m1mn1_pop');
      assert.ok(pop.bottom <= 300 && pop.top >= 0, `pop-up inside (${pop.top}-${pop.bottom})`);
    },
  },
  {
    name: 'item attributes, separator, icon, pop-up width', menu: { tree: ATTRS, popupProps: { m1mn1: ';w:250' } },
    async check(p) {
      await p.hover('#m1tlm0');
      assert.strictEqual((await box(p, '#m1mn1_pop')).width, 250);
      assert.strictEqual(await css('#m1mn1_1a', 'color')(p), 'rgb(255, 0, 0)');
      assert.strictEqual(await css('#m1mn1_1i', 'backgroundColor')(p), 'rgb(255, 255, 0)');
      assert.strictEqual(await css('#m1mn1_1a', 'fontWeight')(p), '700');
      assert.strictEqual(await css('#m1mn1_2i', 'borderTopStyle')(p), 'solid');
      assert.strictEqual(await p.$eval('#m1mn1_3i img', (i) => i.naturalWidth), 1);
      await p.hover('#m1mn1_1i');
      assert.strictEqual(await p.evaluate(() => window.status), 'Go red');
    },
  },
  {
    name: 'pop-up look: alignment, extra colours, bold and underline on hover',
    menu: { props: { v22: 2, popu: 1, boh: 1, adbg: 'new Array("","rgb(255, 0, 0)","rgb(0, 255, 0)")', adbg2: 'new Array("","rgb(0, 0, 255)")' } },
    async check(p) {
      await p.hover('#m1tlm1');
      assert.strictEqual(await css('#m1mn1_1a', 'textAlign')(p), 'right');
      assert.strictEqual(await css('#m1mn1_1i', 'backgroundColor')(p), 'rgb(255, 0, 0)');
      assert.strictEqual(await css('#m1mn1_2i', 'backgroundColor')(p), 'rgb(0, 255, 0)');
      assert.strictEqual(await css('#m1mn1_2a', 'textDecorationLine')(p), 'none');
      await p.hover('#m1mn1_2i');
      assert.strictEqual(await css('#m1mn1_2i', 'backgroundColor')(p), 'rgb(0, 0, 255)');
      assert.strictEqual(await css('#m1mn1_2a', 'fontWeight')(p), '700');
      assert.strictEqual(await css('#m1mn1_2a', 'textDecorationLine')(p), 'underline');
    },
  },
  {
    name: 'icon column', menu: { tree: ATTRS, props: { v54: 24 } },
    async check(p) {
      await p.hover('#m1tlm0');
      const starts = await p.$$eval('#m1mn1_pop a', (as) => as.map((a) => Math.round(a.getBoundingClientRect().left)));
      assert.strictEqual(new Set(starts).size, 1, `texts line up behind the column (${starts})`);
      const pop = await box(p, '#m1mn1_pop');
      assert.ok(starts[0] - pop.left >= 24, 'column width kept');
    },
  },
  {
    name: 'stays open without close on leaving until a click elsewhere', menu: { props: { mout: 'false', closeDelay: 0 } },
    async check(p) {
      await p.hover('#m1tlm1');
      await p.mouse.move(700, 500);
      await p.waitForTimeout(500);
      assert.ok(await box(p, '#m1mn1_pop'), 'still open');
      await p.mouse.click(700, 500);
      assert.strictEqual(await box(p, '#m1mn1_pop'), null);
    },
  },
  {
    name: 'white-space separator', menu: { tree: ATTRS, props: { sepH: 12 } },
    async check(p) {
      await p.hover('#m1tlm0');
      assert.strictEqual((await p.$eval('#m1mn1_2i', (e) => e.getBoundingClientRect().height)), 12);
      assert.strictEqual(await p.$eval('#m1mn1_2i', (e) => e.textContent + e.children.length), '0', 'no text, no link');
    },
  },
  {
    name: 'arrows on pop-up folders', menu: { tree: ATTRS, props: { showA: 1, iconSize: 8 } },
    async check(p) {
      await p.hover('#m1tlm0');
      assert.match(await p.$eval('#m1mn1_4i img', (i) => i.src), /menu_m1ia\.gif$/);
      assert.strictEqual((await box(p, '#m1mn1_4i img')).width, 8);
      assert.strictEqual(await p.$$eval('#m1mn1_1i img', (l) => l.length), 0, 'no arrow on an item');
    },
  },
  {
    name: 'long pop-up scrolls', menu: { tree: LONG, props: { v55: 20, scrollStep: 10 } }, viewport: { width: 600, height: 300 },
    async check(p) {
      await p.hover('#m1tlm0');
      const pop = await box(p, '#m1mn1_pop');
      assert.ok(pop.bottom <= 300, 'fits the window');
      const before = (await box(p, '#m1mn1_1i')).top;
      await p.hover('.m1sdown');
      await p.waitForTimeout(300);
      const after = await p.$eval('#m1mn1_1i', (e) => e.getBoundingClientRect().top);
      assert.ok(after < before - 20, `scrolled (${before} -> ${after})`);
    },
  },
  // The menu's depth caps the pop-up levels: a folder below it neither opens
  // nor shows an arrow.
  ...[[1, false], [2, true]].map(([maxlev, opens]) => ({
    name: `deepest level ${maxlev}`, menu: { props: { maxlev, showA: 1 } },
    async check(p) {
      await p.hover('#m1tlm1');
      await p.hover('#m1mn1_1i');
      assert.strictEqual(!!(await box(p, '#m1mn1_1_pop')), opens, 'sub-pop-up');
      assert.strictEqual(await p.$$eval('#m1mn1_1i img', (l) => l.length), opens ? 1 : 0, 'arrow');
    },
  })),
  // No room beside the parent on either side: the sub-pop-up lies over it,
  // indented by the offset between levels.
  ...[['20', 20], ['"45"', 45]].map(([levelOffset, indent]) => ({
    name: `offset between levels ${indent}`, viewport: { width: 340, height: 400 },
    menu: { props: { levelOffset, v23: 200 } },
    async check(p) {
      await p.hover('#m1tlm1');
      const pop = await box(p, '#m1mn1_pop');
      const item = await box(p, '#m1mn1_1i');
      // The left edge of the item stays uncovered.
      await p.mouse.move(item.left + 5, item.top + item.height / 2);
      const sub = await box(p, '#m1mn1_1_pop');
      assert.strictEqual(sub.left - pop.left, indent);
      assert.ok(sub.right <= 340, 'inside the window');
    },
  })),
  // A scrolling pop-up keeps scrollHeight pixels to the window's edges.
  ...[[6, false], [20, false], [20, true]].map(([scrollHeight, vertical]) => ({
    name: `long pop-up clear of the edge by ${scrollHeight}${vertical ? ', vertical bar' : ''}`,
    viewport: { width: 600, height: 300 },
    menu: { tree: LONG, vertical, props: { v55: 20, scrollHeight, menuHorizontal: String(!vertical) } },
    async check(p) {
      await p.hover('#m1tlm0');
      const pop = await box(p, '#m1mn1_pop');
      assert.strictEqual(pop.bottom, 300 - scrollHeight);
      assert.ok(pop.top >= scrollHeight, `top ${pop.top}`);
      assert.ok(await box(p, '.m1sdown'), 'lower arrow shown');
    },
  })),
  {
    name: 'open pop-up and its item on the menu object',
    async check(p) {
      const HL = 'rgb(48, 96, 192)';
      await p.hover('#m1tlm1');
      const open = await p.evaluate(() => ({ pop: m1.v17 && m1.v17.id, item: m1.v29Str, same: m1.v29 === document.getElementById('m1tlm1'), timer: m1.v17Timeout }));
      assert.deepStrictEqual(open, { pop: 'm1mn1_pop', item: 'm1tlm1', same: true, timer: '' });
      assert.ok(await box(p, '#m1mn1_pop'));
      assert.strictEqual(await css('#m1tlm1', 'backgroundColor')(p), HL);
      await p.mouse.move(700, 500);
      // Both read in one step: on a busy machine two round trips can outlast the 200 ms delay.
      const pending = await p.evaluate(() => {
        const pop = document.getElementById('m1mn1_pop');
        const cs = pop && getComputedStyle(pop);
        const r = pop && pop.getBoundingClientRect();
        return { timer: m1.v17Timeout, shown: !!pop && cs.display !== 'none' && cs.visibility !== 'hidden' && r.width > 0 };
      });
      assert.notStrictEqual(pending.timer, '', 'close pending');
      assert.ok(pending.shown, 'still shown while the close is pending');
      await p.waitForFunction(() => m1.v17 === null, null, { timeout: 3000 });
      assert.deepStrictEqual(await p.evaluate(() => [m1.v29, m1.v29Str, m1.v17Timeout]), [null, '', '']);
      assert.strictEqual(await box(p, '#m1mn1_pop'), null);
      assert.strictEqual(await css('#m1tlm1', 'backgroundColor')(p), 'rgb(0, 0, 128)');
    },
  },
  {
    name: 'two menus on one page',
    body: () => menu(1, {}) + '<div style="height:200px"></div>' + menu(2, {}),
    async check(p) {
      await p.hover('#m2tlm2');
      assert.ok(await box(p, '#m2mn2_pop'), 'second menu opens');
      await p.hover('#m1tlm1');
      assert.ok(await box(p, '#m1mn1_pop'), 'first menu opens');
      assert.strictEqual(await box(p, '#m2mn2_pop'), null, 'the other menu closed');
    },
  },
  // bkv is the top margin; -1 stands for a margin of 0.
  ...[[10, 10], [-1, 0]].map(([bkv, margin]) => ({
    name: `keep visible on scroll, bkv ${bkv}`, menu: { keepVisible: true, props: { bkv } },
    wrap: (b) => `${b}<div style="height:3000px"></div>`,
    async check(p) {
      await p.evaluate(() => window.scrollTo(0, 1000));
      await p.waitForFunction((y) => Math.abs(document.getElementById('menubar_m1').getBoundingClientRect().top - y) < 2, margin, { timeout: 3000 });
      await p.hover('#m1tlm1');
      const pop = await box(p, '#m1mn1_pop'); const cell = await box(p, '#m1tlm1');
      assert.ok(Math.abs(pop.top - cell.bottom) <= 1, 'pop-up under the moved bar');
    },
  })),
  {
    name: 'synchronised with the current page', file: 'sync.htm', menu: { props: { v62: 1 }, tree: [['Home', 'home.htm'], ['Products', '', [['This page', 'sync.htm']]]] },
    async check(p) {
      assert.strictEqual(await css('#m1tlm1', 'backgroundColor')(p), 'rgb(48, 96, 192)');
      assert.strictEqual(await css('#m1tlm0', 'backgroundColor')(p), 'rgb(0, 0, 128)');
    },
  },
  {
    name: 'image folder found through the track path', menu: { trackPath: 'img', tree: ATTRS, props: { showA: 1 } },
    async check(p) {
      await p.hover('#m1tlm0');
      const arrow = await p.$eval('#m1mn1_4i img', (i) => ({ src: i.src, w: i.naturalWidth }));
      assert.match(arrow.src, /\/img\/menu_m1ia\.gif$/);
      assert.strictEqual(arrow.w, 1, 'loaded');
    },
  },
  {
    name: 'sounds', wrap: (b) => `${b}<embed src='./open.wav' autostart='false' hidden='true' id='sndMnu3' enablejavascript='true' />\n`,
    async check(p) {
      await p.evaluate(() => { window.played = []; HTMLMediaElement.prototype.play = function () { window.played.push(this.src); return Promise.resolve(); }; });
      await p.hover('#m1tlm1');
      assert.ok(await box(p, '#m1mn1_pop'));
      assert.deepStrictEqual(await p.evaluate(() => window.played.map((s) => s.replace(/.*\//, ''))), ['open.wav']);
    },
  },
  {
    name: 'links under the path root', menu: { props: { v57: '"sub"', v56: '"<root>"' }, tree: [['Products', '', [['Rooted', '<root>/home.htm']]]] },
    async check(p) {
      await p.hover('#m1tlm0');
      assert.match(await p.$eval('#m1mn1_1a', (a) => a.href), /\/sub\/home\.htm$/);
    },
  },
  {
    name: 'shim under pop-ups', menu: { props: { fixSB: 1 } },
    async check(p) {
      await p.hover('#m1tlm1');
      const pop = await box(p, '#m1mn1_pop');
      const shim = await p.$eval('iframe', (f) => { const r = f.getBoundingClientRect(); return { src: f.src, left: r.left, top: r.top, z: Number(getComputedStyle(f).zIndex) }; });
      assert.match(shim.src, /lzpblank\.htm$/);
      assert.ok(Math.abs(shim.left - pop.left) <= 1 && Math.abs(shim.top - pop.top) <= 1, 'under the pop-up');
      assert.ok(shim.z < Number(await css('#m1mn1_pop', 'zIndex')(p)));
    },
  },
  {
    name: 'effects on top pop-ups only', menu: { props: { transTLO: 1, bShowDel: 600, fadingSteps: 6 } },
    async check(p) {
      const [top, sub] = await p.evaluate(() => {
        exM(m1, 'm1mn1', 'm1tlm1');
        document.getElementById('m1mn1_1i').onmouseover();
        return ['m1mn1_pop', 'm1mn1_1_pop'].map((id) => getComputedStyle(document.getElementById(id)).opacity);
      });
      assert.ok(Number(top) < 0.5, `top pop-up fades (${top})`);
      assert.strictEqual(sub, '1', 'sub-pop-up shown at once');
    },
  },
  {
    name: 'markup calls with unknown ids or no event',
    async check(p) {
      const opened = await p.evaluate(() => {
        exM(m1, 'm1mn(foldind)', 'm1tlm(menuind)', event);
        chgBg(m1, 'm1tlm(menuind)', 3); chgBg(m1, 'nothing', 0, 1);
        coM(window.m9, 'm9mn1'); exM('m7', 'm7mn1', 'x'); f58('nothing'); f55('nothing');
        exM(m1, 'm1mn1', 'm1tlm1', { type: 'focus' });
        return !!document.getElementById('m1mn1_pop');
      });
      assert.ok(opened, 'opens at once without a mouse event');
    },
  },
];

for (const s of scenarios) {
  test(s.name, async () => {
    const file = s.file || `${s.name.replace(/\W+/g, '-')}.htm`;
    const m = s.body ? s.body() : menu(1, s.menu || {});
    writeSite(site, file, s.wrap ? s.wrap(m) : m, (s.menu && s.menu.tree) || SAMPLE);
    const w = await env.load(site, file, { viewport: s.viewport });
    await s.check(w.page);
    await w.shot(`feature-${file.replace(/\.htm$/, '')}`);
    w.assertClean();
    await w.close();
  });
}
