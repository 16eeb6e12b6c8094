'use strict';
// The HTML page engine against Chromium on the same pages: the elements a
// table of selectors selects (before and after removing an attribute) must be
// the same, in document order; the boxes of the elements with an id must be
// the same where both engines know the CSS (pages without the engine's own
// flows, pop-ups and controls).
//
//   node against_chromium.test.js PATH/TO/htmlayout_probe

const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');

const SOURCE_DIR = process.env.LINTARO_SOURCE_DIR || path.resolve(__dirname, '../../..');
const { Site, start } = require(path.join(SOURCE_DIR, 'tests/browser/lib/harness.js'));

const PROBE = process.argv[2];
const FIXTURES = path.join(__dirname, 'fixtures', 'pages');
const SHIPPED = path.join(SOURCE_DIR, 'data', 'Resource');
const SIZE = { width: 800, height: 600 };

const SELECTORS = [
  '[panel][selected]', '[name][selected]', '[name="structure"]', '[name="Structure"]', '[panel]', '[selected]',
  '#button_insert', '#BUTTON_INSERT', '#image3', '.image', '.IMAGE', 'div.image', '.image[selected]',
  '[class~=image]', '[class~="image icon"]', '[id^=button_]', '[id$=_window]', '[id*=tab]', '[id|=button]',
  '[disabled]', 'div:not([disabled])', '[titleid]', 'popup', 'POPUP', 'input[type=text]', 'input[TYPE="TEXT"]',
  '[type=progress]', 'div', 'div > div', 'body div', 'div + div', 'div ~ popup', '#caption div',
  '.strip > .tab:first-child', '.tab:last-child', 'div:nth-child(2n+1)', 'div:nth-of-type(3)', ':empty',
  'span, div.button', '#pager > div[disabled]', '#display span + span', 'html', 'head', 'title', 'body > *',
];

// The pages: the engine's fixtures, the pager's page and every page the program ships.
const PAGER = path.join(require('os').tmpdir(), `htmlayout-pager-${process.pid}.html`);
function pages() {
  const out = fs.readdirSync(FIXTURES).filter((f) => f.endsWith('.html')).map((f) => path.join(FIXTURES, f));
  if (!fs.existsSync(PAGER)) fs.writeFileSync(PAGER, pagerPage());
  out.push(PAGER);
  const shipped = SHIPPED;
  const walk = (dir) => {
    if (!fs.existsSync(dir)) return;
    for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
      const p = path.join(dir, e.name);
      if (e.isDirectory()) walk(p);
      else if (e.name.endsWith('.html')) out.push(p);
    }
  };
  walk(shipped);
  return out;
}

function probe(file, args) {
  const text = execFileSync(PROBE, ['--size', String(SIZE.width), String(SIZE.height), file, ...args],
    { encoding: 'utf8' });
  return text.trim().split('\n').filter(Boolean).map((l) => JSON.parse(l));
}

// The same in Chromium. Style and script elements are left out: the engine
// does not address them.
async function chromiumSelect(page, selectors, removal) {
  return page.evaluate(({ selectors, removal }) => {
    const skip = (e) => e.tagName === 'STYLE' || e.tagName === 'SCRIPT';
    const pathOf = (el) => {
      const parts = [];
      for (let n = el; n.parentElement; n = n.parentElement) {
        parts.unshift([...n.parentElement.children].filter((c) => !skip(c)).indexOf(n));
      }
      return parts.join('/');
    };
    if (removal) {
      const first = document.querySelector(removal.selector);
      if (first) first.removeAttribute(removal.attribute);
    }
    return selectors.map((s) => {
      try {
        return { select: s, matches: [...document.querySelectorAll(s)].filter((e) => !skip(e)).map(pathOf) };
      } catch (e) {
        return { select: s, error: true };
      }
    });
  }, { selectors, removal });
}

let env;
let site;
test.before(async () => {
  env = await start();
  site = new Site('htmlayout');
  for (const file of pages()) site.write(siteName(file), fs.readFileSync(file));
  // The shipped pages' style sheets and images, beside them as the program has them.
  const copyTree = (dir, rel) => {
    for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
      const p = path.join(dir, e.name);
      if (e.isDirectory()) copyTree(p, path.join(rel, e.name));
      else if (!e.name.endsWith('.html')) site.write(path.join(rel, e.name), fs.readFileSync(p));
    }
  };
  copyTree(SHIPPED, 'Resource');
});

