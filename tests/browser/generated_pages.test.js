'use strict';
// The same menu generated as a static page, built at run time (mode 1), by
// PHP (php-cli), by JSP (Tomcat's Jasper, as a later menu, object number 2,
// on a page of its own) and as the editor's preview of a PHP menu, on a text
// skin, a bitmap skin drawn by HTML and both forms of image bar, horizontal
// and vertical, with and without track path: every top-level item and every
// pop-up item must look the same as on the static page (visible background,
// background image, text colour, weight and style, plain and hovered, and its
// place on the page, so a pop-up opens where the static one does), the bar
// must show the same images in the same order, and each link must lead, when
// clicked, to the same page, which loads. Then links and folders that hold
// quotes, "<" or "javascript:" through every writer: the page's elements
// carry exactly the attributes and values written, nothing more.
const { test, before, after } = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { Site, start, SOURCE_DIR } = require('./lib/harness');
const { ProgramFolder, Follower, look, loads, openTopFolder, dropCutShort } = require('./lib/generated');

const FIXTURE = path.join(SOURCE_DIR, 'generator', 'tests', 'fixture-skin');

// Bold and italic items, an item without a link, an item whose text is "-",
// a folder with its own background, a nested pop-up, a link into a
// subfolder and one that opens a new window.
const MENU = [
  'item Home | link=home.htm | TextStyle=Bold',
  'folder Products | link=products.htm | TextStyle=Italic',
  '  item Widgets | link=widgets.htm | TextColor=#aa0000',
  '  folder More | link=more.htm',
  '    item Deep | link=sub/deep.htm',
  '  item Manual | link=manual.htm | frame=_blank',
  'item Plain | TextStyle=Bold',
  'item -',
  'folder About | link=about.htm | BgColor=#ffeecc',
  '  item Team | link=team.htm',
  'item Contact | link=contact.htm | TextColor=#006600 | TextStyle=Italic',
];
const TARGETS = ['home', 'products', 'widgets', 'more', 'sub/deep', 'manual', 'about', 'team', 'contact'];

const MODES = [
  { name: 'static', page: 'sitemap.html', lines: ['g 1848 sitemap.html'] },
  { name: 'dynamic', page: 'sitemap.html', lines: ['g 1848 sitemap.html', 'g 2964 1'] },
  { name: 'php', page: 'sitemap.php', lines: ['g 1848 sitemap.php', 'g 2964 2'] },
  { name: 'jsp', page: 'sitemap.jsp', lines: ['g 1848 sitemap.jsp', 'g 2964 4', 'g 2692 2', 'g 2648 2'], jsp: true },
  // The editor's preview of a PHP menu, which is built at run time as in
  // mode 1: one text bar is enough.
  { name: 'preview', page: 'index.htm', lines: ['g 1848 sitemap.php', 'g 2964 2'], command: 'preview',
    only: (g) => g.skin === 'text' && g.layout === 'horizontal' && !g.track },
];

let env;
let program;
let site;
let schemes;
before(async () => {
  program = new ProgramFolder();
  site = new Site('generated');
  // The fixture skin, and the same turned vertical (its .qbb decides).
  schemes = path.join(site.dir, '_schemes');
  fs.mkdirSync(schemes);
  const qbb = fs.readFileSync(path.join(FIXTURE, 'schemes', 'Fixture.qbb'), 'latin1');
  fs.writeFileSync(path.join(schemes, 'Fixture.qbb'), qbb, 'latin1');
  fs.writeFileSync(path.join(schemes, 'FixtureV.qbb'), qbb.replace('Orientation=Horizontal', 'Orientation=Vertical'), 'latin1');
  env = await start();
});
after(async () => {
  if (env) await env.stop();
  if (site) site.remove();
  if (program) program.remove();
});

function skinLines(skin, vertical) {
  if (skin === 'text') return [];
  const method = { bitmap: 0, imagetable: 1, imagemap: 2 }[skin];
  return [`schemes ${schemes}`, `g 2000 ${vertical ? 'FixtureV' : 'Fixture'}`, 'g 2004 1', `g 2660 ${method}`];
}

