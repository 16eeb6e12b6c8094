'use strict';
// Tree menu engine in Chromium: expand, collapse, hidden levels, single open
// folder, synchronisation, highlight, remembered folders, keep visible and
// the snapshot ready signal, each run on the unprocessed script and on the
// copies the script optimiser may cut from it.
const { test, before, after } = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { Site, start } = require('./lib/harness');
const { treePage } = require('./tree/tree_page');

// Keeps or drops the //#ifdef blocks the way the optimiser does.
function cut(text, defines) {
  const out = [];
  const stack = [];
  for (const line of text.split('\n')) {
    const m = /^\s*\/\/#(ifdef|ifndef|else|endif)\s*(\w*)/.exec(line);
    if (m) {
      if (m[1] === 'ifdef') stack.push(defines.includes(m[2]));
      else if (m[1] === 'ifndef') stack.push(!defines.includes(m[2]));
      else if (m[1] === 'else') stack.push(!stack.pop());
      else stack.pop();
      continue;
    }
    if (stack.every(Boolean)) out.push(line);
  }
  if (stack.length) throw new Error('unbalanced directives');
  return out.join('\n');
}

const ALL = ['MENU', 'MENU_KEEP_VISIBLE', 'PLAY_SOUNDS', 'TREE_SYNCHRONIZATION',
  'TREE_DYNAMIC_UPDATE', 'TREE_NO_DYNAMIC_UPDATE', 'TREE_SINGLE_FOLDER', 'TREE_COOKIES'];

const site = new Site('tree');
const engine = fs.readFileSync(path.join(site.dir, 'tree_dom.js'), 'utf8');
site.write('js/tree_dom.js', engine);
site.write('js/tree_all.js', cut(engine, ALL));
site.write('js/tree_min.js', cut(engine, ['MENU', 'TREE_NO_DYNAMIC_UPDATE']));
['exp5.gif', 'col5.gif', 'closed3.gif', 'open3.gif', 'file4.gif'].forEach((f, i) => site.alias(`img/pagei${i}.gif`, f));
for (const f of ['home.htm', 'deep.htm']) site.write(f, `<html><body>${f}</body></html>`);
site.write('fs.htm', '<html><frameset cols="200,*"><frame name="menu" src="menu.htm"><frame name="content" src="home.htm"></frameset></html>');
{
  // a tenth of a second of silence for the sound scenario
  const samples = 800; const wav = Buffer.alloc(44 + samples);
  wav.write('RIFF', 0); wav.writeUInt32LE(36 + samples, 4); wav.write('WAVEfmt ', 8);
  wav.writeUInt32LE(16, 16); wav.writeUInt16LE(1, 20); wav.writeUInt16LE(1, 22);
  wav.writeUInt32LE(8000, 24); wav.writeUInt32LE(8000, 28); wav.writeUInt16LE(1, 32);
  wav.writeUInt16LE(8, 34); wav.write('data', 36); wav.writeUInt32LE(samples, 40); wav.fill(128, 44);
  site.write('img/click.wav', wav);
}

let env;
before(async () => { env = await start(); });
after(async () => { await env.stop(); site.remove(); });

// visible entries by link or folder text, in page order
async function shown(page) {
  return page.$$eval('td > div, td div[class]', (els) => els
    .filter((e) => e.offsetParent !== null && /^QB[RCP]/.test(e.className))
    .map((e) => e.textContent.trim()));
}

async function reload(w) {
  await w.page.reload();
  await w.page.waitForLoadState('load');
  // a reload aborts images still loading: not a fault of the page
  w.errors = w.errors.filter((e) => !/net::ERR_ABORTED/.test(e));
}

