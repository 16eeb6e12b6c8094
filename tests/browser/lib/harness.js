'use strict';
// Loads menu pages in Debian's Chromium and watches what goes wrong on them:
// script errors, failed or missing requests, console errors. A navigation to
// exactly "event:ready" is the ready signal of snapshot pages: it is counted
// and cancelled, never reported as a failure.

const fs = require('fs');
const os = require('os');
const path = require('path');
const http = require('http');
const { spawn, spawnSync } = require('child_process');
const { chromium } = require('playwright-core');

const SOURCE_DIR = process.env.LINTARO_SOURCE_DIR || path.resolve(__dirname, '../../..');
const BIN_DIR = process.env.LINTARO_BIN_DIR || path.join(SOURCE_DIR, 'build', 'bin');
const SHOT_DIR = process.env.LINTARO_SCREENSHOT_DIR ||
  path.join(path.dirname(BIN_DIR), 'browser-screenshots');
const CHROMIUM = process.env.LINTARO_CHROMIUM || '/usr/bin/chromium';
const READY_URL = 'event:ready';

const TYPES = {
  '.htm': 'text/html', '.html': 'text/html', '.js': 'text/javascript',
  '.css': 'text/css', '.gif': 'image/gif', '.png': 'image/png',
  '.jpg': 'image/jpeg', '.wav': 'audio/wav', '.mp3': 'audio/mpeg',
};

// A folder laid out like a generated menu's output: the run-time scripts and
// stock images of the program folder, then the page's own files.
class Site {
  constructor(name) {
    this.dir = fs.mkdtempSync(path.join(os.tmpdir(), `browser-${name}-`));
    for (const sub of ['scripts', 'graphics']) {
      const from = path.join(BIN_DIR, sub);
      if (!fs.existsSync(from)) continue;
      for (const f of fs.readdirSync(from)) {
        fs.copyFileSync(path.join(from, f), path.join(this.dir, f));
      }
    }
  }

  write(name, text) {
    const p = path.join(this.dir, name);
    fs.mkdirSync(path.dirname(p), { recursive: true });
    fs.writeFileSync(p, text);
    return this;
  }

  // A copy of a stock image under the name the generator gives it.
  alias(target, stock) {
    const from = path.join(BIN_DIR, 'graphics', stock);
    if (!fs.existsSync(from)) throw new Error(`stock image missing: ${from}`);
    fs.mkdirSync(path.dirname(path.join(this.dir, target)), { recursive: true });
    fs.copyFileSync(from, path.join(this.dir, target));
    return this;
  }

  remove() { fs.rmSync(this.dir, { recursive: true, force: true }); }
}

// Serves one site on 127.0.0.1 (frames need one origin; file:// gives each
// page its own). PHP pages are run through php-cli and their output served.
function serve(site) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    const rel = decodeURIComponent(url.pathname).replace(/^\/+/, '');
    const file = path.join(site.dir, rel);
    if (rel === 'favicon.ico') { res.writeHead(204); res.end(); return; }
    if (!file.startsWith(site.dir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404); res.end('not found'); return;
    }
    const ext = path.extname(file).toLowerCase();
    if (ext === '.php') {
      const run = spawnSync('php', ['-f', file], { cwd: path.dirname(file), encoding: 'latin1' });
      if (run.status !== 0) {
        res.writeHead(500, { 'Content-Type': 'text/plain' });
        res.end(`php failed (${run.status}): ${run.stderr}${run.stdout}`);
        return;
      }
      res.writeHead(200, { 'Content-Type': 'text/html' });
      res.end(Buffer.from(run.stdout, 'latin1'));
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[ext] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      const base = `http://127.0.0.1:${server.address().port}/`;
      // close() alone waits for every open connection, and the browser may keep
      // one open; drop them so a suite's end never hangs.
      resolve({ base, close: () => new Promise((r) => { server.close(r); server.closeAllConnections(); }) });
    });
  });
}

// Tomcat's libraries (Debian libtomcat10-java) with the Eclipse compiler
// Jasper uses for JSP pages.
const JAVA_LIBS = '/usr/share/java';
function jspClassPath() {
  if (!fs.existsSync(JAVA_LIBS)) return null;
  const jars = fs.readdirSync(JAVA_LIBS).filter((f) => /^tomcat10-.*\.jar$/.test(f) && !/i18n/.test(f));
  if (!jars.some((f) => f.startsWith('tomcat10-jasper-')) || !fs.existsSync(path.join(JAVA_LIBS, 'eclipse-jdt-core.jar'))) return null;
  return [...jars, 'eclipse-jdt-core.jar'].map((f) => path.join(JAVA_LIBS, f)).join(':');
}