function writeTargets(dir) {
  for (const t of TARGETS) {
    fs.mkdirSync(path.dirname(path.join(dir, `${t}.htm`)), { recursive: true });
    fs.writeFileSync(path.join(dir, `${t}.htm`), `<html><body><p id="target">${t}</p></body></html>\n`);
  }
}

// Where two things seen differ: "path: static value, this value", at most a
// few lines.
function differences(reference, seen, at = '') {
  if (JSON.stringify(reference) === JSON.stringify(seen)) return [];
  if (reference && seen && typeof reference === 'object' && typeof seen === 'object') {
    const keys = [...new Set([...Object.keys(reference), ...Object.keys(seen)])];
    return keys.flatMap((k) => differences(reference[k], seen[k], `${at}.${k}`)).slice(0, 12);
  }
  return [`${at}: static ${JSON.stringify(reference)}, here ${JSON.stringify(seen)}`];
}

// The menu's name and the variant's address taken out of everything seen.
function neutral(value, base, N) {
  const text = JSON.stringify(value).split(base).join('@/')
    .replace(new RegExp(`(?<![A-Za-z0-9])${N}(?![0-9])`, 'g'), 'M');
  return JSON.parse(text);
}

// What the page shows and where its links lead, with every problem found on
// the way: a link that leads nowhere or to a page that does not load, and
// whatever went wrong on the page.
async function showAndFollow(variant, mode) {
  const w = await env.load(site, `${variant}/${mode.page}`, { jsp: mode.jsp });
  const N = mode.jsp ? 'm2' : 'm1';
  const follower = new Follower(w, N);
  const problems = [];
  try {
    await w.page.waitForFunction(() => window.docLoaded === true, null, { timeout: 5000 });
    await w.shot(`generated-${variant}`);
    const { shown, links } = await look(w.page, N);
    const leads = [];
    await follower.attach();
    for (const link of links) {
      const went = await follower.follow(link);
      if (!went.url) {
        problems.push(`${variant}: a click on ${link.href} leads nowhere`);
        continue;
      }
      const got = await loads(w, went.url);
      if (got.status !== 200 || !got.target) {
        problems.push(`${variant}: a click on ${link.href} leads to ${went.url}, which answers ${got.status}`);
      }
      leads.push({ href: link.href, url: went.url, newWindow: went.newWindow });
    }
    await dropCutShort(w);
    problems.push(...w.errors.map((e) => `${variant}: ${e}`));
    return { seen: neutral({ shown, leads }, w.page.url().replace(/[^/]*$/, ''), N), problems };
  } catch (e) {
    // What the page said tells why it stopped.
    problems.push(`${variant}: ${e.message.split('\n')[0]}`, ...w.errors.map((x) => `${variant}: ${x}`));
    return { seen: null, problems };
  } finally {
    await follower.detach();
    await w.close();
  }
}

// An image bar's top-level bar is the same markup in every mode, and its
// pop-ups are the text bar's: its groups are those where it can differ, its
// links with track path.
const GROUPS = [];
for (const skin of ['text', 'bitmap']) {
  for (const layout of ['horizontal', 'vertical']) {
    for (const track of [false, true]) GROUPS.push({ skin, layout, track });
  }
}
GROUPS.push({ skin: 'imagetable', layout: 'horizontal', track: true },
  { skin: 'imagetable', layout: 'vertical', track: true }, { skin: 'imagemap', layout: 'horizontal', track: true });