// Each page under its own name in the site: a fixture and a shipped page may share a file name.
function siteName(file) {
  if (file.startsWith(SHIPPED + path.sep)) return path.join('Resource', path.relative(SHIPPED, file));
  if (file.startsWith(FIXTURES + path.sep)) return path.join('fixtures', path.relative(FIXTURES, file));
  return path.basename(file);
}

// The pager's page as the pager builds it for page 1 of 5, with its shipped style sheet.
function pagerPage() {
  const css = fs.readFileSync(path.join(SOURCE_DIR, 'data/Resource/SkinBrowserWindow/pager.css'), 'utf8');
  const body = "<div id='pager'><div id='first' style='behavior: command;' disabled></div>" +
    "<div id='previous' style='behavior: command;' disabled></div>" +
    "<div id='display'><span id='page'>1</span> of <span id='pagecount'>5</span></div>" +
    "<div id='next' style='behavior: command;'></div><div id='last' style='behavior: command;'></div></div>";
  return `<html><head><style type='text/css'>${css}</style></head><body>${body}</body></html>`;
}
test.after(async () => {
  if (env) await env.stop();
  if (site) site.remove();
  fs.rmSync(PAGER, { force: true });
});

async function load(file) {
  const w = await env.load(site, siteName(file), { viewport: SIZE });
  return w.page;
}

test('selectors select the same elements as Chromium, in document order', async () => {
  for (const file of pages()) {
    const page = await load(file);
    const ours = probe(file, SELECTORS.flatMap((s) => ['--select', s]));
    const theirs = await chromiumSelect(page, SELECTORS, null);
    const found = theirs.reduce((n, r) => n + (r.matches ? r.matches.length : 0), 0);
    assert.ok(found >= 20, `${siteName(file)}: the table selects something (${found})`);
    for (let i = 0; i < SELECTORS.length; i++) {
      assert.deepStrictEqual(ours[i], theirs[i], `${siteName(file)}: ${SELECTORS[i]}`);
    }
    await page.close();
  }
});

test('after a removal, "[panel][selected]" and the rest see the attribute gone', async () => {
  const removal = { selector: '[panel][selected]', attribute: 'selected' };
  const after = ['[panel][selected]', '[selected]', '[name][selected]', '.tab:not([selected])'];
  for (const file of pages()) {
    const page = await load(file);
    const ours = probe(file, ['--remove', removal.selector, removal.attribute, ...after.flatMap((s) => ['--select', s])]);
    const theirs = await chromiumSelect(page, after, removal);
    assert.deepStrictEqual(ours, theirs, siteName(file));
    await page.close();
  }
});

// Pages whose every box both engines lay out alike (no text runs in the boxes
// compared, none of the engine's own flows or controls).
const BOX_PAGES = {
  'grid_blocks.html': (id) => /^image\d+$/.test(id),
  'main_window.html': (id) => /^(button_|tab_|menu_|item_|caption|close_group|footer)/.test(id),
  // The text input's own size is each engine's: the boxes beside it are left out.
  'skin_browser_window.html': (id) => /^(skin_browser_|button_use|button_close)/.test(id),
};

test('boxes are where Chromium puts them', async () => {
  for (const [name, wanted] of Object.entries(BOX_PAGES)) {
    const file = path.join(FIXTURES, name);
    const page = await load(file);
    const ours = probe(file, ['--boxes'])[0].boxes;
    const theirs = await page.evaluate(() => {
      const out = {};
      for (const el of document.querySelectorAll('[id]')) {
        if (el.getClientRects().length === 0) continue;  // not shown
        const r = el.getBoundingClientRect();
        out[el.id] = [r.left, r.top, r.right, r.bottom].map(Math.round);
      }
      return out;
    });
    const ids = Object.keys(theirs).filter(wanted);
    assert.ok(ids.length >= 4, `${name}: boxes to compare`);
    for (const id of ids) assert.deepStrictEqual(ours[id], theirs[id], `${name}: #${id}`);
    await page.close();
  }
});
