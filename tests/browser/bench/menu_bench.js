'use strict';
// Benchmark, not a test: menus of 100, 1,000 and 10,000 items in Chromium.
// Prints, per size, the time from navigation start to the menus being set up
// and to the first pop-up being shown (medians of a few loads).
// Run: LINTARO_BIN_DIR=<build>/bin node tests/browser/bench/menu_bench.js
const { Site, start } = require('../lib/harness');
const { menu, page, links } = require('../lib/menu_page');

// Ten top-level folders; every tenth entry of a pop-up is a folder of nine.
function tree(total) {
  // Each top-level folder: itself, per entries, and nine more under every tenth.
  let per = Math.round(total / 10) - 1;
  if (per >= 10) per = Math.round((total / 10 - 1) / 1.9);
  return Array.from({ length: 10 }, (_, f) => [`Folder ${f + 1}`, '', Array.from({ length: per }, (__, i) => {
    if (i % 10 === 9) return [`Sub ${i}`, '', Array.from({ length: 9 }, (___, j) => [`Deep ${j}`, 'target.htm'])];
    return [`Item ${f}.${i}`, 'target.htm'];
  })]);
}

function count(t) { return t.reduce((n, [, , kids]) => n + 1 + (kids ? count(kids) : 0), 0); }

const PROBE = `<script type="text/javascript">
addLoadHandler(function () {
  window.benchReady = performance.now();
  exM(m1, 'm1mn1', 'm1tlm0');
  var p = document.getElementById('m1mn1_pop');
  window.benchShown = p && p.offsetHeight > 0 ? performance.now() : -1;
});
</script>`;

function median(a) { const s = [...a].sort((x, y) => x - y); return s[Math.floor(s.length / 2)]; }

(async () => {
  const env = await start();
  const site = new Site('bench');
  site.write('target.htm', page('target'));
  const rows = [];
  for (const size of [100, 1000, 10000]) {
    const t = tree(size);
    site.write(`bench${size}.htm`, page(menu(1, { tree: t }) + PROBE));
    const ready = []; const shown = [];
    for (let run = 0; run < 3; run++) {
      const w = await env.load(site, `bench${size}.htm`);
      await w.page.waitForFunction(() => window.benchShown !== undefined, null, { timeout: 120000 });
      const r = await w.page.evaluate(() => [window.benchReady, window.benchShown]);
      w.assertClean();
      ready.push(r[0]); shown.push(r[1]);
      await w.close();
    }
    rows.push([count(t), median(ready), median(shown)]);
  }
  await env.stop();
  site.remove();
  console.log('items    ready (ms)  first pop-up (ms)');
  for (const [n, r, s] of rows) console.log(`${String(n).padStart(6)}  ${r.toFixed(1).padStart(10)}  ${s.toFixed(1).padStart(17)}`);
})().catch((e) => { console.error(e); process.exit(1); });
