'use strict';
// Hand-written drop-down menu pages in the form the generator writes them:
// the configuration object, the pop-up arrays, the CSS and loader, then the
// top-level bar. Options change single properties so each scenario differs
// from the plain page only where it tests something.

// The sample menu: [text, link, children?]
const SAMPLE = [
  ['Home', 'home.htm'],
  ['Products', '', [
    ['Widgets', '', [['Small', 'small.htm'], ['Large', 'large.htm']]],
    ['Gadgets', 'gadgets.htm'],
    ['-', ''],
    ['Tools', 'tools.htm'],
  ]],
  ['About', '', [['Team', 'team.htm'], ['Contact', 'contact.htm']]],
];

// Every link of a tree, for writing the target pages.
function links(tree, out = []) {
  for (const [, link, kids] of tree) {
    if (link) out.push(link);
    if (kids) links(kids, out);
  }
  return out;
}

const DEFAULTS = {
  v55: 0, scrollStep: 5, fadingSteps: 2, itemOverDelay: 0, transTLO: 0, fixSB: 0, v62: 0,
  v21: '"."', maxlev: 3, v22: 0, sepH: 0, bHlNL: 0, showA: 0, bVarWidth: 0, bShowDel: 0, scrDel: 0,
  v23: 140, levelOffset: 0, bord: 1, vertSpace: 3, sep: 0, v19: 'false', bkv: 0, rev: '0', shs: 0,
  xOff: 0, yOff: 0, xSOff: 0, ySOff: 0, v20: 'false', cntFrame: '""', menuFrame: '""', v24: '""',
  mout: 'true', iconSize: 16, closeDelay: 200, tlmOrigBg: '"navy"', tlmOrigCol: '"white"',
  v25: 'false', v52: 'false', v60: 0, v11: 'false', v10: 0, ppLeftPad: 5, v54: 0, v01: 2,
  tlmHlBg: '"#3060c0"', tlmHlCol: '"yellow"', borderCol: '"#404040"', menuHorizontal: 'true',
};

const ORDER = ['v55', 'scrollStep', 'fadingSteps', 'itemOverDelay', 'transTLO', 'fixSB', 'v62',
  'v21', 'v57', 'v56', 'maxlev', 'v22', 'sepH', 'bHlNL', 'showA', 'bVarWidth', 'bShowDel', 'scrDel',
  'v23', 'levelOffset', 'bord', 'vertSpace', 'sep', 'v19', 'bkv', 'rev', 'shs', 'shc', 'popu', 'xOff',
  'yOff', 'xSOff', 'ySOff', 'v20', 'cntFrame', 'menuFrame', 'v24', 'mout', 'iconSize', 'closeDelay',
  'tlmOrigBg', 'tlmOrigCol', 'boh', 'adbg', 'adbg2', 'v25', 'v52', 'v60', 'v11', 'v10', 'ppLeftPad',
  'v54', 'v01', 'tlmHlBg', 'tlmHlCol', 'borderCol', 'menuPos', 'menuHorizontal', 'scrollHeight'];

function q(s) { return `"${s}"`; }

// The arrays of one pop-up and its sub-pop-ups.
function popupArrays(name, kids, props) {
  let out = '';
  if (props[name]) out += `document.${name}prop=${q(props[name])};\n`;
  out += `${name} = new Array\n(\n`;
  out += kids.map(([text, link, sub, frame = '', attrs = '']) =>
    `${q(text)},${q(link)},${sub ? 1 : 0},${q(frame)},${q(attrs)}\n`).join(',');
  out += ')\n\n';
  kids.forEach(([, , sub], j) => { if (sub) out += popupArrays(`${name}_${j + 1}`, sub, props); });
  return out;
}

