'use strict';
// Pages the generator writes, read in Chromium the way a visitor sees them.
//
// ProgramFolder: a program folder of our own around the generator's output
// tool (generator/tests/tool-commands/output.md), with the scripts, stock
// images, optimiser and image plug-in of the built program folder, so that
// image bars can be drawn too. generate() runs the tool's `generate`.
//
// look(page, N): what menu N shows: for each top-level item its text, visible
// background, background image, text colour, weight and style, plain and
// hovered, its place on the page, and its link; the bar's images in order;
// each pop-up (opened by the pointer as a visitor would) with the same for
// each of its items. Names
// of the menu and of the page's folder are taken out, so menus of different
// object numbers and pages in different folders compare alike.
//
// Follower: where a click on a link leads (the navigation asked for, answered
// with "204 No Content" so the page stays) and whether it opened a new
// window; loads(w, url) fetches that address from the page's server.
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');
const { BIN_DIR } = require('./harness');

class ProgramFolder {
  constructor() {
    const tool = process.env.OUTPUT_TOOL ||
      path.join(path.dirname(BIN_DIR), 'tests', 'output-test', 'generator_output_tool');
    if (!fs.existsSync(tool)) throw new Error(`the generator's output tool is missing: ${tool}`);
    this.dir = fs.mkdtempSync(path.join(os.tmpdir(), 'generated-program-'));
    // The tool's program folder is the folder its file lies in.
    this.tool = path.join(this.dir, 'generator_output_tool');
    fs.copyFileSync(tool, this.tool);
    fs.chmodSync(this.tool, 0o755);
    for (const sub of ['scripts', 'graphics', 'extensions']) {
      const from = path.join(BIN_DIR, sub);
      if (!fs.existsSync(from)) throw new Error(`program folder without ${sub}: ${BIN_DIR}`);
      fs.symlinkSync(from, path.join(this.dir, sub));
    }
  }

  // Runs `generate OUT` (or `preview OUT`) on the description lines;
  // returns the tool's output.
  generate(out, lines, args = [], command = 'generate') {
    const run = spawnSync(this.tool, ['-', command, out, ...args],
      { input: lines.join('\n') + '\n', encoding: 'latin1' });
    const done = command === 'preview' ? /\ndynamic mode \d+\n$/ : /\nresult done\n$/;
    if (run.status !== 0 || !done.test(run.stdout)) {
      throw new Error(`generation into ${out} failed (${run.status}):\n${run.stdout}${run.stderr}`);
    }
    return run;
  }

  remove() { fs.rmSync(this.dir, { recursive: true, force: true }); }
}

// In the page: the look of one element (a bar cell, a pop-up row).
function lookOf(el) {
  const none = (c) => c === 'rgba(0, 0, 0, 0)' || c === 'transparent';
  let background = 'none';
  for (let e = el; e && e.nodeType === 1; e = e.parentElement) {
    const c = getComputedStyle(e).backgroundColor;
    if (!none(c)) { background = c; break; }
  }
  const walk = document.createTreeWalker(el, NodeFilter.SHOW_TEXT,
    { acceptNode: (n) => (n.nodeValue.trim() ? NodeFilter.FILTER_ACCEPT : NodeFilter.FILTER_SKIP) });
  const first = walk.nextNode();
  const holder = first ? first.parentElement : el;
  const text = getComputedStyle(holder);
  const own = getComputedStyle(el);
  const r = el.getBoundingClientRect();
  return {
    text: el.textContent.replace(/\s+/g, ' ').trim(),
    // Where it stands on the page and how big it is, in whole pixels.
    place: [r.left + scrollX, r.top + scrollY, r.width, r.height].map(Math.round),
    background,
    image: own.backgroundImage,
    src: el.tagName === 'IMG' ? el.src : undefined,
    color: text.color,
    weight: text.fontWeight,
    style: text.fontStyle,
  };
}

// The link image bars give an item that leads nowhere.
const VOID = /^javascript:void\(0\);?$/;

async function inPage(page, fn, ...args) {
  return page.evaluate(([source, fnSource, a]) => {
    // eslint-disable-next-line no-new-func
    const lookOfFn = new Function(`return (${source})`)();
    return new Function('lookOf', 'args', `return (${fnSource})(lookOf, ...args)`)(lookOfFn, a);
  }, [lookOf.toString(), fn.toString(), args]);
}

