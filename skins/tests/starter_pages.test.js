'use strict';
// Every starter skin of the gallery, generated into a page with the sample
// menu and opened in Chromium: the page loads without a script error or a
// missing file (a bitmap skin's images included), the top-level text has the
// skin's colour, and hovering the first top-level folder opens its pop-up.
// The screenshots (build/browser-screenshots/starter-<skin>.png) show the looks.
//
// The skin's settings reach the generator as its scheme file reads back: the
// file tool's dump of the record, turned into description lines, with the font
// options taken from the record as applying a skin takes them.
const { test, before, after } = require('node:test');
const assert = require('node:assert');
const { spawnSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { Site, start, box, BIN_DIR } = require(path.join(__dirname, '../../tests/browser/lib/harness'));

const OUTPUT_TOOL = process.env.OUTPUT_TOOL;
const FILE_TOOL = process.env.FILE_TOOL;
const SCHEMES = path.join(BIN_DIR, 'skins', 'schemes');
const GRAPHICS = path.join(BIN_DIR, 'skins', 'graphics');

const stems = fs.readFileSync(path.join(SCHEMES, 'starter.gal'), 'latin1').split('\n').filter((l) => l);

// The scheme file's record: key -> number, text or list of texts.
function readScheme(file) {
  const run = spawnSync(FILE_TOOL, ['--quiet', 'read-scheme', file], { encoding: 'latin1' });
  assert.strictEqual(run.status, 0, run.stderr);
  const hex = (h) => (h === '-' ? '' : Buffer.from(h, 'hex').toString('latin1'));
  const record = new Map();
  for (const line of run.stdout.split('\n')) {
    const [key, kind, ...rest] = line.split(' ');
    if (kind === 'i') record.set(Number(key), Number(rest[0]));
    else if (kind === 's') record.set(Number(key), hex(rest[0]));
    else if (kind === 'l') record.set(Number(key), rest.slice(1).map(hex));
  }
  return record;
}

function descriptionLines(record) {
  const escape = (t) => t.replace(/\\/g, '\\\\').replace(/\r/g, '\\r').replace(/\n/g, '\\n');
  const lines = [];
  for (const [key, value] of record) {
    lines.push(`g ${key} ${Array.isArray(value) ? value.join(',') : escape(String(value))}`);
  }
  const style = (bold, italic) => (record.get(bold) ? 1 : 0) + (record.get(italic) ? 2 : 0);
  lines.push(`g 2740 ${record.get(108).join(', ')}`, `g 2744 ${style(644, 724)}`);
  lines.push(`g 2748 ${record.get(164).join(', ')}`, `g 2752 ${style(652, 732)}`);
  lines.push(`schemes ${SCHEMES}`);
  return lines;
}

function rgb(colour) {
  const n = parseInt(colour.slice(1), 16);
  return `rgb(${n >> 16}, ${(n >> 8) & 255}, ${n & 255})`;
}

let env;
const sites = [];
before(async () => { env = await start(); });
after(async () => {
  await env.stop();
  for (const s of sites) s.remove();
});

test('the gallery lists the starter skins', { timeout: 10000 }, () => {
  assert.ok(stems.includes('default'), stems.join(' '));
  assert.ok(stems.length >= 2, stems.join(' '));
});

for (const stem of stems) {
  test(`starter skin ${stem} generates a working menu`, { timeout: 60000 }, async () => {
    assert.ok(OUTPUT_TOOL && FILE_TOOL, 'OUTPUT_TOOL and FILE_TOOL name the tools');
    const record = readScheme(path.join(SCHEMES, `${stem}.qbs`));
    const site = new Site(`starter-${stem}`);
    sites.push(site);
    const run = spawnSync(OUTPUT_TOOL, ['-', 'generate', site.dir, 'sample', `graphics=${GRAPHICS}`],
      { input: descriptionLines(record).join('\n') + '\n', encoding: 'latin1' });
    assert.strictEqual(run.status, 0, run.stderr);
    assert.match(run.stdout, /\nresult done\n$/, run.stdout + run.stderr);
    if (record.get(2004)) {
      // the skin's backgrounds were copied beside the page
      for (const n of [0, 1, 2, 3, 4, 5, 6]) {
        assert.ok(fs.existsSync(path.join(site.dir, `sitemap_m1bg${n}.gif`)), `bg${n}.gif`);
      }
    }

    const w = await env.load(site, 'sitemap.html', { viewport: { width: 640, height: 320 } });
    const { page } = w;
    await page.waitForSelector('#m1tlm0a');
    const colour = await page.$eval('#m1tlm0a', (a) => getComputedStyle(a).color);
    assert.strictEqual(colour, rgb(record.get(812)));
    await page.hover('#m1tlm0');
    await page.waitForFunction(() => {
      const el = document.querySelector('#m1mn1_pop');
      return el && getComputedStyle(el).visibility !== 'hidden' && el.getBoundingClientRect().height > 0;
    });
    assert.ok(await box(page, '#m1mn1_pop'), 'pop-up of the first folder shown');
    const texts = await page.$$eval('#m1mn1_pop a', (as) => as.map((a) => a.textContent.trim()));
    assert.deepStrictEqual(texts.slice(0, 2), ['Item', 'Subfolder']);
    await page.hover('#m1mn1_pop a');
    w.assertClean();
    await w.shot(`starter-${stem}`);
    await w.close();
  });
}
