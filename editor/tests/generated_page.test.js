'use strict';
// The editor's batch generation as a host starts it: a job file names the
// output folder, the program runs from another folder, and the page it writes
// works in Chromium.
// usage: node generated_page.test.js DOCUMENT_FILE_TOOL
const { test, before, after } = require('node:test');
const assert = require('node:assert');
const { execFileSync, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { Site, start, box, BIN_DIR } = require('../../tests/browser/lib/harness');

const fileTool = process.argv[2];
let env;
const site = new Site('editor-generate');
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'editor-generate-'));

before(async () => { env = await start(); });
after(async () => {
  await env.stop();
  site.remove();
  fs.rmSync(scratch, { recursive: true, force: true });
});

test('generated sample menu opens its pop-ups', async () => {
  const project = path.join(scratch, 'sample project.lzp');
  execFileSync(fileTool, ['save-sample', project]);
  const job = path.join(scratch, 'lintaro.ini');
  fs.writeFileSync(job, ['[Output]', 'ModifyRelativePaths=True', 'ObjectNumber=7', `OutputDir=${site.dir}`,
    'OutputName=menu.htm', 'ScriptFolderHtml=menu-files', `ScriptFolderUpload=${site.dir}/menu-files`,
    'SeparateJS=True', '[General]', 'Mode=GoLive', 'OptimizeJS=False', 'TrackPath=True',
    '[ProjectManager]', 'DataSources=', 'OutputObject=', ''].join('\r\n'));
  for (const d of ['data', 'config', 'tmp']) fs.mkdirSync(path.join(scratch, d));
  const run = spawnSync(path.join(BIN_DIR, 'Orvanex'), ['--generate', `--ini=${job}`, project], {
    cwd: scratch,
    encoding: 'utf8',
    env: { ...process.env, XDG_DATA_HOME: path.join(scratch, 'data'), XDG_CONFIG_HOME: path.join(scratch, 'config'),
      TMPDIR: path.join(scratch, 'tmp'), LINTARO_REGISTRY: path.join(scratch, 'registry.db') },
  });
  assert.strictEqual(run.status, 0, run.stderr);
  assert.strictEqual(run.stderr, '');
  assert.ok(fs.existsSync(path.join(site.dir, 'menu-files', 'menu_m7_scr.js')), 'separate configuration script');

  const w = await env.load(site, 'menu.htm');
  const { page } = w;
  assert.deepStrictEqual(await page.$$eval('[id^=m7tlm] > a', (as) => as.map((a) => a.textContent.trim())),
    ['Sample folder 1', 'Sample folder 2']);
  for (const [item, popup] of [['m7tlm0', 'm7mn1'], ['m7tlm1', 'm7mn2']]) {
    await page.hover(`#${item}`);
    await page.waitForFunction((id) => !!document.getElementById(id), `${popup}_pop`, { timeout: 3000 });
    const pop = await box(page, `#${popup}_pop`);
    const cell = await box(page, `#${item}`);
    assert.ok(pop, `${popup} shown`);
    assert.ok(pop.top >= cell.bottom - 1, `${popup} below its item`);
  }
  await w.shot('editor-generated-sample');
  w.assertClean();
  await w.close();
});