function config(n, o) {
  const m = `m${n}`;
  const p = { ...DEFAULTS, ...(o.props || {}) };
  let s = `var ver='4.0.3D';\nvar ${m}=new Object;\n${m}.name='${m}';\n${m}.fnm='menu_${m}';\n`;
  s += `if(!window.lastm||window.lastm<${n})lastm=${n};\n`;
  s += `${m}.v17=null;\n${m}.v17Timeout='';\nvar maxZ=1000;\n${m}.v18;\n${m}.targetFrame;\n`;
  s += `var docLoaded=false;\n${m}.bIncBorder=true;\n${m}.v29=null;\n${m}.v29Str='';\n`;
  if (p.shs !== 0 && p.shc === undefined) p.shc = "'gray'";
  if (p.scrollHeight === undefined) p.scrollHeight = 6;
  for (const k of ORDER) {
    if (k === 'v21' && o.trackPath) {
      // The image folder found at run time from the hidden image.
      s += `var pth = document.getElementById('TrackPath_${m}').src;\n`;
      s += 'if (pth.lastIndexOf("\\\\")>pth.lastIndexOf("/")) {sepCh = "\\\\";} else {sepCh = "/";}\n';
      s += 'var pths = pth.lastIndexOf(sepCh);\n';
      s += "pth = (pths==-1)?'.':pth.substring(0,pths);\n";
      s += `${m}.v21=pth;\n`;
    } else if (p[k] !== undefined) s += `${m}.${k}=${p[k]};\n`;
  }
  s += `\n${m}.attr = new Array (${o.attr || '"12px",false,false,"black","#f0f0f0","blue","Arial","#c0d0ff","white","navy"'});\n\n`;
  const folders = o.tree.filter((e) => e[2]);
  folders.forEach((f, i) => { s += popupArrays(`${m}mn${i + 1}`, f[2], o.popupProps || {}); });
  s += '\n';
  if (o.bitmap) {
    s += 'var stp="<img id=";\n';
    s += `var stq=" width='1' height='1' style='display:none' src='./menu_${m}";\n`;
    for (const k of [4, 5, 6]) s += `document.write(stp+"'${m}menubg${k}'"+stq+"bg${k}.gif'>");\n`;
  }
  s += 'absPath="";\n';
  s += `if (${m}.v19 && !${m}.v20)\n{\n\tif (window.location.href.lastIndexOf("\\\\")>window.location.href.lastIndexOf("/")) {sepCh = "\\\\";} else {sepCh = "/";}\n`;
  s += '\tabsPath = window.location.href.substring(0,window.location.href.lastIndexOf(sepCh)+1);\n}\n';
  s += `${m}.v02=${m}.v23;\n`;
  s += `document.write("<style type='text/css'>\\n.${m}CL0,.${m}CL0:link{text-decoration:none;width:100%;color:white; }\\n.${m}CL0:visited{color:white}\\n.${m}mit{padding-left:8px;padding-right:8px;color:white; font-size:12px; font-family:Arial; }\\n"+"</"+"style>");\n`;
  s += `document.write("<"+"script type='text/javascript' src='./menu_dom.js'></"+"script>");\n`;
  return s;
}

function bar(n, o) {
  const m = `m${n}`;
  const vertical = o.vertical;
  const click = o.click;
  let s = `<table id="${m}mainQBMenu2" cellspacing="0" cellpadding="3" style=";width:">\n`;
  if (!vertical) s += '<tr style="text-align:center">\n';
  let k = 0;
  const img = (n) => `<img src="./menu_${m}bg${n}.gif" alt="" />`;
  if (o.bitmap) s += `${vertical ? '<tr>' : ''}<td style="">${img(0)}</td>${vertical ? '</tr>' : ''}`;
  o.tree.forEach(([text, link, kids], i) => {
    const id = `${m}tlm${i}`;
    if (o.bitmap && i > 0) s += vertical ? `<tr><td style="line-height:0px;">${img(2)}</td></tr>` : `<td>${img(2)}</td>`;
    if (vertical) s += '<tr style="text-align:left">';
    let over = `chgBg(${m},'${id}',3)`;
    let onclick = '';
    let out;
    if (kids) {
      k += 1;
      const call = `exM(${m},'${m}mn${k}','${id}',event)`;
      if (click) onclick = ` onclick="${call}"`; else over += `;${call}`;
      out = `chgBg(${m},'${id}',0${click ? ',1' : ''});coM(${m},'${m}mn${k}')`;
    } else {
      if (!click) over += `;exM(${m},'none','',event)`;
      out = `chgBg(${m},'${id}',0,1)`;
    }
    s += `<td onmouseover="${over}"${onclick} onmouseout="${out}" id="${id}" `;
    if (link) s += `onmousedown="f58('${id}a')" `;
    s += o.bitmap ? `style="background-repeat:${vertical ? 'repeat-y' : 'repeat-x'};background-image:url(./menu_${m}bg1.gif);" ` : 'style="background-color:navy;" ';
    s += `class="${m}mit">`;
    const href = kids ? (click || !link ? 'javascript:void(0);' : link) : link;
    s += `<a id="${id}a" class="${m}CL0" href="${href}" >${text}</a></td>\n`;
    if (vertical) s += '</tr>';
  });
  if (o.bitmap) s += `${vertical ? '<tr>' : ''}<td style="">${img(3)}</td>${vertical ? '</tr>' : ''}`;
  if (!vertical) s += '\n</tr>';
  s += '\n</table>';
  return s;
}

