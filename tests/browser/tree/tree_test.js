// Tree menu engine in Chromium: expand, collapse, hidden levels, single open
// folder, synchronisation, highlight, remembered folders, keep visible and
// the snapshot ready signal, each run on the unprocessed script and on the
// copies the script optimiser may cut from it.
// Usage: node tree_test.js SOURCE_DIR OUTPUT_DIR
"use strict";
const fs = require("fs");
const path = require("path");
const http = require("http");
const os = require("os");
const { treePage } = require("./tree_page");
const { chromium } = require(path.join(__dirname, "..", "node_modules", "playwright-core"));

const SRC = path.resolve(process.argv[2] || path.join(__dirname, "..", "..", ".."));
const OUT = path.resolve(process.argv[3] || path.join(SRC, "build", "browser-screenshots"));

// Keeps or drops the //#ifdef blocks the way the optimiser does.
function cut(text, defines) {
  const out = [];
  const stack = [];
  for (const line of text.split("\n")) {
    const m = /^\s*\/\/#(ifdef|ifndef|else|endif)\s*(\w*)/.exec(line);
    if (m) {
      if (m[1] === "ifdef") stack.push(defines.includes(m[2]));
      else if (m[1] === "ifndef") stack.push(!defines.includes(m[2]));
      else if (m[1] === "else") stack.push(!stack.pop());
      else stack.pop();
      continue;
    }
    if (stack.every(Boolean)) out.push(line);
  }
  if (stack.length) throw new Error("unbalanced directives");
  return out.join("\n");
}

const ALL = ["MENU", "MENU_KEEP_VISIBLE", "PLAY_SOUNDS", "TREE_SYNCHRONIZATION",
  "TREE_DYNAMIC_UPDATE", "TREE_NO_DYNAMIC_UPDATE", "TREE_SINGLE_FOLDER", "TREE_COOKIES"];

function makeSite() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "tree-"));
  fs.mkdirSync(path.join(dir, "js"));
  fs.mkdirSync(path.join(dir, "img"));
  const engine = fs.readFileSync(path.join(SRC, "data", "scripts", "tree_dom.js"), "utf8");
  fs.writeFileSync(path.join(dir, "js", "tree_dom.js"), engine);
  fs.writeFileSync(path.join(dir, "js", "tree_all.js"), cut(engine, ALL));
  fs.writeFileSync(path.join(dir, "js", "tree_min.js"), cut(engine, ["MENU", "TREE_NO_DYNAMIC_UPDATE"]));
  const g = path.join(SRC, "data", "graphics");
  ["exp5.gif", "col5.gif", "closed3.gif", "open3.gif", "file4.gif"].forEach((f, i) =>
    fs.copyFileSync(path.join(g, f), path.join(dir, "img", `pagei${i}.gif`)));
  // a tenth of a second of silence for the sound scenario
  const samples = 800, wav = Buffer.alloc(44 + samples);
  wav.write("RIFF", 0); wav.writeUInt32LE(36 + samples, 4); wav.write("WAVEfmt ", 8);
  wav.writeUInt32LE(16, 16); wav.writeUInt16LE(1, 20); wav.writeUInt16LE(1, 22);
  wav.writeUInt32LE(8000, 24); wav.writeUInt32LE(8000, 28); wav.writeUInt16LE(1, 32);
  wav.writeUInt16LE(8, 34); wav.write("data", 36); wav.writeUInt32LE(samples, 40); wav.fill(128, 44);
  fs.writeFileSync(path.join(dir, "img", "click.wav"), wav);
  return dir;
}

function serve(dir) {
  const server = http.createServer((req, res) => {
    const p = path.join(dir, decodeURIComponent(new URL(req.url, "http://x").pathname));
    if (!p.startsWith(dir) || !fs.existsSync(p) || fs.statSync(p).isDirectory()) {
      res.writeHead(404); res.end(); return;
    }
    const type = p.endsWith(".gif") ? "image/gif" : p.endsWith(".wav") ? "audio/wav" : p.endsWith(".js") ? "text/javascript" : "text/html";
    res.writeHead(200, { "Content-Type": type });
    res.end(fs.readFileSync(p));
  });
  return new Promise((ok) => server.listen(0, "127.0.0.1", () => ok(server)));
}

let failures = 0;
function check(cond, what) {
  if (!cond) { failures++; console.log("  FAIL " + what); }
}

// visible entries by link or folder text, in page order
async function shown(page) {
  return page.$$eval("td > div, td div[class]", (els) => els
    .filter((e) => e.offsetParent !== null && /^QB[RCP]/.test(e.className))
    .map((e) => e.textContent.trim()));
}

