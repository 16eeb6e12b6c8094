// The server code of a page with two dynamic menus in the languages that
// have no engine here (classic ASP, ASP.NET VB, ColdFusion), written the way
// the generator frames it around our libraries, against golden files. The
// golden pages then go through our own syntax check (check_libraries.py).
// Usage: node server_pages.js SOURCE_DIR [--update]
'use strict';
const fs = require('fs');
const path = require('path');
const { serverCode, SAMPLE } = require('../lib/menu_page');

const SRC = path.resolve(process.argv[2] || path.join(__dirname, '..', '..', '..'));
const update = process.argv.includes('--update');
const readLib = (name) => fs.readFileSync(path.join(SRC, 'data', 'scripts', name), 'latin1');
const OTHER = [['Other', '', [['In m2', 'home.htm'], ['Second', 'team.htm']]], ['Plain', 'home.htm']];
const PAGES = { 3: 'dynamic.asp', 5: 'dynamic.aspx', 6: 'dynamic.cfm' };

let failures = 0;
for (const [mode, name] of Object.entries(PAGES)) {
  const text = serverCode(1, Number(mode), SAMPLE, readLib) + serverCode(2, Number(mode), OTHER, readLib);
  const file = path.join(__dirname, 'golden', name);
  if (update) {
    fs.writeFileSync(file, text, 'latin1');
    console.log(`wrote ${file}`);
    continue;
  }
  const want = fs.existsSync(file) ? fs.readFileSync(file, 'latin1') : null;
  if (want === text) continue;
  failures += 1;
  const a = (want || '').split('\n'); const b = text.split('\n');
  let i = 0;
  while (i < a.length && a[i] === b[i]) i += 1;
  console.log(`FAIL ${name}: differs from the golden file at line ${i + 1}:\n  golden: ${JSON.stringify(a[i])}\n  now:    ${JSON.stringify(b[i])}`);
}
if (failures) console.log('run with --update after checking the change');
console.log(`server pages compared, ${failures} difference(s)`);
process.exit(failures ? 1 : 0);