// Serves a site through Tomcat, whose Jasper compiles and runs its JSP pages.
function serveJsp(site) {
  const cp = jspClassPath();
  if (!cp) return Promise.reject(new Error('Tomcat 10 libraries missing (Debian libtomcat10-java)'));
  const out = fs.mkdtempSync(path.join(os.tmpdir(), 'jsp-server-'));
  const c = spawnSync('javac', ['-cp', cp, '-d', out, path.join(__dirname, 'JspServer.java')], { encoding: 'utf8' });
  if (c.status !== 0) return Promise.reject(new Error(`javac JspServer: ${c.stderr}`));
  // The browser asks every server for this.
  if (!fs.existsSync(path.join(site.dir, 'favicon.ico'))) site.write('favicon.ico', '');
  const proc = spawn('java', ['-cp', `${out}:${cp}`, 'JspServer', site.dir, path.join(out, 'work')], { stdio: ['ignore', 'pipe', 'pipe'] });
  let log = '';
  proc.stderr.on('data', (d) => { log += d; });
  // Tomcat ends with the tests, also when they end early.
  const stopOnExit = () => proc.kill();
  process.once('exit', stopOnExit);
  proc.once('exit', () => process.removeListener('exit', stopOnExit));
  const close = () => new Promise((r) => {
    if (proc.exitCode !== null) { fs.rmSync(out, { recursive: true, force: true }); r(); return; }
    proc.once('exit', () => { fs.rmSync(out, { recursive: true, force: true }); r(); });
    proc.kill();
  });
  return new Promise((resolve, reject) => {
    const t = setTimeout(() => { close(); reject(new Error(`Tomcat did not start:\n${log}`)); }, 90000);
    let text = '';
    proc.stdout.on('data', (d) => {
      text += d;
      const m = /port (\d+)/.exec(text);
      if (m) { clearTimeout(t); resolve({ base: `http://127.0.0.1:${m[1]}/`, close, log: () => log }); }
    });
    proc.once('exit', (code) => { clearTimeout(t); reject(new Error(`Tomcat ended (${code}):\n${log}`)); });
  });
}

async function launch() {
  // playwright starts the browser with a fresh user data folder of its own.
  return chromium.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
}

// One loaded page with everything that went wrong on it.
class Watched {
  constructor(page, cdp) {
    this.page = page;
    this.cdp = cdp;
    this.errors = [];
    this.readyCount = 0;
    this._readyWaiters = [];
  }

  _ready() {
    this.readyCount += 1;
    for (const w of this._readyWaiters.splice(0)) w();
  }

  waitReady(timeout = 10000) {
    if (this.readyCount > 0) return Promise.resolve();
    return new Promise((resolve, reject) => {
      const t = setTimeout(() => reject(new Error('no "event:ready" navigation')), timeout);
      this._readyWaiters.push(() => { clearTimeout(t); resolve(); });
    });
  }

  // Fails with every error seen so far.
  assertClean() {
    if (this.errors.length) {
      throw new Error(`page problems:\n  ${this.errors.join('\n  ')}`);
    }
  }

  async shot(name) {
    fs.mkdirSync(SHOT_DIR, { recursive: true });
    const file = path.join(SHOT_DIR, `${name}.png`);
    await this.page.screenshot({ path: file });
    return file;
  }

  close() { return this.page.close(); }
}

// Pages of one suite share a browser context (a new context costs a new
// renderer process); each load starts without cookies.
async function open(context, url, options = {}) {
  await context.clearCookies();
  const page = await context.newPage();
  await page.setViewportSize(options.viewport || { width: 800, height: 600 });
  const cdp = await context.newCDPSession(page);
  const w = new Watched(page, cdp);
  await cdp.send('Page.enable');
  // A script-initiated navigation to the ready URL: count it and stop it, so
  // the page stays as it is for the screenshot.
  cdp.on('Page.frameRequestedNavigation', (e) => {
    if (e.url === READY_URL) {
      w._ready();
      cdp.send('Page.stopLoading').catch(() => {});
    }
  });
  page.on('pageerror', (e) => w.errors.push(`script error: ${e.message}`));
  page.on('requestfailed', (r) => {
    if (r.url() !== READY_URL) w.errors.push(`request failed: ${r.url()} (${r.failure() && r.failure().errorText})`);
  });
  page.on('response', (r) => {
    if (r.status() >= 400) w.errors.push(`HTTP ${r.status()}: ${r.url()}`);
  });
  page.on('console', (m) => {
    if (m.type() === 'error' && !/Failed to load resource/.test(m.text())) w.errors.push(`console: ${m.text()}`);
  });
  page.on('dialog', (d) => { w.errors.push(`dialog: ${d.message()}`); d.dismiss().catch(() => {}); });
  await page.goto(url, { waitUntil: 'load' });
  return w;
}

// Browser and server for one suite: env.load(site, page) opens a page of it.
async function start() {
  const browser = await launch();
  const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
  const servers = [];
  return {
    browser,
    async load(site, pageName, options = {}) {
      const jsp = !!options.jsp;
      let srv = servers.find((s) => s.site === site && s.jsp === jsp);
      if (!srv) {
        srv = { site, jsp, ...(await (jsp ? serveJsp(site) : serve(site))) };
        servers.push(srv);
      }
      return open(context, srv.base + pageName, options);
    },
    async stop() {
      await browser.close();
      for (const s of servers) await s.close();
    },
  };
}

// Geometry of an element in the viewport, or null when it is not shown.
async function box(page, selector) {
  return page.evaluate((sel) => {
    const el = typeof sel === 'string' ? document.querySelector(sel) : null;
    if (!el) return null;
    const cs = getComputedStyle(el);
    if (cs.display === 'none' || cs.visibility === 'hidden') return null;
    const r = el.getBoundingClientRect();
    if (r.width === 0 && r.height === 0) return null;
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
  }, selector);
}

module.exports = { Site, start, box, BIN_DIR, SOURCE_DIR, SHOT_DIR, READY_URL };