// The bar: cells, links, images, image-map areas.
function barIn(lookOf, N) {
  const byId = (id) => document.getElementById(id);
  const cells = [];
  for (let i = 0; byId(`${N}tlm${i}`); i++) {
    const cell = byId(`${N}tlm${i}`);
    const a = byId(`${N}tlm${i}a`);
    const handlers = `${cell.getAttribute('onmouseover') || ''} ${cell.getAttribute('onclick') || ''}` +
      ` ${(a && a.getAttribute('onmouseover')) || ''} ${(a && a.getAttribute('onclick')) || ''}`;
    const folder = /exM\([^,]*,\s*'[^']*mn(\d+)'/.exec(handlers);
    cells.push({
      id: cell.id,
      look: lookOf(cell),
      link: a && a.tagName === 'A' ? { href: a.href, target: a.getAttribute('target') || '' } : null,
      folder: folder ? Number(folder[1]) : 0,
    });
  }
  const first = byId(`${N}tlm0`) || byId(`${N}tl`);
  const root = byId(`${N}mainQBMenu1`) || byId(`${N}mainQBMenu2`) || (first && first.closest('table'));
  const images = root ? [...root.querySelectorAll('img')].map((img) => img.src) : [];
  const map = document.querySelector(`map[name="${N}map"]`);
  const areas = map ? [...map.querySelectorAll('area')].map((area) => {
    const folder = /exM\([^,]*,\s*'[^']*mn(\d+)'/.exec(`${area.getAttribute('onmouseover') || ''} ${area.getAttribute('onclick') || ''}`);
    return {
      href: area.href, target: area.getAttribute('target') || '',
      coords: area.getAttribute('coords').split(',').map(Number), folder: folder ? Number(folder[1]) : 0,
    };
  }) : [];
  return { cells, images, areas };
}

// The rows of an open pop-up.
function popupIn(lookOf, N, name) {
  const box = document.getElementById(`${name}_pop`);
  if (!box || getComputedStyle(box).visibility === 'hidden') return null;
  return [...box.querySelectorAll(`.${N}it, .${N}sep`)].map((row) => {
    const a = row.querySelector('a');
    const sub = row.id.replace(/i$/, '');
    return {
      id: row.id,
      look: lookOf(row),
      link: a ? { href: a.href, target: a.getAttribute('target') || '' } : null,
      sub: Array.isArray(window[sub]) ? sub : null,
    };
  });
}

// Moves the pointer over a map area of the image bar.
async function pointAtArea(page, N, area) {
  const img = await page.$(`#${N}tl img`);
  const b = await img.boundingBox();
  const [l, t, r, bottom] = area.coords;
  await page.mouse.move(b.x + (l + r) / 2, b.y + (t + bottom) / 2);
}

async function away(page, N) {
  const view = page.viewportSize();
  await page.mouse.move(view.width - 5, view.height - 5);
  await page.waitForFunction((n) => !window[n] || window[n].v17 === null, N, { timeout: 3000 });
}

async function waitOpen(page, name) {
  await page.waitForFunction((n) => {
    const el = document.getElementById(`${n}_pop`);
    return el && getComputedStyle(el).visibility !== 'hidden';
  }, name, { timeout: 3000 });
}

// Opens top-level pop-up k of menu N with the pointer (its bar cell, or its
// image-map area).
async function openTopFolder(page, N, k) {
  const bar = await inPage(page, barIn, N);
  const cell = bar.cells.find((c) => c.folder === k);
  if (cell) await page.hover(`#${cell.id}`);
  else await pointAtArea(page, N, bar.areas.find((a) => a.folder === k));
  await waitOpen(page, `${N}mn${k}`);
}

