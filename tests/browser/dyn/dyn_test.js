// Dynamic menus in Chromium: the item-adding calls (pasted library) and the
// PHP library run in php-cli must give the very arrays a static menu writes,
// and draw the top-level bar from the menu's templates.
// Usage: node dyn_test.js SOURCE_DIR
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { spawnSync } = require("child_process");
const { start } = require("../lib/harness");

const SRC = path.resolve(process.argv[2] || path.join(__dirname, "..", "..", ".."));
const lib = (f) => fs.readFileSync(path.join(SRC, "data", "scripts", f), "latin1");

// What the static writer gives for the sample below.
// item texts are HTML: markup in them renders, and must not end the script
const TRICKY = 'Say "hi" \\ </script><b>it\'s</b>';
const STATIC = {
  m1mn: ["Home", "index.htm", 0, "", ";c:red;s:Start page",
    "Products", "", 1, "", ";w:150;p:#eeeeee",
    "-", "", 0, "", "",
    TRICKY, "a.htm?x=1&y='2'", 0, "main", ";h:bold"],
  m1mn1: ["Widgets", "widgets.htm", 0, "", "", "More", "more.htm", 1, "", "", "Last", "last.htm", 0, "", ""],
  m1mn1_2: ["Deep", "deep.htm", 0, "", ""],
  m2mn: ["Other", "", 1, "", ""],
  m2mn1: ["In m2", "x.htm", 0, "", ""],
};

const TEMPLATES = `window.m1mn = new Array ();
window.m1templFold = "<td id=\\"m1tlm(menuind)\\" class=\\"m1mit\\"><a id=\\"m1tlm(menuind)a\\" href=\\"(menuurl)\\" onmouseover=\\"exM(m1,'m1mn(foldind)','m1tlm(menuind)',event)\\">(menutxt)</a></td>\\n";
window.m1templFile = "<td id=\\"m1tlm(menuind)\\" class=\\"m1mit\\" style=\\"color:(textcol)\\"><a id=\\"m1tlm(menuind)a\\" href=\\"(menuurl)\\" target=\\"(trgframe)\\" (status)>(menutxt)</a></td>\\n";
window.m1templSep = "<td class=\\"sep\\">|</td>\\n";
window.m1tbl1 = "<table id=\\"m1mainQBMenu2\\"><tr>";
window.m1tbl2 = "</tr></table>";
window.m2mn = new Array ();
`;

const JS_CALLS = `addMenuItem("Home","index.htm","",null,";c:red;s:Start page");
var e_1=addTopLevelMenu("Products","","",";w:150;p:#eeeeee");
addMenuItem("-","","",null,"");
addMenuItem(${JSON.stringify(TRICKY).replace(/</g, "\\x3C")},"a.htm?x=1&y='2'","main",null,";h:bold");
addMenuItem("Widgets","widgets.htm","",e_1,"");
var e_1_2=addSubMenu("More","more.htm","",e_1,"");
addMenuItem("Deep","deep.htm","",e_1_2,"");
addMenuItem("Last","last.htm","",e_1,"");
var e_2=addTopLevelMenu("Other","","","","m2");
addMenuItem("In m2","x.htm","",e_2,"","m2");
`;

