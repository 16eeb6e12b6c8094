'use strict';
// Benchmark, not a test: how long a big pop-up takes to show in Chromium after
// the pointer reaches its top-level item (pop-up delay 0). The page notes the
// time of the mouseover and, through a MutationObserver, the moment the pop-up
// is in the document and made visible; the next animation frame after that is
// when it is painted. The pointer arrives once the page has had an idle moment
// after loading (a person takes longer to reach the bar), when the pop-up has
// been built ahead; the second figure is a pop-up built at the hover, because
// its menu changed after that. Prints the medians per size and the goal (one
// frame, 16 ms) for the first.
// Run: LINTARO_BIN_DIR=<build>/bin node tests/browser/bench/popup_bench.js [--runs N] [sizes...]
const { Site, start } = require('../lib/harness');
const { menu, page } = require('../lib/menu_page');

const GOAL_MS = 16;

const PROBE = `<script type="text/javascript">
(function () {
  window.benchOver = -1; window.benchShown = -1; window.benchPainted = -1;
  document.addEventListener('mouseover', function (e) {
    if (window.benchOver < 0 && e.target.closest && e.target.closest('#m1tlm0')) window.benchOver = performance.now();
  }, true);
  new MutationObserver(function () {
    var p = document.getElementById('m1mn1_pop');
    if (window.benchShown >= 0 || !p || p.style.visibility != 'visible') return;
    window.benchShown = performance.now();
    requestAnimationFrame(function () { window.benchPainted = performance.now(); });
  }).observe(document.body, { childList: true, subtree: true, attributes: true, attributeFilter: ['style'] });
})();
</script>`;

function median(a) { const s = [...a].sort((x, y) => x - y); return s[Math.floor(s.length / 2)]; }

async function measure(env, site, size, runs, cold) {
  const entries = Array.from({ length: size }, (_, i) => [`Entry ${i + 1} of the long pop-up`, 'target.htm']);
  const name = `popup${size}.htm`;
  site.write(name, page(menu(1, { tree: [['Long', '', entries], ['Home', 'target.htm']] }) + PROBE));
  const shown = []; const painted = [];
  for (let run = 0; run < runs; run++) {
    const w = await env.load(site, name);
    await w.page.evaluate(() => new Promise((done) => requestIdleCallback(done, { timeout: 2000 })));
    if (cold) await w.page.evaluate(() => { window.m1.benchChanged = 1; });
    // The pointer moves itself: a pop-up too long for the window may cover the bar.
    const box = await w.page.locator('#m1tlm0').boundingBox();
    await w.page.mouse.move(box.x + box.width + 300, box.y + box.height + 300);
    await w.page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await w.page.waitForFunction(() => window.benchPainted >= 0, null, { timeout: 60000 });
    const [over, s, p] = await w.page.evaluate(() => [window.benchOver, window.benchShown, window.benchPainted]);
    const rows = await w.page.evaluate(() => document.querySelectorAll('#m1mn1_pop .m1it').length);
    w.assertClean();
    await w.close();
    if (over < 0 || rows !== size) throw new Error(`pop-up of ${size}: hover ${over}, ${rows} rows shown`);
    shown.push(s - over);
    painted.push(p - over);
  }
  return { size, cold, shown: median(shown), painted: median(painted) };
}

(async () => {
  const args = process.argv.slice(2);
  let runs = 5;
  const sizes = [];
  for (let i = 0; i < args.length; i++) {
    if (args[i] === '--runs') runs = Number(args[++i]);
    else sizes.push(Number(args[i]));
  }
  if (!sizes.length) sizes.push(526, 1000);
  const env = await start();
  const site = new Site('popup-bench');
  site.write('target.htm', page('target'));
  const rows = [];
  try {
    for (const size of sizes) {
      rows.push(await measure(env, site, size, runs, false));
      rows.push(await measure(env, site, size, runs, true));
    }
  } finally {
    await env.stop();
    site.remove();
  }
  for (const r of rows) {
    const times = `shown ${r.shown.toFixed(1)} ms, painted ${r.painted.toFixed(1)} ms after the hover (median of ${runs})`;
    if (r.cold) console.log(`pop-up of ${r.size} entries built at the hover: ${times}`);
    else console.log(`pop-up of ${r.size} entries: ${times}; ratio to one frame (${GOAL_MS} ms): ${(r.shown / GOAL_MS).toFixed(2)}`);
  }
})().catch((e) => { console.error(e); process.exit(1); });