for (const { skin, layout, track } of GROUPS) {
  const group = `${skin}-${layout}-${track ? 'track' : 'plain'}`;
  const modes = MODES.filter((m) => !m.only || m.only({ skin, layout, track }));
  test(`${group}: ${modes.map((m) => m.name).join(', ')} pages look alike and lead to the same pages`, async () => {
    const lines = [...MENU, ...skinLines(skin, layout === 'vertical'),
      `g 1944 ${layout === 'vertical' ? 1 : 0}`,
      // Track path comes with the menu's files in a folder of their own,
      // and its links with the path root.
      ...(track ? ['g 3216 1', 'g 1768 7'] : ['g 1768 0'])];
    let reference;
    const failures = [];
    for (const mode of modes) {
      const variant = `${group}-${mode.name}`;
      const dir = path.join(site.dir, variant);
      writeTargets(dir);
      if (mode.command) program.generate(dir, [...lines, ...mode.lines], [], mode.command);
      else program.generate(dir, [...lines, ...mode.lines], [`graphics=${path.join(FIXTURE, 'graphics')}`]);
      const { seen, problems } = await showAndFollow(variant, mode);
      failures.push(...problems);
      if (!seen) continue;
      if (mode.name === 'static') {
        reference = seen;
        // The static page itself: every link reaches its own page.
        const reached = [...new Set(seen.leads.map((l) => l.url.replace('@/', '')))].sort();
        if (JSON.stringify(reached) !== JSON.stringify(TARGETS.map((t) => `${t}.htm`).sort())) {
          failures.push(`${variant}: the links reach ${reached.join(', ')}`);
        }
      } else if (reference) {
        failures.push(...differences(reference, seen).map((d) => `${variant} differs from the static page at ${d}`));
      }
    }
    assert.deepStrictEqual(failures, []);
  });
}

// Links that try to leave their attribute or string, and one that runs script
// when followed (the author's to choose, never run by the page itself).
const HOSTILE = [
  'q".htm" data-injected="1',
  "a'.htm' data-injected='1",
  'l<b data-injected="1">.htm',
  'javascript:window.injectedRan=1',
];
const HOSTILE_MENU = [
  `item Quote | link=${HOSTILE[0]}`,
  'folder Pop | link=pop.htm',
  ...HOSTILE.map((link, i) => `  item P${i} | link=${link}`),
  `item Apostrophe | link=${HOSTILE[1]}`,
  `item Less | link=${HOSTILE[2]}`,
  `item Script | link=${HOSTILE[3]}`,
];
const WRITERS = [
  // The no-script list comes with the static text bar.
  { name: 'text', lines: ['g 3360 1'] },
  { name: 'bitmap', lines: skinLines('bitmap', false) },
  { name: 'imagetable', lines: skinLines('imagetable', false) },
  { name: 'imagemap', lines: skinLines('imagemap', false) },
  { name: 'dynamic', lines: ['g 2964 1'] },
  { name: 'php', page: 'sitemap.php', lines: ['g 1848 sitemap.php', 'g 2964 2'] },
  { name: 'jsp', page: 'sitemap.jsp', lines: ['g 1848 sitemap.jsp', 'g 2964 4', 'g 2692 2', 'g 2648 2'], jsp: true },
  { name: 'tree', lines: ['g 3324 1', 'g 1944 1'] },
];
// What the writers put on a menu's links and areas.
const LINK_ATTRIBUTES = ['id', 'class', 'href', 'target', 'style', 'onclick', 'onmouseover', 'onmouseout',
  'shape', 'coords', 'alt'];

// Every link and area of the page and of its no-script list, as the browser
// read them: href and attribute names; and whether anything got in.
function linksIn() {
  const docs = [document, ...[...document.querySelectorAll('noscript')]
    .map((n) => new DOMParser().parseFromString(n.textContent, 'text/html'))];
  const links = [];
  let injected = 0;
  for (const doc of docs) {
    injected += doc.querySelectorAll('[data-injected]').length;
    for (const el of doc.querySelectorAll('a[href], area[href]')) {
      links.push({ href: el.getAttribute('href'), names: el.getAttributeNames() });
    }
  }
  return { links, injected, ran: window.injectedRan !== undefined };
}