const php = (s) => "'" + s.replace(/\\/g, "\\\\").replace(/'/g, "\\'") + "'";
const PHP_CALLS = `SSAddMenuItem ("Home","index.htm","",null,";c:red;s:Start page");
$e_1=SSAddTopLevelMenu ("Products","","",";w:150;p:#eeeeee");
SSAddMenuItem ("-","","",null,"");
SSAddMenuItem (${php(TRICKY)},"a.htm?x=1&y='2'","main",null,";h:bold");
SSAddMenuItem ("Widgets","widgets.htm","",$e_1,"");
$e_1_2=SSAddSubMenu ("More","more.htm","",$e_1,"");
SSAddMenuItem ("Deep","deep.htm","",$e_1_2,"");
SSAddMenuItem ("Last","last.htm","",$e_1,"");
$e_2=SSAddTopLevelMenu ("Other","","","","m2");
SSAddMenuItem ("In m2","x.htm","",$e_2,"","m2");
`;

// JSP declarations as the generator writes them (item variables, the menu
// name always given), compiled inside a class of our own and run by java
const J = JSON.stringify;
const JSP_CALLS = `String e_1_i1 = SSAddMenuItem ("Home","index.htm","",null,";c:red;s:Start page","m1");
String e_1=SSAddTopLevelMenu ("Products","","",";w:150;p:#eeeeee","m1");
String e_1_i3 = SSAddMenuItem ("-","","",null,"","m1");
String e_1_i4 = SSAddMenuItem (${J(TRICKY)},"a.htm?x=1&y='2'","main",null,";h:bold","m1");
String e_1_i1b = SSAddMenuItem ("Widgets","widgets.htm","",e_1,"","m1");
String e_1_2=SSAddSubMenu ("More","more.htm","",e_1,"","m1");
String e_1_2_i1 = SSAddMenuItem ("Deep","deep.htm","",e_1_2,"","m1");
String e_1_i3b = SSAddMenuItem ("Last","last.htm","",e_1,"","m1");
String e_2=SSAddTopLevelMenu ("Other","","","","m2");
String e_2_i1 = SSAddMenuItem ("In m2","x.htm","",e_2,"","m2");
`;

function runJsp(dir) {
  const src = `public class DynPage {\n${lib("dynmenu.jsp")}\n${JSP_CALLS}\n` +
    // one print per menu, as each menu's tail prints outCode
    "public static void main(String[] a) { DynPage p = new DynPage(); System.out.print(p.outCode); System.out.print(p.outCode); }\n}\n";
  fs.writeFileSync(path.join(dir, "DynPage.java"), src, "latin1");
  const c = spawnSync("javac", ["-encoding", "ISO-8859-1", "-d", dir, path.join(dir, "DynPage.java")], { encoding: "latin1" });
  check(c.status === 0, "javac compiles the JSP declarations: " + c.stderr);
  const r = spawnSync("java", ["-cp", dir, "DynPage"], { encoding: "latin1" });
  check(r.status === 0, "the JSP declarations run: " + r.stderr);
  return r.stdout;
}

function page(body) {
  return `<html><body><div id="menubar_m1"></div><div id="menubar_m2"></div>
<script type="text/javascript">
<!--
${TEMPLATES}${lib("dynmenu.js")}
//-->
</script>
${body}</body></html>`;
}

let failures = 0;
function check(cond, what) { if (!cond) { failures++; console.log("  FAIL " + what); } }

async function look(browser, html, name) {
  const p = await browser.newPage();
  const errors = [];
  p.on("pageerror", (e) => errors.push(e.message));
  await p.setContent(html, { waitUntil: "load" });
  await p.waitForTimeout(20);
  const got = await p.evaluate((names) => {
    const o = {};
    names.forEach((n) => { o[n] = window[n]; });
    o.prop = document.m1mn1prop;
    o.bar = Array.from(document.querySelectorAll("#menubar_m1 td")).map((td) => td.textContent);
    o.ids = Array.from(document.querySelectorAll("#menubar_m1 td[id]")).map((td) => td.id);
    o.fold = document.querySelector("#m1tlm1a") && document.querySelector("#m1tlm1a").getAttribute("onmouseover");
    o.status = document.querySelector("#m1tlm0a") && document.querySelector("#m1tlm0a").getAttribute("onmouseover");
    o.target = document.querySelector("#m1tlm3a") && document.querySelector("#m1tlm3a").getAttribute("target");
    o.colour = document.querySelector("#m1tlm0") && document.querySelector("#m1tlm0").style.color;
    return o;
  }, Object.keys(STATIC));
  errors.forEach((e) => check(false, `${name}: page error ${e}`));
  for (const k of Object.keys(STATIC))
    check(JSON.stringify(got[k]) === JSON.stringify(STATIC[k]), `${name}: ${k} is ${JSON.stringify(got[k])}`);
  check(got.prop === ";w:150;p:#eeeeee", `${name}: pop-up width and background in the prop line`);
  // The separator template stands between items, as on the static bar; an
  // item whose text is "-" stays an item.
  check(JSON.stringify(got.bar) === JSON.stringify(["Home", "|", "Products", "|", "-", "|", 'Say "hi" \\ it\'s']), `${name}: bar ${JSON.stringify(got.bar)}`);
  check(JSON.stringify(got.ids) === JSON.stringify(["m1tlm0", "m1tlm1", "m1tlm2", "m1tlm3"]), `${name}: cell ids ${got.ids}`);
  check(got.fold === "exM(m1,'m1mn1','m1tlm1',event)", `${name}: folder cell opens m1mn1`);
  check(/window\.status='Start page'/.test(got.status || ""), `${name}: status handler`);
  check(got.target === "main" && got.colour === "red", `${name}: frame and text colour filled in`);
  await p.close();
}

async function run() {
  const env = await start();
  const browser = env.browser;
  await look(browser, page(`<script type="text/javascript">\n<!--\n${JS_CALLS}//-->\n</script>\n`), "mode 1");

  // the PHP page as the generator frames it, with the library pasted twice
  // (a second menu on the page) to show the guard
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "dynphp-"));
  const phpPage = path.join(dir, "index.php");
  fs.writeFileSync(phpPage, page(`<script type="text/javascript">\n<!--\n<?php\n\n${lib("dynmenu.php")}${lib("dynmenu.php")}` +
    `// --------------------------\n// Add items to the menu here\n// --------------------------\n\n${PHP_CALLS}?>\n\n//-->\n</script>\n\n`), "latin1");
  const out = spawnSync("php", ["-f", phpPage], { encoding: "latin1" });
  check(out.status === 0, "php-cli runs the page: " + out.stderr + out.stdout.slice(0, 300));
  await look(browser, out.stdout, "php");

  if (spawnSync("javac", ["-version"]).status === 0) {
    const code = runJsp(dir);
    await look(browser, page(`<script type="text/javascript">\n<!--\n${code}\n//-->\n</script>\n`), "jsp");
  } else {
    check(false, "javac is missing: the JSP library is not checked");
  }
  fs.rmSync(dir, { recursive: true, force: true });
  await env.stop();
  console.log(failures ? `${failures} check(s) failed` : "all dynamic menu checks passed");
  process.exit(failures ? 1 : 0);
}

run().catch((e) => { console.error(e); process.exit(2); });
