'use strict';
// The sample menu, horizontal and vertical: hovering opens each pop-up, a
// nested pop-up opens, a click follows its link, leaving closes them.
const { test, before, after } = require('node:test');
const { Site, start } = require('./lib/harness');
const { menu, writeSite } = require('./lib/menu_page');
const { png } = require('./lib/png');
const { sampleScenario } = require('./lib/sample_scenarios');

let env;
const site = new Site('sample');
writeSite(site, 'horizontal.htm', menu(1, {}));
writeSite(site, 'vertical.htm', menu(1, { vertical: true, props: { menuHorizontal: 'false' } }));
// Bitmap skin: bar pieces and pop-up images as the generator copies them.
const BITMAP = { v25: 'true', v11: 'true', bord: 0, v10: 5, tlmOrigBg: '""', tlmHlBg: '""' };
const colours = [[0, 0, 96], [40, 40, 160], [200, 200, 255], [0, 0, 96], [90, 90, 200], [230, 230, 255], [90, 90, 200]];
colours.forEach((c, n) => site.write(`menu_m1bg${n}.gif`, png({ 1: 120, 4: 200, 5: 200, 6: 200 }[n] || 6, { 4: 5, 5: 4, 6: 5 }[n] || 22, c)));
writeSite(site, 'bitmap-horizontal.htm', menu(1, { bitmap: true, props: BITMAP }));
writeSite(site, 'bitmap-vertical.htm', menu(1, { bitmap: true, vertical: true, props: { ...BITMAP, menuHorizontal: 'false' } }));

before(async () => { env = await start(); });
after(async () => { await env.stop(); site.remove(); });

// Top-level folders are items 1 and 2, pop-ups m1mn1 and m1mn2; Products >
// Widgets is the nested one.
const SAMPLE = {
  folders: [[1, 1], [2, 2]],
  nested: { tlm: 1, item: 'm1mn1_1i', pop: 'm1mn1_1', texts: ['Small', 'Large'] },
  click: { hover: ['#m1tlm1', '#m1mn1_1i'], selector: '#m1mn1_1_pop >> text=Small', url: /small\.htm$/, target: 'small.htm' },
};

for (const layout of ['horizontal', 'vertical', 'bitmap-horizontal', 'bitmap-vertical']) {
  test(`sample menu, ${layout}`, async () => {
    const w = await env.load(site, `${layout}.htm`);
    const bitmap = layout.startsWith('bitmap');
    await sampleScenario(w, {
      ...SAMPLE,
      vertical: layout.endsWith('vertical'),
      highlight: bitmap ? null : { on: 'rgb(48, 96, 192)', off: 'rgb(0, 0, 128)' },
      bitmap: bitmap ? { prefix: 'menu_m1', bottomHeight: 5 } : null,
      shot: `sample-${layout}`,
    });
    await w.close();
  });
}
