'use strict';
// Whole-page forms: image top-level bars (table and map forms), pop-ups in
// the content frame of a frameset, and the snapshot page that signals
// "event:ready" with the first pop-up open.
const { test, before, after } = require('node:test');
const assert = require('node:assert');
const { Site, start, box } = require('./lib/harness');
const { SAMPLE, menu, page, writeSite } = require('./lib/menu_page');
const { png } = require('./lib/png');

const site = new Site('pages');
let env;
before(async () => { env = await start(); });
after(async () => { await env.stop(); site.remove(); });

// The script part of a menu with an image bar and its preloads.
function imageBarScript(pieces) {
  const cfg = menu(1, { props: { v52: 'true' } });
  const script = cfg.substring(0, cfg.indexOf('<table'));
  let pre = 'var stp="<img id=";\nvar stq=" width=\'1\' height=\'1\' style=\'display:none\' src=\'./menu_m1";\n';
  for (const [id, file] of pieces) pre += `document.write(stp+"'${id}'"+stq+"${file}'>");\n`;
  return script.replace('absPath="";', `${pre}absPath="";`);
}

test('image bar, table form: hover swaps the item and its neighbours', async () => {
  const ids = ['_bh', '_b', '_eh', '_e', '_slh', '_srh', '_s'];
  const pieces = ids.map((s) => [`m1${s}`, `${s}.png`]);
  for (const s of ids) site.write(`menu_m1${s}.png`, png(6, 24, s.endsWith('h') ? [255, 160, 0] : [0, 0, 128]));
  let cells = `<td><img id="lm1tlm0" src="./menu_m1_b.png" alt="" /></td>\n`;
  SAMPLE.forEach(([, link, kids], i) => {
    pieces.push([`pre0m1tlm${i}`, `_i${i}.png`], [`pre1m1tlm${i}`, `_i${i}h.png`]);
    site.write(`menu_m1_i${i}.png`, png(70, 24, [0, 0, 160])).write(`menu_m1_i${i}h.png`, png(70, 24, [255, 200, 0]));
    const k = SAMPLE.slice(0, i + 1).filter((e) => e[2]).length;
    const over = kids ? `exM(m1,'m1mn${k}','m1tlm${i}',event);chgBg(m1,'m1tlm${i}',3)` : `exM(m1,'none','',event);chgBg(m1,'m1tlm${i}',3)`;
    const out = kids ? `coM(m1,'m1mn${k}','m1tlm${i}');chgBg(m1,'m1tlm${i}',0)` : `chgBg(m1,'m1tlm${i}',0,1)`;
    cells += `<td><a id="m1tlm${i}a" href="${link || 'javascript:void(0);'}" onmouseover="${over}" onmouseout="${out}"><img style="border-style:none" id="m1tlm${i}" src="./menu_m1_i${i}.png" alt="" /></a></td>\n`;
    cells += `<td><img id="lm1tlm${i + 1}" src="./menu_m1_${i === SAMPLE.length - 1 ? 'e' : 's'}.png" alt="" /></td>\n`;
  });
  writeSite(site, 'imagebar.htm', `${imageBarScript(pieces)}//-->\n</script>\n<table style="line-height:0px" cellpadding='0' cellspacing='0'><tr>${cells}</tr></table>\n`);
  const w = await env.load(site, 'imagebar.htm');
  const p = w.page;
  const src = (id) => p.$eval(`#${id}`, (e) => e.src.replace(/.*\//, ''));
  await p.hover('#m1tlm1');
  assert.strictEqual(await src('m1tlm1'), 'menu_m1_i1h.png');
  assert.strictEqual(await src('lm1tlm1'), 'menu_m1_slh.png');
  assert.strictEqual(await src('lm1tlm2'), 'menu_m1_srh.png');
  const pop = await box(p, '#m1mn1_pop'); const img = await box(p, '#m1tlm1');
  assert.ok(pop && Math.abs(pop.top - img.bottom) <= 1, 'pop-up under the image');
  await w.shot('imagebar-table');
  await p.hover('#m1tlm0');
  assert.strictEqual(await src('m1tlm1'), 'menu_m1_i1.png', 'restored when another item is hovered');
  assert.strictEqual(await src('m1tlm0'), 'menu_m1_i0h.png');
  assert.strictEqual(await src('lm1tlm0'), 'menu_m1_bh.png');
  w.assertClean();
  await w.close();
});

// A menu whose top level is one image with an area per item.
function mapBar(props) {
  const areas = [[0, 'home.htm', null], [1, '', 1], [2, '', 2]].map(([i, link, k]) => {
    const c = [i * 80, 0, i * 80 + 80, 24];
    const over = k ? ` onmouseover="exM(m1,'m1mn${k}','coords',0,${c.join(',')})" onmouseout="coM(m1,'m1mn${k}')"` : '';
    return `<area shape="rect" coords="${c.join(',')}" href="${link || 'javascript:void(0);'}"${over} alt=""/>\n`;
  }).join('');
  const cfg = menu(1, { props });
  const bar = `<table style="line-height:0px" cellpadding='0' cellspacing='0'><tr><td style='vertical-align:top'><div id='m1tln'></div></td><td><div id='m1tl' style='position:static'><img style='border-style:none' src='./menu_m1.png' usemap="#m1map" alt=""/></div></td></tr></table>\n<map name="m1map" id="m1map">\n${areas}</map>\n`;
  return cfg.substring(0, cfg.indexOf('<table')) + bar;
}

test('image bar, map form: the pop-up opens under the hovered area', async () => {
  site.write('menu_m1.png', png(240, 24, [0, 80, 0]));
  writeSite(site, 'imagemap.htm', mapBar({ v52: 'true' }));
  const w = await env.load(site, 'imagemap.htm');
  const img = await box(w.page, '#m1tl img');
  await w.page.mouse.move(img.left + 200, img.top + 10);
  const pop = await box(w.page, '#m1mn2_pop');
  assert.ok(pop, 'pop-up of the third area');
  assert.ok(Math.abs(pop.left - (img.left + 160)) <= 1 && Math.abs(pop.top - (img.top + 24)) <= 1, `at the area (${pop.left},${pop.top})`);
  await w.shot('imagebar-map');
  w.assertClean();
  await w.close();
});

test('pop-ups in the content frame of a frameset', async () => {
  site.write('frames.htm', "<frameset rows='80,*'>\n<frame name='menuFrame' src='frames_menuFrame.htm'>\n<frame name='contentFrame' src='frames_contentFrame.htm'>\n</frameset>\n");
  writeSite(site, 'frames_menuFrame.htm', menu(1, { props: { v19: 'true', v20: 'false', cntFrame: '"contentFrame"', menuFrame: '"menuFrame"', v24: '"contentFrame"', menuPos: 2 } }));
  site.write('frames_contentFrame.htm', page('<p id="content">content</p>'));
  const w = await env.load(site, 'frames.htm');
  const bar = w.page.frame({ name: 'menuFrame' });
  const content = w.page.frame({ name: 'contentFrame' });
  await bar.waitForFunction(() => window.docLoaded === true);
  await bar.hover('#m1tlm1');
  const pop = await content.waitForSelector('#m1mn1_pop', { state: 'visible', timeout: 3000 });
  const r = await pop.boundingBox();
  const cell = await (await bar.$('#m1tlm1')).boundingBox();
  assert.ok(Math.abs(r.x - cell.x) <= 1, 'aligned with its item');
  const frameTop = (await (await w.page.$('frame[name=contentFrame]')).boundingBox()).y;
  assert.ok(Math.abs(r.y - frameTop) <= 1, `at the top of the content frame (${r.y}, ${frameTop})`);
  assert.strictEqual(await bar.$('#m1mn1_pop'), null, 'not in the menu frame');
  await w.shot('frames');
  await content.click('#m1mn1_pop >> text=Gadgets');
  await content.waitForURL(/gadgets\.htm$/);
  w.assertClean();
  await w.close();
});

// The bar's frame on each side of the content frame: the pop-up starts at the
// content frame's edge that faces the bar, and its sub-pop-up opens beside
// its own row.
const SIDES = [
  { pos: 3, set: "rows='*,80'", order: ['contentFrame', 'menuFrame'], vertical: false },
  { pos: 0, set: "cols='160,*'", order: ['menuFrame', 'contentFrame'], vertical: true },
  { pos: 1, set: "cols='*,160'", order: ['contentFrame', 'menuFrame'], vertical: true },
];
for (const side of SIDES) {
  test(`pop-ups in the content frame, bar frame with direction code ${side.pos}`, async () => {
    const name = `side${side.pos}`;
    const frames = side.order.map((f) => `<frame name='${f}' src='${name}_${f}.htm'>`).join('\n');
    site.write(`${name}.htm`, `<frameset ${side.set}>\n${frames}\n</frameset>\n`);
    const props = { v19: 'true', v20: 'false', cntFrame: '"contentFrame"', menuFrame: '"menuFrame"', v24: '"contentFrame"', menuPos: side.pos, menuHorizontal: String(!side.vertical) };
    writeSite(site, `${name}_menuFrame.htm`, menu(1, { props, vertical: side.vertical }));
    site.write(`${name}_contentFrame.htm`, page('<p id="content">content</p>'));
    const w = await env.load(site, `${name}.htm`);
    const bar = w.page.frame({ name: 'menuFrame' });
    const content = w.page.frame({ name: 'contentFrame' });
    await bar.waitForFunction(() => window.docLoaded === true);
    await bar.hover('#m1tlm1');
    const pop = await (await content.waitForSelector('#m1mn1_pop', { state: 'visible', timeout: 3000 })).boundingBox();
    const cf = await (await w.page.$('frame[name=contentFrame]')).boundingBox();
    const cell = await (await bar.$('#m1tlm1')).boundingBox();
    const near = (a, b) => Math.abs(a - b) <= 1;
    if (side.pos === 3) {
      assert.ok(near(pop.y + pop.height, cf.y + cf.height), `on the bottom of the content frame (${pop.y + pop.height}, ${cf.y + cf.height})`);
      assert.ok(near(pop.x, cell.x), 'aligned with its item');
    } else {
      assert.ok(near(pop.y, cell.y), 'level with its item');
      const edge = side.pos === 1 ? pop.x + pop.width - (cf.x + cf.width) : pop.x - cf.x;
      assert.ok(Math.abs(edge) <= 1, `at the content frame's ${side.pos === 1 ? 'right' : 'left'} edge (${edge})`);
    }
    // The sub-pop-up of the first row opens beside that row, away from the bar.
    const row = await (await content.$('#m1mn1_1i')).boundingBox();
    await content.hover('#m1mn1_1i');
    const sub = await (await content.waitForSelector('#m1mn1_1_pop', { state: 'visible', timeout: 3000 })).boundingBox();
    assert.ok(near(sub.y, row.y - 1) || near(sub.y, row.y), `level with its row (${sub.y}, ${row.y})`);
    if (side.pos === 1) assert.ok(sub.x + sub.width <= pop.x + 1, 'to the left of its parent');
    else assert.ok(sub.x >= pop.x + pop.width - 1, 'to the right of its parent');
    await w.shot(`frames-side${side.pos}`);
    w.assertClean();
    await w.close();
  });
}

// An image bar whose pop-ups stay in its own frame (same frame): the map areas
// open them at the area, and the content frame stays empty.
test('image bar, map form, pop-ups in the bar\'s own frame', async () => {
  site.write('menu_m1.png', png(240, 24, [0, 80, 0]));
  site.write('same.htm', "<frameset rows='300,*'>\n<frame name='menuFrame' src='same_menuFrame.htm'>\n<frame name='contentFrame' src='same_contentFrame.htm'>\n</frameset>\n");
  site.write('same_contentFrame.htm', page('<p id="content">content</p>'));
  const props = { v52: 'true', v19: 'true', v20: 'true', cntFrame: '"contentFrame"', menuFrame: '"menuFrame"', v24: '"menuFrame"', menuPos: 2 };
  writeSite(site, 'same_menuFrame.htm', mapBar(props));
  const w = await env.load(site, 'same.htm');
  const bar = w.page.frame({ name: 'menuFrame' });
  const content = w.page.frame({ name: 'contentFrame' });
  await bar.waitForFunction(() => window.docLoaded === true);
  const img = await (await bar.$('#m1tl img')).boundingBox();
  await w.page.mouse.move(img.x + 120, img.y + 10);
  const pop = await (await bar.waitForSelector('#m1mn1_pop', { state: 'visible', timeout: 3000 })).boundingBox();
  assert.ok(Math.abs(pop.x - (img.x + 80)) <= 1 && Math.abs(pop.y - (img.y + 24)) <= 1, `at the area (${pop.x},${pop.y})`);
  assert.strictEqual(await content.$('#m1mn1_pop'), null, 'nothing in the content frame');
  await bar.click('#m1mn1_pop >> text=Gadgets');
  await content.waitForURL(/gadgets\.htm$/);
  await w.shot('imagebar-map-same-frame');
  w.assertClean();
  await w.close();
});

test('synchronised with the page in the content frame', async () => {
  site.write('sync2.htm', "<frameset rows='80,*'>\n<frame name='menuFrame' src='sync2_menuFrame.htm'>\n<frame name='contentFrame' src='sync2_contentFrame.htm'>\n</frameset>\n");
  writeSite(site, 'sync2_menuFrame.htm', menu(1, { props: { v19: 'true', v20: 'false', v62: 2, cntFrame: '"contentFrame"', menuFrame: '"menuFrame"', v24: '"contentFrame"', menuPos: 2 } }));
  site.write('sync2_contentFrame.htm', page('<p id="content">content</p>'));
  const w = await env.load(site, 'sync2.htm');
  const bar = w.page.frame({ name: 'menuFrame' });
  await bar.waitForFunction(() => window.docLoaded === true);
  const bg = (i) => bar.$eval(`#m1tlm${i}`, (e) => getComputedStyle(e).backgroundColor);
  const HL = 'rgb(48, 96, 192)';
  assert.strictEqual(await bg(0), 'rgb(0, 0, 128)');
  await bar.evaluate(() => { parent.frames.contentFrame.location.href = 'home.htm'; });
  await bar.waitForFunction(() => getComputedStyle(document.getElementById('m1tlm0')).backgroundColor === 'rgb(48, 96, 192)', null, { timeout: 5000 });
  await bar.evaluate(() => { parent.frames.contentFrame.location.href = 'gadgets.htm'; });
  await bar.waitForFunction(() => getComputedStyle(document.getElementById('m1tlm1')).backgroundColor === 'rgb(48, 96, 192)', null, { timeout: 5000 });
  assert.strictEqual(await bg(0), 'rgb(0, 0, 128)', 'the previous mark is gone');
  await bar.hover('#m1tlm2');
  await bar.hover('#m1tlm0');
  assert.strictEqual(await bg(1), HL, 'the mark survives hovering');
  w.assertClean();
  await w.close();
});

// The snapshot page: the first chgBg(...) and exM(...) of the page text run
// from an injected function once the menus are set up.
function snapshotPage(text) {
  const first = (start) => {
    const i = text.indexOf(start); if (i < 0) return '';
    const j = text.indexOf(')', i); return j < 0 ? '' : text.substring(i, j + 1);
  };
  const a = first('chgBg('); const b = first('exM(');
  const calls = `${a}${a ? ';' : ''}${b};`;
  return text.split('</body>').join(`<script type='text/javascript'>function expand(){${calls}window.navigate('event:ready');}addLoadHandler('expand');</script>`);
}

test('snapshot page reaches event:ready with the first pop-up open', async () => {
  const tree = [SAMPLE[1], SAMPLE[2], SAMPLE[0]];
  writeSite(site, 'plain.htm', menu(1, { tree }), tree);
  site.write('snapshot.htm', snapshotPage(require('fs').readFileSync(`${site.dir}/plain.htm`, 'latin1')));
  const w = await env.load(site, 'snapshot.htm');
  await w.waitReady();
  assert.strictEqual(w.readyCount, 1);
  assert.ok(await box(w.page, '#m1mn1_pop'), 'first pop-up open');
  assert.strictEqual(await w.page.$eval('#m1tlm0', (e) => getComputedStyle(e).backgroundColor), 'rgb(48, 96, 192)');
  assert.match(w.page.url(), /snapshot\.htm$/);
  await w.shot('snapshot-dropdown');
  w.assertClean();
  await w.close();
});
