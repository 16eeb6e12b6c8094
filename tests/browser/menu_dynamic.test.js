'use strict';
// Menus whose items are added at run time (mode 1), by PHP (php-cli) and by
// JSP (Tomcat's Jasper) show the same bar and the same pop-ups as the static
// page of the same menu.
const { test, before, after } = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { Site, start, box } = require('./lib/harness');
const { SAMPLE, menu, dynamicMenu, page, writeSite } = require('./lib/menu_page');

const site = new Site('dynamic');
const readLib = (name) => fs.readFileSync(path.join(site.dir, name), 'latin1');
const OTHER = [['Other', '', [['In m2', 'home.htm'], ['Second', 'team.htm']]], ['Plain', 'home.htm']];
let env;
before(async () => { env = await start(); });
after(async () => { await env.stop(); site.remove(); });

// What a menu shows: the bar texts, and for each top-level folder the texts
// of its pop-up and of the pop-ups of its folders.
async function shown(p, m) {
  const cells = await p.$$eval(`[id^=${m}tlm]:not([id$=a])`, (l) => l.map((e) => [e.id, e.textContent.trim()]));
  const out = { bar: cells.map((c) => c[1]) };
  const items = (name) => p.$$eval(`#${name}_pop .${m}it, #${name}_pop .${m}sep`, (l) => l.map((e) => e.textContent.trim() || '-'));
  let k = 0;
  for (const [id] of cells) {
    const folder = /exM\([^)]*mn\d/.test(await p.$eval(`#${id}`, (e) => e.getAttribute('onmouseover') || ''));
    if (!folder) continue;
    k += 1;
    const name = `${m}mn${k}`;
    await p.hover(`#${id}`);
    assert.ok(await box(p, `#${name}_pop`), `${name} opens`);
    out[name] = await items(name);
    const subs = await p.$$eval(`#${name}_pop .${m}it`, (l) => l.map((e) => e.id));
    for (const row of subs) {
      const sub = row.replace(/i$/, '');
      if (!(await p.evaluate((s) => !!window[s], sub))) continue;
      await p.hover(`#${row}`);
      assert.ok(await box(p, `#${sub}_pop`), `${sub} opens`);
      out[sub] = await items(sub);
    }
    await p.mouse.move(790, 590);
    await p.waitForFunction((mm) => window[mm].v17 === null, m, { timeout: 3000 });
  }
  return out;
}

async function look(file, menus, options) {
  const w = await env.load(site, file, options);
  await w.page.waitForFunction(() => window.docLoaded === true);
  const got = {};
  for (const m of menus) got[m] = await shown(w.page, m);
  await w.shot(`dynamic-${file.replace(/\W+/g, '-')}`);
  w.assertClean();
  await w.close();
  return got;
}

const body = (one, two) => `${one}<div style="height:160px"></div>${two}`;
let expected;

test('static page', async () => {
  writeSite(site, 'static.htm', body(menu(1, {}), menu(2, { tree: OTHER })), [...SAMPLE, ...OTHER]);
  expected = await look('static.htm', ['m1', 'm2']);
  assert.deepStrictEqual(expected.m1.bar, ['Home', 'Products', 'About']);
  assert.deepStrictEqual(expected.m1.m1mn1, ['Widgets', 'Gadgets', '-', 'Tools']);
  assert.deepStrictEqual(expected.m1.m1mn1_1, ['Small', 'Large']);
  assert.deepStrictEqual(expected.m2.m2mn1, ['In m2', 'Second']);
});

const MODES = [
  { name: 'items added by the page (mode 1)', file: 'dynamic.htm', mode: 1 },
  { name: 'items added by PHP in php-cli', file: 'dynamic.php', mode: 2 },
  { name: 'items added by JSP in Tomcat', file: 'dynamic.jsp', mode: 4, jsp: true },
];
for (const c of MODES) {
  test(`${c.name}: the same bar and pop-ups as the static page, two menus`, async () => {
    assert.ok(expected, 'static page read first');
    const text = page(body(dynamicMenu(1, { mode: c.mode }, readLib), dynamicMenu(2, { mode: c.mode, tree: OTHER }, readLib)));
    writeSite(site, c.file, text, [...SAMPLE, ...OTHER]);
    assert.deepStrictEqual(await look(c.file, ['m1', 'm2'], { jsp: c.jsp }), expected);
    // A server page object serves many requests: the second shows the same.
    if (c.mode !== 1) assert.deepStrictEqual(await look(c.file, ['m1', 'm2'], { jsp: c.jsp }), expected);
  });
}
