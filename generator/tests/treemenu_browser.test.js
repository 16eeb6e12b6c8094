'use strict';
// Tree menus as the writer writes them, with the real run-time script and
// stock images, in Chromium: the page loads without errors, the CSS hides the
// deeper levels, the expand/collapse images and folder names toggle their
// folders and swap the image, and entries light up under the mouse.
// Usage: node treemenu_browser.test.js WRITERS_TOOL (LINTARO_BIN_DIR: program folder)
const { test, before, after } = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');
const { Site, start, box } = require('../../tests/browser/lib/harness');

const TOOL = process.argv[2];

const TREE = `g 3324 1
g 1944 1
g 1848 index.htm
g 1060 1
g 820 #ffcc00
g 816 #0000ff
folder Products | link=products.htm
  item Lamps | link=lamps.htm
  folder More | secondLink=
    item Deep | link=deep.htm
item Contact | link=contact.htm | StatusText=Write to us
`;

// The tree's part of the page from the writers tool; its copies (the tool's
// stand-ins) go to a folder of their own and are thrown away.
function treeMarkup(settings) {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'treemenu-copies-'));
  const run = spawnSync(TOOL, ['-', 'treemenu', scratch], { input: settings + TREE, encoding: 'latin1' });
  fs.rmSync(scratch, { recursive: true, force: true });
  assert.strictEqual(run.status, 0, run.stderr);
  return run.stdout;
}

let env;
const site = new Site('treemenu');
// The tree images under the page's names, as the copier names them.
['exp5.gif', 'col5.gif', 'closed3.gif', 'open3.gif', 'file4.gif'].forEach((stock, n) =>
  site.alias(`indexi${n}.gif`, stock));

before(async () => { env = await start(); });
after(async () => { await env.stop(); site.remove(); });

async function shown(page, id) { return (await box(page, `#${id}`)) !== null; }

async function expectShown(page, expected) {
  for (const [id, visible] of Object.entries(expected)) {
    assert.strictEqual(await shown(page, id), visible, `${id} ${visible ? 'shown' : 'hidden'}`);
  }
}

async function imageOf(page, folderId) {
  return page.getAttribute(`#M${folderId}`, 'src');
}

test('expand/collapse images toggle the folders', async () => {
  site.write('images.htm', `<html><body>${treeMarkup('')}</body></html>`);
  const w = await env.load(site, 'images.htm');
  const { page } = w;
  // Everything below the top level starts hidden ("hide above level" 1).
  await expectShown(page, { I0QBE5QBP: true, QBR9: true, I0QBE5QBC: false, I1QBE7QBP: false, I1QBE7QBC: false });
  assert.match(await imageOf(page, 'I0QBE5QBP'), /indexi0\.gif$/);

  await page.click('#MI0QBE5QBP');
  await expectShown(page, { I0QBE5QBC: true, I1QBE7QBP: true, I1QBE7QBC: false });
  assert.match(await imageOf(page, 'I0QBE5QBP'), /indexi1\.gif$/);

  await page.click('#MI1QBE7QBP');
  await expectShown(page, { I1QBE7QBC: true });

  // Closing the top folder hides everything below it.
  await page.click('#MI0QBE5QBP');
  await expectShown(page, { I0QBE5QBC: false, I1QBE7QBP: false, I1QBE7QBC: false, QBR9: true });
  assert.match(await imageOf(page, 'I0QBE5QBP'), /indexi0\.gif$/);

  // The item's highlight colours, and back.
  const before = await page.$eval('#QBR9', (el) => getComputedStyle(el).backgroundColor);
  await page.hover('#QBR9A');
  assert.strictEqual(await page.$eval('#QBR9', (el) => getComputedStyle(el).backgroundColor), 'rgb(255, 204, 0)');
  assert.strictEqual(await page.$eval('#QBR9A', (el) => getComputedStyle(el).color), 'rgb(0, 0, 255)');
  await page.mouse.move(700, 550);
  assert.strictEqual(await page.$eval('#QBR9', (el) => getComputedStyle(el).backgroundColor), before);
  w.assertClean();
  await w.close();
});

test('folder names toggle, upper levels start open', async () => {
  site.write('names.htm', `<html><body>${treeMarkup('g 1668 1\ng 1780 2\n')}</body></html>`);
  const w = await env.load(site, 'names.htm');
  const { page } = w;
  await expectShown(page, { I0QBE5QBC: true, I1QBE7QBP: true, I1QBE7QBC: false });
  assert.match(await imageOf(page, 'I0QBE5QBP'), /indexi1\.gif$/);
  assert.match(await imageOf(page, 'I1QBE7QBP'), /indexi0\.gif$/);

  await page.click('#I1QBE7QBP');
  await expectShown(page, { I1QBE7QBC: true });
  await page.click('#I0QBE5QBP');
  await expectShown(page, { I0QBE5QBC: false, I1QBE7QBP: false, I1QBE7QBC: false });
  w.assertClean();
  await w.close();
});