test('links with quotes, "<" and "javascript:" through every writer: the elements carry exactly what was written', async () => {
  const failures = [];
  for (const writer of WRITERS) {
    const dir = path.join(site.dir, `hostile-${writer.name}`);
    program.generate(dir, [...HOSTILE_MENU, 'g 1768 0', ...writer.lines],
      [`graphics=${path.join(FIXTURE, 'graphics')}`]);
    const w = await env.load(site, `hostile-${writer.name}/${writer.page || 'sitemap.html'}`, { jsp: writer.jsp });
    try {
      if (writer.name !== 'tree') {
        await w.page.waitForFunction(() => window.docLoaded === true, null, { timeout: 5000 });
        // The pop-up's links exist once it opens.
        await openTopFolder(w.page, writer.jsp ? 'm2' : 'm1', 1);
      }
      const found = await w.page.evaluate(linksIn);
      if (found.injected) failures.push(`${writer.name}: ${found.injected} element(s) got an attribute from a link`);
      if (found.ran) failures.push(`${writer.name}: a link's script ran`);
      // Each link is on a top-level item and on a pop-up item.
      for (const link of HOSTILE) {
        const count = found.links.filter((l) => l.href === link).length;
        if (count < 2) failures.push(`${writer.name}: ${count} element(s) link to ${link}, not 2`);
      }
      for (const l of found.links) {
        const extra = l.names.filter((n) => !LINK_ATTRIBUTES.includes(n));
        if (extra.length) failures.push(`${writer.name}: the link to ${l.href} has attributes nobody wrote: ${extra}`);
      }
      failures.push(...w.errors.map((e) => `${writer.name}: ${e}`));
    } catch (e) {
      failures.push(`${writer.name}: ${e.message.split('\n')[0]}`, ...w.errors.map((x) => `${writer.name}: ${x}`));
    } finally {
      await w.close();
    }
  }
  assert.deepStrictEqual(failures, []);
});

test("menu files in a folder whose name holds an apostrophe and a blank: the page loads them all and the menu works", async () => {
  const failures = [];
  for (const c of [{ name: 'static', lines: [] }, { name: 'dynamic', lines: ['g 2964 1'] },
    // The tree's separator ("-") at a height of its own.
    { name: 'tree', lines: ['g 3324 1', 'g 1944 1', 'g 3312 37'], tree: true }]) {
    const dir = path.join(site.dir, `folder-${c.name}`);
    program.generate(dir, [...MENU, 'g 1768 0', 'g 3216 0', `g 1764 ${path.join(dir, "Bob's menus")}`,
      "g 1756 Bob's menus", ...c.lines]);
    const w = await env.load(site, `folder-${c.name}/sitemap.html`);
    try {
      if (c.tree) {
        await w.page.waitForFunction(() => typeof window.p06 === 'function', null, { timeout: 5000 });
        // The page is in standards mode: a height without its unit is ignored.
        const heights = await w.page.$$eval('div.QBR', (rows) => rows.filter((r) => !r.textContent.trim())
          .map((r) => getComputedStyle(r).height));
        if (JSON.stringify(heights) !== '["37px"]') failures.push(`${c.name}: the separator's height is ${heights}`);
      } else {
        await w.page.waitForFunction(() => window.docLoaded === true, null, { timeout: 5000 });
        await w.page.hover('#m1tlm1');
        await w.page.waitForSelector('#m1mn1_pop', { state: 'visible', timeout: 3000 });
      }
      const broken = await w.page.$$eval('img', (imgs) => imgs.filter((i) => !i.complete || !i.naturalWidth).map((i) => i.src));
      if (broken.length) failures.push(`${c.name}: images that do not load: ${broken}`);
      failures.push(...w.errors.map((e) => `${c.name}: ${e}`));
    } catch (e) {
      failures.push(`${c.name}: ${e.message.split('\n')[0]}`, ...w.errors.map((x) => `${c.name}: ${x}`));
    } finally {
      await w.close();
    }
  }
  assert.deepStrictEqual(failures, []);
});