// One menu: the script part and the bar. o.tree, o.props, o.vertical, o.click.
function menu(n, o) {
  const opts = { tree: SAMPLE, ...o };
  const wrapStart = o.keepVisible ? `<div style="position:absolute" id="menubar_m${n}">\n` : '';
  const wrapEnd = o.keepVisible ? '</div>\n' : '';
  const track = o.trackPath ? `\n<img id="TrackPath_m${n}" src="${o.trackPath}/empty.gif" width="1" height="1" style="display:none" alt="" />\n` : '';
  return `${track}<script type="text/javascript">\n<!--\n${config(n, opts)}//-->\n</script>\n\n${wrapStart}${bar(n, opts)}${wrapEnd}\n`;
}

// ---- dynamic and server-side menus ----------------------------------------

// Top-level templates of a horizontal text bar, in the form bar() draws.
function templates(m) {
  const cell = (folder) => {
    const id = `${m}tlm(menuind)`;
    const over = `chgBg(${m},'${id}',3);${folder ? `exM(${m},'${m}mn(foldind)','${id}',event)` : `exM(${m},'none','',event)`}`;
    const out = folder ? `chgBg(${m},'${id}',0);coM(${m},'${m}mn(foldind)')` : `chgBg(${m},'${id}',0,1)`;
    const down = folder ? '' : `onmousedown="f58('${id}a')" `;
    return `<td onmouseover="${over}" onmouseout="${out}" id="${id}" ${down}style="background-color:navy;" class="${m}mit">` +
      `<a id="${id}a" class="${m}CL0" href="(menuurl)" target="(trgframe)" (status)>(menutxt)</a></td>\n`;
  };
  const js = (t) => JSON.stringify(t).replace(/</g, '\\x3C');
  return `window.${m}templFold = ${js(cell(true))};\nwindow.${m}templFile = ${js(cell(false))};\n` +
    `window.${m}templSep = ${js('<td style="color:white">|</td>\n')};\n` +
    `window.${m}tbl1 = ${js(`<table id="${m}mainQBMenu2" cellspacing="0" cellpadding="3"><tr style="text-align:center">\n`)};\n` +
    `window.${m}tbl2 = ${js('</tr>\n</table>')};\n`;
}

// Server languages: opener (and the one of a later menu), library, closer,
// comment lines, statement forms.
const JS_NOTE = '// --------------------------\n// Add items to the menu here\n// --------------------------\n';
const VB_NOTE = "' --------------------------\n' Add items to the menu here\n' --------------------------\n";
const MAP_NOTE = '// -----------------------------\n// Add items to the sitemap here\n// -----------------------------\n';
const SS = (f) => `SS${f}`;
const LANGS = {
  1: { note: JS_NOTE, close: '', decl: 'var ', end: ';', call: [' (', ')'], fn: (f) => f.charAt(0).toLowerCase() + f.slice(1), empty: 'null' },
  2: { open: '<?php\n\n', lib: 'dynmenu.php', note: JS_NOTE, close: '?>\n\n', decl: '', end: ';', call: [' (', ')'], fn: SS, empty: 'null', root: '$' },
  3: { open: '<%\n\n', lib: 'dynmenu.asp', note: VB_NOTE, close: '%>\n\n', decl: 'Dim (var_name)\n', end: '', call: [' ', ' '], fn: SS, empty: 'null', m1Arg: true },
  4: { open: '<%!\n\n', lib: 'dynmenu.jsp', note: MAP_NOTE, close: '%>\n\n<%=outCode%>\n\n', decl: 'String ', end: ';', call: [' (', ')'], fn: SS, empty: 'null', m1Arg: true, itemVars: true },
  5: { open: '<%@ Page Language="VB" %>\n<script runat="server" language="VB">\n\n', later: '<%\n', lib: 'dynmenu.aspx', afterLib: '\n</script>\n<%\n', note: VB_NOTE, close: '\nResponse.Write (outCode)\n%>\n\n', decl: 'Dim ', end: '', call: [' (', ')'], fn: SS, empty: '""', m1Arg: true, itemVars: true },
  6: { open: '<cfscript>\n\n', lib: 'dynmenu.cfm', note: MAP_NOTE, close: '</cfscript>\n\n', decl: '', end: ';', call: [' (', ')'], fn: SS, empty: '""', m1Arg: true },
};