// Everything a visitor sees of menu N, and how to reach each link: a list of
// { href, target, open: [steps], click: step }, a step being a selector to
// point at or an image-map area.
async function look(page, N) {
  const bar = await inPage(page, barIn, N);
  const result = { cells: [], images: bar.images, areas: bar.areas.map(({ href, target }) => ({ href, target })), popups: {} };
  const links = [];
  for (const cell of bar.cells) {
    await page.hover(`#${cell.id}`);
    const hovered = await inPage(page, (lookOf, id) => lookOf(document.getElementById(id)), cell.id);
    result.cells.push({ look: cell.look, hovered, link: cell.link, folder: cell.folder });
    if (cell.link && !VOID.test(cell.link.href)) links.push({ ...cell.link, open: [], click: `#${cell.id}a` });
  }
  for (const area of bar.areas) {
    if (!VOID.test(area.href)) links.push({ href: area.href, target: area.target, open: [], click: { area } });
  }

  const folders = bar.cells.filter((c) => c.folder).map((c) => ({ folder: c.folder, step: `#${c.id}` }))
    .concat(bar.areas.filter((a) => a.folder).map((a) => ({ folder: a.folder, step: { area: a } })));
  const point = (step) => (typeof step === 'string' ? page.hover(step) : pointAtArea(page, N, step.area));
  const walk = async (name, path) => {
    await waitOpen(page, name);
    const rows = await inPage(page, popupIn, N, name);
    result.popups[name.slice(N.length)] = rows.map((r) => ({ look: r.look, link: r.link, sub: !!r.sub }));
    for (const row of rows) {
      if (row.link && !VOID.test(row.link.href)) links.push({ ...row.link, open: path, click: `#${row.id.replace(/i$/, 'a')}` });
      if (!row.sub) continue;
      await page.hover(`#${row.id}`);
      await walk(row.sub, [...path, `#${row.id}`]);
      for (const step of path) await point(step);
    }
  };
  for (const f of folders) {
    await point(f.step);
    await walk(`${N}mn${f.folder}`, [f.step]);
  }
  await away(page, N);
  return { shown: result, links };
}

// Where a click on a link leads: the address of the navigation it starts (in
// this window or a new one). Navigations are answered with "204 No Content",
// so the page stays as it is and the next link is clicked on it.
class Follower {
  constructor(w, N) {
    this.w = w;
    this.N = N;
    this.asked = null;
    this.opened = [];
    // Only clicks navigate: the page is loaded and pointing opens nothing
    // but pop-ups.
    this.handler = (route) => {
      const r = route.request();
      if (!this.asked && r.isNavigationRequest()) {
        this.asked = r.url();
        return route.fulfill({ status: 204, body: '' });
      }
      return route.continue();
    };
    this.onPage = (p) => this.opened.push(p);
  }

  async attach() {
    const context = this.w.page.context();
    await context.route('**/*', this.handler);
    context.on('page', this.onPage);
    return this;
  }

  async detach() {
    const context = this.w.page.context();
    context.off('page', this.onPage);
    await context.unroute('**/*', this.handler);
  }

  async follow(link) {
    const { page } = this.w;
    this.asked = null;
    this.opened = [];
    for (const step of link.open) {
      if (typeof step === 'string') await page.hover(step);
      else await pointAtArea(page, this.N, step.area);
    }
    if (typeof link.click === 'string') {
      if (link.open.length) await waitOpen(page, link.click.replace(/^#(.*)_\d+a$/, '$1'));
      await page.click(link.click);
    } else {
      await pointAtArea(page, this.N, link.click.area);
      await page.mouse.down();
      await page.mouse.up();
    }
    const until = Date.now() + 3000;
    while (!this.asked && Date.now() < until) await new Promise((r) => setTimeout(r, 10));
    for (const p of this.opened) await p.close();
    return { url: this.asked, newWindow: this.opened.length > 0 };
  }
}

// The status of the address on the page's own server, and whether the body
// is the target page the test wrote there.
async function loads(w, url) {
  const response = await w.page.request.get(url);
  return { status: response.status(), target: /id="target"/.test(await response.text()) };
}

// Drops the requests the page itself cut short: a navigation answered "204
// No Content", an image whose source changed while it loaded. Each must
// still load from the server; one that does not stays a failure.
async function dropCutShort(w) {
  const kept = [];
  for (const e of w.errors) {
    const cut = /^request failed: (\S+) \(net::ERR_ABORTED\)$/.exec(e);
    if (!cut || (await w.page.request.get(cut[1])).status() !== 200) kept.push(e);
  }
  w.errors = kept;
}

module.exports = { ProgramFolder, Follower, look, loads, openTopFolder, dropCutShort };
