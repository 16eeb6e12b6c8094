'use strict';
// The harness itself: the ready signal is seen and cancelled, and real faults
// on a page are reported.
const { test, before, after } = require('node:test');
const assert = require('node:assert');
const { Site, start } = require('./lib/harness');

let env;
const site = new Site('harness');
site.write('ready.htm', `<html><body><p id="t">loaded</p><script>
window.addEventListener('load', function () {
  setTimeout(function () { location.href = 'event:ready'; document.getElementById('t').textContent = 'still here'; }, 20);
});
</script></body></html>`);
site.write('faulty.htm', `<html><body><img src="missing.gif" alt=""><script>
window.addEventListener('load', function () { undefinedFunction(); });
</script></body></html>`);

before(async () => { env = await start(); });
after(async () => { await env.stop(); site.remove(); });

test('a navigation to event:ready is counted and cancelled', async () => {
  const w = await env.load(site, 'ready.htm');
  await w.waitReady();
  await w.page.waitForFunction(() => document.getElementById('t').textContent === 'still here');
  assert.match(w.page.url(), /ready\.htm$/);
  assert.strictEqual(w.readyCount, 1);
  w.assertClean();
  await w.close();
});

test('a missing file and a script error are reported', async () => {
  const w = await env.load(site, 'faulty.htm');
  await w.page.waitForTimeout(200);
  const all = w.errors.join('\n');
  assert.match(all, /missing\.gif/);
  assert.match(all, /undefinedFunction/);
  assert.throws(() => w.assertClean(), /page problems/);
  await w.close();
});
