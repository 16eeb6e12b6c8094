'use strict';
// Whole pages written by the output creator (the writers tool's `generate`
// from a real program folder) in Chromium: the sample menu as a page of its
// own, inline in its own folder (include type 7), built at run time (dynamic
// mode 1), through PHP (include type 1, mode 2, run by php-cli) and with the
// fixture bitmap skin. Each page
// loads without a script error or a missing file, and hovering the first
// top-level folder opens its pop-up with the sample's items.
const { test, before, after } = require('node:test');
const assert = require('node:assert');
const { spawnSync } = require('child_process');
const path = require('path');
const { Site, start, box } = require(path.join(__dirname, '../../tests/browser/lib/harness'));

const TOOL = process.env.OUTPUT_TOOL;
const SKIN = path.join(__dirname, 'fixture-skin');
const CASES = [
  { name: 'static', page: 'sitemap.html', lines: [] },
  { name: 'inline-folder', page: 'sitemap.html', lines: ['g 1768 7'] },
  { name: 'dynamic', page: 'sitemap.html', lines: ['g 2964 1'] },
  { name: 'php', page: 'menu.php', lines: ['g 1848 menu.php', 'g 1768 1', 'g 2964 2'] },
  // The fixture bitmap skin over an HTML bar, with bitmap pop-ups.
  {
    name: 'bitmap-skin', page: 'sitemap.html',
    lines: [`schemes ${SKIN}/schemes`, 'g 2000 Fixture', 'g 2004 1', 'g 2660 0'],
    args: [`graphics=${SKIN}/graphics`],
  },
];

let env;
const sites = [];
before(async () => { env = await start(); });
after(async () => {
  await env.stop();
  for (const s of sites) s.remove();
});

function generate(site, lines, args = []) {
  const run = spawnSync(TOOL, ['-', 'generate', site.dir, 'sample', ...args], { input: lines.join('\n') + '\n', encoding: 'latin1' });
  assert.strictEqual(run.status, 0, run.stderr);
  assert.match(run.stdout, /\nresult done\n$/, run.stdout + run.stderr);
}

for (const c of CASES) {
  test(`generated page: ${c.name}`, async () => {
    assert.ok(TOOL, 'OUTPUT_TOOL names the tool');
    const site = new Site(`output-${c.name}`);
    sites.push(site);
    generate(site, c.lines, c.args);
    const w = await env.load(site, c.page);
    const { page } = w;
    await page.waitForSelector('#m1tlm0');
    await page.hover('#m1tlm0');
    await page.waitForFunction(() => {
      const el = document.querySelector('#m1mn1_pop');
      return el && getComputedStyle(el).visibility !== 'hidden' && el.getBoundingClientRect().height > 0;
    });
    assert.ok(await box(page, '#m1mn1_pop'), 'pop-up of the first folder shown');
    const texts = await page.$$eval('#m1mn1_pop a', (as) => as.map((a) => a.textContent.trim()));
    assert.deepStrictEqual(texts.slice(0, 2), ['Item', 'Subfolder']);
    w.assertClean();
    await w.shot(`output-${c.name}`);
    await w.close();
  });
}