// The item-adding statements of a menu: the top level first, then each
// top-level folder's items, depth first. Texts hold no quote or backslash.
function serverCalls(tree, mode, m, n) {
  const L = LANGS[mode];
  const root = `${L.root || ''}${n > 1 ? `m${n}e` : 'e'}`;
  const arg = L.m1Arg || m !== 'm1' ? `,"${m}"` : '';
  let out = '';
  const walk = (kids, parent, skip) => {
    let k = 1;
    kids.forEach(([text, link, sub], i) => {
      const vals = `"${text}","${link}",""`;
      const top = parent === root;
      if (sub) {
        const name = `${parent}_${k}`;
        if (!skip) {
          out += `${L.decl.replace('(var_name)', name)}${name}=${L.fn(top ? 'AddTopLevelMenu' : 'AddSubMenu')}(` +
            `${vals}${top ? '' : `,${parent}`},""${arg})${L.end}\n`;
        }
        if (skip || !top) walk(sub, name, Math.max(0, skip - 1));
        k += 1;
      } else if (!skip) {
        const lead = L.itemVars ? `${L.decl}${parent}_${k}_i${i + 1}=` : '';
        out += `${lead}${L.fn('AddMenuItem')}${L.call[0]}${vals},${top ? L.empty : parent},""${arg}${L.call[1]}${L.end}\n`;
      }
    });
  };
  walk(tree, root, 0);
  walk(tree, root, 1);
  return out;
}

// The server block of menu n as the page carries it: the library comes with
// the first menu only.
function serverCode(n, mode, tree, readLib) {
  const L = LANGS[mode];
  let code = '<script type="text/javascript">\n<!--\n';
  if (mode === 1) code += `\n${L.note}\n`;
  else if (n > 1) code += L.later || L.open;
  else code += `${L.open}${readLib(L.lib)}${L.afterLib || ''}${L.note}\n`;
  return `${code}${serverCalls(tree, mode, `m${n}`, n)}${L.close}//-->\n</script>\n\n`;
}

// A menu whose items are added while the page is served (mode 2, 4) or
// loaded (mode 1). readLib(name) gives a library's text.
function dynamicMenu(n, o, readLib) {
  const m = `m${n}`;
  let cfg = config(n, { ...o, tree: [] });
  cfg = cfg.replace('absPath="";', `${templates(m)}${m}mn = new Array ();\n${readLib('dynmenu.js')}\nabsPath="";`);
  return `<script type="text/javascript">\n<!--\n${cfg}//-->\n</script>\n\n<div id="menubar_${m}"></div>\n` +
    serverCode(n, o.mode, o.tree || SAMPLE, readLib);
}

function page(body, title = 'menu') {
  return `<html><head><title>${title}</title></head>\n<body style="margin:8px;font-family:Arial">\n${body}\n</body></html>\n`;
}

// Writes a page with menus and the pages its links lead to.
function writeSite(site, name, body, tree = SAMPLE) {
  for (const l of links(tree)) site.write(l, page(`<p id="target">${l}</p>`, l));
  site.write(name, page(body));
}

module.exports = { SAMPLE, menu, dynamicMenu, serverCode, page, writeSite, links };