const SCENARIOS = [
  {
    name: 'toggle', file: 'toggle.htm',
    async check(page) {
      assert.strictEqual((await shown(page)).join('|'), 'Home|Products|About|Contact', 'level 1 starts hidden');
      await page.click('#MI0QBE6QBP');
      assert.strictEqual((await shown(page)).join('|'), 'Home|Products|Widgets|Gadgets|Sub|About|Contact',
        'expanding shows the children, not the grandchildren');
      assert.strictEqual(await page.getAttribute('#MI0QBE6QBP', 'src'), 'img/pagei1.gif', 'collapse image after expanding');
      await page.click('#MI1QBE9QBP');
      assert.ok((await shown(page)).includes('Deep'), 'nested folder opens');
      await page.click('#MI0QBE6QBP');
      assert.strictEqual((await shown(page)).join('|'), 'Home|Products|About|Contact', 'collapsing hides all descendants');
      assert.strictEqual(await page.getAttribute('#MI0QBE6QBP', 'src'), 'img/pagei0.gif', 'expand image after collapsing');
      await page.click('#MI0QBE6QBP');
      assert.ok((await shown(page)).includes('Deep'), 'a nested folder stays open under a reopened parent');
      // unknown folders and calls without arguments are ignored
      await page.evaluate(() => { p06(null, 4, 99); itemHL(null); itemHL(); f55('nothing'); synchronize(null); });
    },
  },
  {
    name: 'levels', file: 'levels.htm', opts: { hideLevel: 2 },
    async check(page) {
      assert.strictEqual((await shown(page)).join('|'), 'Home|Products|Widgets|Gadgets|Sub|About|Team|Contact',
        'hiding from level 2 shows level 1');
      assert.strictEqual(await page.getAttribute('#MI0QBE6QBP', 'src'), 'img/pagei1.gif', 'open folders show the collapse image');
      await page.click('#MI1QBE9QBP');
      assert.ok((await shown(page)).includes('Deep'), 'level-2 item appears');
    },
  },
  {
    name: 'clickname', file: 'clickname.htm', opts: { clickName: true },
    async check(page) {
      await page.click('text=About');
      assert.ok((await shown(page)).includes('Team'), 'clicking a folder name expands it');
    },
  },
  {
    name: 'highlight', file: 'highlight.htm',
    async check(page) {
      const bg = () => page.$eval('#QBR', (e) => getComputedStyle(e).backgroundColor);
      const first = await bg();
      await page.hover('#QBRA');
      assert.strictEqual(await bg(), 'rgb(255, 204, 0)', 'hover highlights the entry');
      assert.strictEqual(await page.$eval('#QBRA', (e) => getComputedStyle(e).color), 'rgb(0, 0, 255)', 'hover colours the link');
      await page.mouse.move(600, 500);
      assert.strictEqual(await bg(), first, 'leaving restores the background');
    },
  },
  {
    name: 'single', file: 'single.htm', opts: { singleFolder: true }, full: true,
    async check(page) {
      await page.click('#MI0QBE6QBP');
      await page.click('#MI0QBE11QBP');
      const s = await shown(page);
      assert.ok(s.includes('Team') && !s.includes('Widgets'), 'opening a folder closes its open sibling');
      assert.strictEqual(await page.getAttribute('#MI0QBE6QBP', 'src'), 'img/pagei0.gif', 'closed sibling gets the expand image');
    },
  },
  {
    // the page's own name is one of the tree's links
    name: 'sync', file: 'gadgets.htm', fixed: true, opts: { autoSync: 1 }, full: true,
    async check(page) {
      await page.waitForFunction(() => window.syncEl != null, null, { timeout: 10000 });
      assert.ok((await shown(page)).includes('Gadgets'), 'synchronising opens the folder of the current page');
      assert.strictEqual(await page.$eval('#I0QBE8QBC', (e) => getComputedStyle(e).backgroundColor), 'rgb(0, 255, 0)',
        "the current page's entry gets the sync background");
      await page.evaluate(() => synchronize({ href: location.href.replace('gadgets.htm', 'deep.htm') }));
      assert.ok((await shown(page)).includes('Deep'), 'synchronising opens every folder above');
      assert.strictEqual(await page.$eval('#I0QBE8QBC', (e) => e.style.backgroundColor), '', 'the previous entry loses the sync colours');
    },
  },
  {
    name: 'frames', file: 'fs.htm', page: 'menu.htm', opts: { autoSync: 2 }, full: true,
    async check(page) {
      const menu = page.frame({ name: 'menu' });
      await menu.waitForFunction(() => window.syncEl && window.syncEl.id == 'QBR', null, { timeout: 10000 });
      await page.frame({ name: 'content' }).goto(page.url().replace('fs.htm', 'deep.htm'));
      // the tree looks at the content frame every two seconds
      await menu.waitForFunction(() => window.syncEl && window.syncEl.id == 'I1QBE9QBC', null, { timeout: 10000 });
      assert.ok((await shown(menu)).includes('Deep'), 'the tree follows the content frame');
    },
  },
  {
    name: 'remember', file: 'remember.htm', opts: { remember: true }, full: true,
    async check(page, w) {
      assert.ok(!(await shown(page)).includes('Team'), 'remembering: folders start closed');
      await page.click('#MI0QBE11QBP');
      await reload(w);
      assert.ok((await shown(page)).includes('Team'), 'an opened folder survives a reload');
      await page.click('#MI0QBE11QBP');
      await reload(w);
      assert.ok(!(await shown(page)).includes('Team'), 'a closed folder survives a reload');
    },
  },
  {
    name: 'sound', file: 'sound.htm', opts: { sound: true }, full: true,
    async check(page) {
      await page.evaluate(() => {
        window.played = [];
        HTMLMediaElement.prototype.play = function () { window.played.push(this.src); return Promise.resolve(); };
      });
      await page.click('#MI0QBE6QBP');
      const played = await page.evaluate(() => window.played);
      assert.ok(played.length === 1 && /\/img\/click\.wav$/.test(played[0]), `a folder click plays its sound: ${played}`);
    },
  },
  {
    name: 'keep', file: 'keep.htm', opts: { keepVisible: true }, full: true,
    async check(page) {
      await page.evaluate(() => window.scrollTo(0, 800));
      // the scroll event arrives asynchronously
      await page.waitForFunction(() => document.getElementById('menubar_m1').getBoundingClientRect().top === 10, null, { timeout: 5000 });
    },
  },
  {
    // the snapshot page: the closing body tag replaced by the injected handler
    name: 'ready', file: 'ready.htm',
    html: (html) => html.replace('</body>', "<script type='text/javascript'>function expand(){window.navigate('event:ready');}addLoadHandler('expand');</script>"),
    async check(page, w) {
      await w.waitReady();
      assert.strictEqual(w.readyCount, 1);
      assert.match(page.url(), /ready\.htm$/, 'the page stays');
    },
  },
  {
    // loading the engine twice changes nothing
    name: 'twice', file: 'twice.htm',
    async check(page, w, script) {
      await page.addScriptTag({ url: `js/${script}` });
      await page.click('#MI0QBE6QBP');
      assert.ok((await shown(page)).includes('Widgets'), 'one click still opens after a second load');
    },
  },
];

const ENGINES = [['raw', 'tree_dom.js'], ['all', 'tree_all.js'], ['min', 'tree_min.js']];
for (const [variant, script] of ENGINES) {
  for (const s of SCENARIOS) {
    if (s.full && variant === 'min') continue;
    test(`${variant}: ${s.name}`, async () => {
      const file = s.fixed ? s.file : `${variant}-${s.page || s.file}`;
      const html = treePage({ script, ...(s.opts || {}) });
      site.write(s.page ? s.page : file, s.html ? s.html(html) : html);
      const w = await env.load(site, s.page ? s.file : file);
      await s.check(w.page, w, script);
      await w.shot(`tree-${variant}-${s.name}`);
      w.assertClean();
      await w.close();
    });
  }
}