async function scenario(ctx, base, name, file, opts, body) {
  const page = await ctx.newPage();
  const problems = [];
  let ready = false;
  page.on("pageerror", (e) => problems.push("page error: " + e.message));
  page.on("requestfailed", (r) => {
    // a reload aborts images still loading: not a fault of the page
    if (r.url() === "event:ready") ready = true;
    else if ((r.failure() || {}).errorText !== "net::ERR_ABORTED") problems.push("failed request: " + r.url());
  });
  page.on("response", (r) => { if (r.status() >= 400) problems.push("HTTP " + r.status() + " " + r.url()); });
  page.on("framenavigated", (f) => { if (f.url() === "event:ready") ready = true; });
  fs.writeFileSync(path.join(base.dir, file), treePage(opts));
  await page.goto(base.url + file);
  await page.waitForLoadState("load");
  await page.waitForTimeout(50);
  try {
    await body(page, () => ready);
  } catch (e) {
    problems.push("exception: " + e.message);
  }
  await page.screenshot({ path: path.join(OUT, `tree-${name}.png`) });
  problems.forEach((p) => check(false, `${name}: ${p}`));
  await page.close();
}

async function run() {
  fs.mkdirSync(OUT, { recursive: true });
  const dir = makeSite();
  const server = await serve(dir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({
    executablePath: "/usr/bin/chromium", headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync"],
  });
  const base = { dir, url };
  const engines = [["raw", "tree_dom.js"], ["all", "tree_all.js"], ["min", "tree_min.js"]];
  for (const [variant, script] of engines) {
    const ctx = await browser.newContext();
    const full = variant !== "min";
    const S = (n) => `${variant}-${n}`;

    await scenario(ctx, base, S("toggle"), "toggle.htm", { script }, async (page) => {
      check((await shown(page)).join("|") === "Home|Products|About|Contact", S("level 1 starts hidden"));
      await page.click("#MI0QBE6QBP");
      check((await shown(page)).join("|") === "Home|Products|Widgets|Gadgets|Sub|About|Contact",
        S("expanding shows the children, not the grandchildren"));
      check((await page.getAttribute("#MI0QBE6QBP", "src")) === "img/pagei1.gif", S("collapse image after expanding"));
      await page.click("#MI1QBE9QBP");
      check((await shown(page)).includes("Deep"), S("nested folder opens"));
      await page.click("#MI0QBE6QBP");
      check((await shown(page)).join("|") === "Home|Products|About|Contact", S("collapsing hides all descendants"));
      check((await page.getAttribute("#MI0QBE6QBP", "src")) === "img/pagei0.gif", S("expand image after collapsing"));
      await page.click("#MI0QBE6QBP");
      check((await shown(page)).includes("Deep"), S("a nested folder stays open under a reopened parent"));
      // unknown folders and calls without arguments are ignored
      await page.evaluate(() => { p06(null, 4, 99); itemHL(null); itemHL(); f55("nothing"); synchronize(null); });
    });

    await scenario(ctx, base, S("levels"), "levels.htm", { script, hideLevel: 2 }, async (page) => {
      check((await shown(page)).join("|") === "Home|Products|Widgets|Gadgets|Sub|About|Team|Contact",
        S("hiding from level 2 shows level 1"));
      check((await page.getAttribute("#MI0QBE6QBP", "src")) === "img/pagei1.gif", S("open folders show the collapse image"));
      await page.click("#MI1QBE9QBP");
      check((await shown(page)).includes("Deep"), S("level-2 item appears"));
    });

    await scenario(ctx, base, S("clickname"), "clickname.htm", { script, clickName: true }, async (page) => {
      await page.click("text=About");
      check((await shown(page)).includes("Team"), S("clicking a folder name expands it"));
    });

    await scenario(ctx, base, S("highlight"), "highlight.htm", { script }, async (page) => {
      const bg = () => page.$eval("#QBR", (e) => getComputedStyle(e).backgroundColor);
      const before = await bg();
      await page.hover("#QBRA");
      check((await bg()) === "rgb(255, 204, 0)", S("hover highlights the entry"));
      check((await page.$eval("#QBRA", (e) => getComputedStyle(e).color)) === "rgb(0, 0, 255)", S("hover colours the link"));
      await page.mouse.move(600, 500);
      check((await bg()) === before, S("leaving restores the background"));
    });

    if (full) {
      await scenario(ctx, base, S("single"), "single.htm", { script, singleFolder: true }, async (page) => {
        await page.click("#MI0QBE6QBP");
        await page.click("#MI0QBE11QBP");
        const s = await shown(page);
        check(s.includes("Team") && !s.includes("Widgets"), S("opening a folder closes its open sibling"));
        check((await page.getAttribute("#MI0QBE6QBP", "src")) === "img/pagei0.gif", S("closed sibling gets the expand image"));
      });

      await scenario(ctx, base, S("sync"), "gadgets.htm", { script, autoSync: 1 }, async (page) => {
        await page.waitForFunction(() => window.syncEl != null, null, { timeout: 10000 });
        check((await shown(page)).includes("Gadgets"), S("synchronising opens the folder of the current page"));
        check((await page.$eval("#I0QBE8QBC", (e) => getComputedStyle(e).backgroundColor)) === "rgb(0, 255, 0)",
          S("the current page's entry gets the sync background"));
        await page.evaluate(() => synchronize({ href: location.href.replace("gadgets.htm", "deep.htm") }));
        check((await shown(page)).includes("Deep"), S("synchronising opens every folder above"));
        check((await page.$eval("#I0QBE8QBC", (e) => e.style.backgroundColor)) === "",
          S("the previous entry loses the sync colours"));
      });

      await scenario(ctx, base, S("frames"), "frames.htm", { script }, async (page) => {
        fs.writeFileSync(path.join(dir, "menu.htm"), treePage({ script, autoSync: 2 }));
        fs.writeFileSync(path.join(dir, "deep.htm"), "<html><body>deep</body></html>");
        fs.writeFileSync(path.join(dir, "fs.htm"), '<html><frameset cols="200,*">' +
          '<frame name="menu" src="menu.htm"><frame name="content" src="home.htm"></frameset></html>');
        fs.writeFileSync(path.join(dir, "home.htm"), "<html><body>home</body></html>");
        await page.goto(url + "fs.htm");
        const menu = page.frame({ name: "menu" });
        await menu.waitForFunction(() => window.syncEl && window.syncEl.id == "QBR", null, { timeout: 10000 });
        await page.frame({ name: "content" }).goto(url + "deep.htm");
        // the tree looks at the content frame every two seconds
        await menu.waitForFunction(() => window.syncEl && window.syncEl.id == "I1QBE9QBC", null, { timeout: 10000 });
        check((await shown(menu)).includes("Deep"), S("the tree follows the content frame"));
      });

      await scenario(ctx, base, S("remember"), "remember.htm", { script, remember: true }, async (page) => {
        check(!(await shown(page)).includes("Team"), S("remembering: folders start closed"));
        await page.click("#MI0QBE11QBP");
        await page.reload();
        await page.waitForLoadState("load");
        check((await shown(page)).includes("Team"), S("an opened folder survives a reload"));
        await page.click("#MI0QBE11QBP");
        await page.reload();
        await page.waitForLoadState("load");
        check(!(await shown(page)).includes("Team"), S("a closed folder survives a reload"));
      });

      await scenario(ctx, base, S("sound"), "sound.htm", { script, sound: true }, async (page) => {
        await page.evaluate(() => {
          window.played = [];
          HTMLMediaElement.prototype.play = function () { window.played.push(this.src); return Promise.resolve(); };
        });
        await page.click("#MI0QBE6QBP");
        const played = await page.evaluate(() => window.played);
        check(played.length === 1 && /\/img\/click\.wav$/.test(played[0]), S("a folder click plays its sound: " + played));
      });

      await scenario(ctx, base, S("keep"), "keep.htm", { script, keepVisible: true }, async (page) => {
        await page.evaluate(() => window.scrollTo(0, 800));
        // the scroll event arrives asynchronously
        await page.waitForFunction(() => document.getElementById("menubar_m1").getBoundingClientRect().top === 10,
          null, { timeout: 5000 }).catch(() => {});
        const top = await page.$eval("#menubar_m1", (e) => e.getBoundingClientRect().top);
        check(top === 10, S("the tree stays at its margin after scrolling (top " + top + ")"));
      });
    }

    await scenario(ctx, base, S("ready"), "ready.htm", { script }, async (page, ready) => {
      // the snapshot page: the closing body tag replaced by the injected handler
      const html = treePage({ script }).replace("</body>",
        "<script type='text/javascript'>function expand(){window.navigate('event:ready');}addLoadHandler('expand');</script>");
      fs.writeFileSync(path.join(dir, "ready2.htm"), html);
      await page.goto(url + "ready2.htm").catch(() => {});
      for (let t = 0; t < 200 && !ready(); t++) await page.waitForTimeout(50);
      check(ready(), S("the snapshot page signals event:ready"));
    });

    // loading the engine twice changes nothing
    await scenario(ctx, base, S("twice"), "twice.htm", { script }, async (page) => {
      await page.addScriptTag({ url: `js/${script}` });
      await page.click("#MI0QBE6QBP");
      check((await shown(page)).includes("Widgets"), S("one click still opens after a second load"));
    });
    await ctx.close();
  }
  await browser.close();
  server.close();
  fs.rmSync(dir, { recursive: true, force: true });
  console.log(failures ? `${failures} check(s) failed` : "all tree checks passed");
  process.exit(failures ? 1 : 0);
}

run().catch((e) => { console.error(e); process.exit(2); });
