'use strict';
// Whole pages written by the output creator (the writers tool's `generate`
// from a real program folder, with the sample menu of a new document) in
// Chromium: as a page of its own, inline in its own folder (include type 7),
// built at run time (dynamic mode 1), through PHP (include type 1, mode 2, run
// by php-cli), horizontal and vertical, and with the fixture bitmap skin. On
// each, the sample menu's scenarios run as on the hand-written pages: every
// top-level pop-up opens by its item, the nested one opens, leaving closes
// them, a click follows its link, and no script error or missing file.
const { test, before, after } = require('node:test');
const assert = require('node:assert');
const { spawnSync } = require('child_process');
const path = require('path');
const { Site, start } = require(path.join(__dirname, '../../tests/browser/lib/harness'));
const { sampleScenario } = require(path.join(__dirname, '../../tests/browser/lib/sample_scenarios'));

const TOOL = process.env.OUTPUT_TOOL;
const SKIN = path.join(__dirname, 'fixture-skin');
const VERTICAL = ['g 1944 1'];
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
    // The skin's pop-up bottom image is 6 pixels high.
    bitmap: { prefix: 'sitemap_m1', bottomHeight: 6 },
  },
];

// A new document's sample menu: folders "Sample folder 1" (Item, Subfolder >
// Item opened in a new window) and "Sample folder 2" (Item). Its links lead
// off this machine, so they are answered here with the address asked for.
// Hovering a top-level item turns its text from #003063 to blue.
const SAMPLE = {
  highlight: { style: 'color', link: true, on: 'rgb(0, 0, 255)', off: 'rgb(0, 48, 99)' },
  folders: [[0, 1], [1, 2]],
  nested: { tlm: 0, item: 'm1mn1_2i', pop: 'm1mn1_2', texts: ['Item opened in a new window'] },
  click: { hover: ['#m1tlm0'], selector: '#m1mn1_pop >> text="Item"', url: 'https://www.wikipedia.org/', target: 'https://www.wikipedia.org/' },
};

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
  for (const layout of c.bitmap ? ['horizontal'] : ['horizontal', 'vertical']) {
    const name = `${c.name}-${layout}`;
    test(`generated page: ${name}`, async () => {
      assert.ok(TOOL, 'OUTPUT_TOOL names the tool');
      const site = new Site(`output-${name}`);
      sites.push(site);
      generate(site, layout === 'vertical' ? [...c.lines, ...VERTICAL] : c.lines, c.args);
      const w = await env.load(site, c.page);
      await w.page.route(/^https:\/\//, (r) => r.fulfill({
        contentType: 'text/html', body: `<p id="target">${r.request().url()}</p>`,
      }));
      await w.page.waitForSelector('#m1tlm0');
      await sampleScenario(w, { ...SAMPLE, vertical: layout === 'vertical', bitmap: c.bitmap, shot: `output-${name}` });
      await w.close();
    });
  }
}
