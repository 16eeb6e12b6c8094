// Drop-down menu engine. Loaded once per menu on a page: everything lives in
// one guarded block so a second load changes nothing.
// Reads the menu objects m1..m<lastm> that the configuration script declares,
// the pop-up arrays <menu>mn<k>[_<j>...] and the bar markup.
if (!window.lzMenuDom) {
window.lzMenuDom = { handlers: [], loaded: false, open: {}, queue: [], idle: null };

(function () {
var E = window.lzMenuDom;

// The menu object from a reference or its name; null when there is none.
function menuOf(m) {
  if (typeof m == 'string') m = window[m];
  return (m && typeof m == 'object' && typeof m.name == 'string') ? m : null;
}

function byId(id, doc) {
  if (typeof id != 'string' || id === '') return null;
  return (doc || document).getElementById(id);
}

function num(v, d) { v = parseInt(v, 10); return isNaN(v) ? d : v; }

function px(v) { v = String(v); return /^-?\d+$/.test(v) ? v + 'px' : v; }

// The document that shows the pop-ups: the content frame when the bar sits
// in its own frame, else this page.
function popDoc(m) {
  if (m.v19 && !m.v20 && m.v24) {
    try {
      var f = window.parent && window.parent.frames[m.v24];
      if (f && f.document && f.document.body) return f.document;
    } catch (e) { }
  }
  return document;
}

// Links below the top level arrive escaped for an attribute ('"' as "&quot;",
// '\\' as "&#92;"); the element gets the link itself.
function linkText(raw) {
  return String(raw || '').replace(/&quot;/g, '"').replace(/&#92;/g, '\\');
}

function fixLink(m, link) {
  link = String(link || '');
  if (m.v56 && m.v57 !== undefined && link.indexOf(m.v56) === 0) {
    link = m.v57 + link.substring(String(m.v56).length);
  }
  return link;
}

// The bar's links (text bars, image tables, image maps) written with the
// path root: the same rewrite as the pop-up links get.
function fixBarLinks(m) {
  if (!m.v56) return;
  var fix = function (el) {
    var h = el && el.getAttribute ? el.getAttribute('href') : null;
    if (h !== null && fixLink(m, h) !== h) el.setAttribute('href', fixLink(m, h));
  };
  for (var i = 0; byId(m.name + 'tlm' + i) || byId(m.name + 'tlm' + i + 'a'); i++) fix(byId(m.name + 'tlm' + i + 'a'));
  var maps = document.getElementsByName(m.name + 'map');
  var areas = maps.length ? maps[0].getElementsByTagName('area') : [];
  for (var j = 0; j < areas.length; j++) fix(areas[j]);
}

// ";b:red;c:blue;h:bold" and a leading "(imgdir)/file" icon.
function parseAttrs(m, s) {
  var a = {};
  s = String(s || '');
  var cut = s.indexOf(';');
  var head = cut < 0 ? s : s.substring(0, cut);
  if (head !== '') a.icon = head.replace('(imgdir)', m.v21 || '.');
  var parts = (cut < 0 ? '' : s.substring(cut + 1)).split(';');
  for (var i = 0; i < parts.length; i++) {
    var p = parts[i];
    if (p.length > 2 && p.charAt(1) == ':') a[p.charAt(0)] = p.substring(2);
  }
  return a;
}

// Open pop-ups and the open-delay timer. The menu object itself carries what
// a page may look at: v17 = the open top pop-up, v17Timeout = the pending
// close, v29 / v29Str = the top-level item (and its id) whose pop-up is open.
function state(m) {
  if (!m.lzState) {
    m.lzState = { pops: [], delayTimer: null, ready: {} };
    if (m.v17 === undefined) m.v17 = null;
    if (typeof m.v29Str != 'string') m.v29Str = '';
    if (m.v17Timeout === undefined) m.v17Timeout = '';
  }
  return m.lzState;
}

function setAnchor(m, id) {
  m.v29Str = id || '';
  m.v29 = id ? byId(id) : null;
}

// Deepest pop-up level that opens: the generator writes the menu's depth,
// at most 9.
function maxLevel(m) {
  var n = num(m.maxlev, 9);
  return n > 0 && n < 9 ? n : 9;
}

// The leading number of a setting written as text ("20", "20px").
function lead(v) { return num(String(v === undefined || v === null ? '' : v).replace(/^\s+/, ''), 0); }

function attr(m, i, d) {
  var a = m.attr;
  return (a && a[i] !== undefined && a[i] !== '') ? a[i] : d;
}

// ---- pop-up construction -------------------------------------------------

function popupWidth(m, name) {
  var prop = parseAttrs(m, document[name + 'prop']);
  var w = prop.w || ((!m.bVarWidth && num(m.v02 !== undefined ? m.v02 : m.v23, 0) > 0) ? (m.v02 || m.v23) : '');
  return { width: w, bg: prop.p || '' };
}

// The pop-up's box with its items, hidden in the document. Its id and its
// place in the stacking order come when it is shown (showPopup). One built
// ahead lies far above the page, where it adds nothing to the page's scrolling.
function buildPopup(m, name, level, ahead) {
  var data = window[name];
  if (!data || !data.length) return null;
  var doc = popDoc(m);
  var box = doc.createElement('div');
  box.className = m.name + 'pop';
  box.setAttribute('data-level', level);
  box.lzName = name;
  var dims = popupWidth(m, name);
  var bord = num(m.bord, 0);
  var s = box.style;
  s.position = 'absolute';
  s.left = '0px';
  s.top = ahead ? '-1000000px' : '0px';
  s.visibility = 'hidden';
  s.boxSizing = 'border-box';
  if (dims.width !== '') s.width = px(dims.width);
  if (bord > 0) s.border = bord + 'px solid ' + (m.borderCol || 'black');
  s.backgroundColor = dims.bg || attr(m, 4, m.v11 ? '' : 'white');
  s.fontSize = px(attr(m, 0, 'x-small'));
  s.fontFamily = attr(m, 6, 'Arial');
  s.whiteSpace = dims.width !== '' ? 'normal' : 'nowrap';
  var shs = num(m.shs, 0);
  if (shs > 0) s.boxShadow = shs + 'px ' + shs + 'px ' + shs + 'px ' + (m.shc || 'gray');
  else if (shs < 0) s.boxShadow = '0 0 ' + (-shs) + 'px ' + (-shs / 2) + 'px ' + (m.shc || 'gray');
  if (m.v11) {
    var top = byId(m.name + 'menubg4');
    if (top && num(m.v10, 0) > 0) {
      var t = doc.createElement('div');
      t.style.height = num(m.v10, 0) + 'px';
      t.style.backgroundImage = 'url(' + top.src + ')';
      box.appendChild(t);
    }
  }
  var n = data.length - data.length % 5;
  var tpl = itemTemplates(m, doc);
  for (var i = 0; i < n; i += 5) {
    box.appendChild(buildItem(m, doc, name, level, i / 5 + 1, data.slice(i, i + 5), tpl));
  }
  if (m.v11) {
    var bottom = byId(m.name + 'menubg6');
    if (bottom && bottom.naturalHeight) {
      var b = doc.createElement('div');
      b.className = m.name + 'bottom';
      b.style.height = bottom.naturalHeight + 'px';
      b.style.backgroundImage = 'url(' + bottom.src + ')';
      box.appendChild(b);
    }
  }
  box.onmouseover = function () { cancelClose(m); };
  box.onmouseout = function () { scheduleClose(m); };
  doc.body.appendChild(box);
  return box;
}

// What every item of one pop-up shares, worked out once: the row and link
// elements with their common inline styles, cloned for each item, so a long
// pop-up costs a clone and a few writes per item.
function itemTemplates(m, doc) {
  var row = doc.createElement('div');
  row.className = m.name + 'it';
  var rs = row.style;
  rs.display = 'flex';
  rs.alignItems = 'center';
  rs.cursor = 'pointer';
  rs.padding = num(m.vertSpace, 1) + 'px ' + num(m.v01, 2) + 'px ' + num(m.vertSpace, 1) + 'px ' + num(m.ppLeftPad, 5) + 'px';
  if (m.v11) {
    var pbg = byId(m.name + 'menubg5');
    if (pbg) rs.backgroundImage = 'url(' + pbg.src + ')';
  }
  var t = { row: row, bold: attr(m, 1, false) === true, italic: attr(m, 2, false) === true,
            color: attr(m, 3, 'black'), under: num(m.popu, 0) == 2 ? 'underline' : 'none',
            hlCol: attr(m, 5, 'blue'), iconWidth: num(m.v54, 0) };
  var styleText = function (el) {
    var es = el.style;
    es.flex = '1';
    es.color = t.color;
    es.textAlign = ['left', 'center', 'right'][num(m.v22, 0)] || 'left';
    es.textDecoration = t.under;
    if (t.bold) es.fontWeight = 'bold';
    if (t.italic) es.fontStyle = 'italic';
    return el;
  };
  t.a = styleText(doc.createElement('a'));
  t.span = styleText(doc.createElement('span'));
  return t;
}

// Item texts are markup; plain text goes in without the HTML parser, to the
// same single text node.
function setText(el, text) {
  text = String(text);
  if (/[<&\r\0]/.test(text)) el.innerHTML = text;
  else el.textContent = text;
}

function buildItem(m, doc, name, level, j, it, t) {
  var a = parseAttrs(m, it[4]);
  var folder = num(it[2], 0) == 1 && level < maxLevel(m);
  var link = fixLink(m, linkText(it[1]));
  // An item whose text is "-" is white space of the separator height; with
  // no height set it is a thin rule.
  if (String(it[0]) == '-' && num(it[2], 0) != 1) {
    var sep = doc.createElement('div');
    sep.id = name + '_' + j + 'i';
    sep.className = m.name + 'sep';
    if (num(m.sepH, 0) > 0) {
      sep.style.height = num(m.sepH, 0) + 'px';
    } else {
      sep.style.borderTop = '1px solid ' + (m.borderCol || 'gray');
      sep.style.margin = '2px 0';
      sep.style.height = '0px';
    }
    return sep;
  }
  var row = t.row.cloneNode(false);
  row.id = name + '_' + j + 'i';
  var rs = row.style;
  if (m.sep && j > 1) rs.borderTop = '1px solid ' + (m.borderCol || 'gray');
  var bg = a.b || '';
  if (!bg && m.adbg && m.adbg.length > 1) bg = m.adbg[1 + (j - 1) % (m.adbg.length - 1)];
  if (bg) rs.backgroundColor = bg;
  var color = a.c || t.color;
  if (t.iconWidth > 0 || a.icon) {
    var ic = doc.createElement('span');
    ic.style.display = 'inline-block';
    ic.style.flex = 'none';
    if (t.iconWidth > 0) ic.style.width = t.iconWidth + 'px';
    if (a.icon) {
      var im = doc.createElement('img');
      im.src = a.icon;
      im.alt = '';
      im.style.verticalAlign = 'middle';
      im.style.marginRight = '3px';
      ic.appendChild(im);
    }
    row.appendChild(ic);
  }
  var el = (link ? t.a : t.span).cloneNode(false);
  el.id = name + '_' + j + 'a';
  setText(el, it[0]);
  var es = el.style;
  if (color !== t.color) es.color = color;
  var bold = t.bold || a.h == 'bold';
  if (bold && !t.bold) es.fontWeight = 'bold';
  if (a.i == 'italic' && !t.italic) es.fontStyle = 'italic';
  if (link) {
    el.href = link;
    var frame = it[3] || (m.v19 ? m.cntFrame : '');
    if (frame) el.target = frame;
  }
  row.appendChild(el);
  if (folder && m.showA) {
    var ar = doc.createElement('img');
    ar.src = (m.v21 || '.') + '/' + m.fnm + 'ia.gif';
    ar.alt = '';
    ar.width = ar.height = num(m.iconSize, 16);
    ar.style.marginLeft = '4px';
    row.appendChild(ar);
  }
  var hlBg = (m.adbg2 && m.adbg2.length > 1) ? m.adbg2[1 + (j - 1) % (m.adbg2.length - 1)] : attr(m, 7, '');
  // One handler of each kind for all items; the item's own values ride on
  // the row.
  row.lzItem = { m: m, name: name, level: level, j: j, a: a, folder: folder, link: link, el: el,
                 bg: bg, color: color, bold: bold, under: t.under, hlBg: hlBg, hlCol: t.hlCol };
  row.onmouseover = itemOver;
  row.onmouseout = itemOut;
  if (link) row.onclick = itemClick;
  return row;
}

function itemOver() {
  var d = this.lzItem, m = d.m, row = this, es = d.el.style;
  cancelClose(m);
  if (d.link || d.folder || m.bHlNL) {
    if (d.hlBg) row.style.backgroundColor = d.hlBg;
    es.color = d.hlCol;
    if (m.boh) es.fontWeight = 'bold';
    if (num(m.popu, 0) == 1) es.textDecoration = 'underline';
  }
  if (d.a.s) window.status = d.a.s;
  var st = state(m);
  clearTimeout(st.delayTimer);
  var go = function () {
    closeFrom(m, d.level + 1);
    if (d.folder) openPopup(m, d.name + '_' + d.j, row, d.level + 1);
  };
  if (num(m.itemOverDelay, 0) > 0) st.delayTimer = setTimeout(go, num(m.itemOverDelay, 0));
  else go();
}

function itemOut() {
  var d = this.lzItem, es = d.el.style;
  this.style.backgroundColor = d.bg;
  es.color = d.color;
  es.fontWeight = d.bold ? 'bold' : '';
  es.textDecoration = d.under;
  if (d.a.s) window.status = '';
}

function itemClick(ev) {
  var el = this.lzItem.el;
  if (ev && ev.target && el.contains(ev.target)) return;
  el.click();
}

// ---- placement -----------------------------------------------------------

function viewport(doc) {
  var w = doc.defaultView || window;
  // Pages without a doctype measure the window on the body.
  var e = (doc.compatMode == 'BackCompat' && doc.body) ? doc.body : doc.documentElement;
  return { left: w.pageXOffset, top: w.pageYOffset, width: e.clientWidth || w.innerWidth, height: e.clientHeight || w.innerHeight };
}

// Page coordinates of a rectangle, in the document that shows the pop-ups.
// A top-level item of a bar in its own frame stands at the edge of the
// content frame that faces the bar (menuPos: 2 bar above, 3 bar below, 0 bar
// to the left, 1 bar to the right).
function anchorRect(m, el, coords) {
  var r;
  if (coords) {
    var img = byId(m.name + 'tl');
    img = img && (img.getElementsByTagName('img')[0] || img);
    if (!img) return null;
    var b = img.getBoundingClientRect();
    r = { left: b.left + coords[0], top: b.top + coords[1], right: b.left + coords[2], bottom: b.top + coords[3] };
  } else {
    if (!el) return null;
    var c = el.getBoundingClientRect();
    r = { left: c.left, top: c.top, right: c.right, bottom: c.bottom };
  }
  var doc = popDoc(m);
  var v = viewport(doc);
  if (doc !== document && !(el && el.ownerDocument === doc)) {
    var pos = num(m.menuPos, m.menuHorizontal ? 2 : 0);
    var end = { top: v.top + v.height, left: v.left + v.width };
    if (pos == 2 || pos == 3) {
      var y = pos == 3 ? end.top : v.top;
      return { left: r.left + v.left, right: r.right + v.left, top: y, bottom: y, frame: pos };
    }
    var x = pos == 1 ? end.left : v.left;
    return { left: x, right: x, top: r.top + v.top, bottom: r.bottom + v.top, frame: pos };
  }
  return { left: r.left + v.left, right: r.right + v.left, top: r.top + v.top, bottom: r.bottom + v.top };
}

function isRev(m) { return m.rev == 1 || m.rev === true || m.rev === '1'; }

// Pixels kept free between a scrolling pop-up and the window's edge.
function scrollGap(m) { return Math.max(0, num(m.scrollHeight, 0)); }

function place(m, box, r, level, parentBox) {
  var doc = box.ownerDocument;
  var v = viewport(doc);
  var w = box.offsetWidth, h = box.offsetHeight;
  var x, y;
  var rev = isRev(m);
  var gap = box.lzScrolled ? scrollGap(m) : 0;
  if (level == 1) {
    if (r.frame !== undefined) {
      // In the content frame the bar's side fixes the direction.
      if (r.frame >= 2) {
        x = r.left + num(m.xOff, 0);
        y = r.frame == 3 ? r.top - h - num(m.yOff, 0) : r.bottom + num(m.yOff, 0);
      } else {
        x = r.frame == 1 ? r.left - w - num(m.xOff, 0) : r.right + num(m.xOff, 0);
        y = r.top + num(m.yOff, 0);
      }
    } else if (m.menuHorizontal) {
      x = r.left + num(m.xOff, 0);
      y = rev ? r.top - h - num(m.yOff, 0) : r.bottom + num(m.yOff, 0);
    } else {
      x = rev ? r.left - w - num(m.xOff, 0) : r.right + num(m.xOff, 0);
      y = r.top + num(m.yOff, 0);
    }
  } else {
    x = (rev || (m.v19 && num(m.menuPos, -1) == 1)) ? r.left - w - num(m.xSOff, 0) : r.right + num(m.xSOff, 0);
    y = r.top + num(m.ySOff, 0);
  }
  // Keep inside the window: turn to the other side when there is no room; a
  // sub-pop-up with room on neither side lies over its parent, indented by
  // the offset between levels.
  var right = v.left + v.width;
  if (level > 1 && parentBox && (x + w > right || x < v.left)) {
    var other = x < parentBox.left ? parentBox.right + num(m.xSOff, 0) : parentBox.left - w - num(m.xSOff, 0);
    x = (other >= v.left && other + w <= right) ? other : parentBox.left + lead(m.levelOffset);
  } else if (x + w > right) {
    if (!m.menuHorizontal && level == 1 && r.frame === undefined) x = r.left - w - num(m.xOff, 0);
    else x = right - w;
  }
  if (x < v.left && level == 1 && !m.menuHorizontal && r.frame === undefined) x = r.right + num(m.xOff, 0);
  if (x + w > right) x = right - w;
  if (x < v.left) x = v.left;
  var bottom = v.top + v.height - gap;
  if (y + h > bottom) {
    if (level == 1 && m.menuHorizontal && r.frame === undefined && r.top - h >= v.top + gap) y = r.top - h;
    else y = Math.max(v.top + gap, bottom - h);
  }
  if (y < v.top + gap) y = (level == 1 && m.menuHorizontal && r.frame === undefined && r.bottom + h <= bottom) ? r.bottom : v.top + gap;
  box.style.left = Math.round(x) + 'px';
  box.style.top = Math.round(y) + 'px';
}

// Long pop-ups get a fixed height and two scroll arrows. Below a horizontal
// bar only the room under the bar counts, so the pop-up never covers it.
function addScroll(m, box, r, level) {
  var doc = box.ownerDocument;
  var v = viewport(doc);
  var gap = scrollGap(m);
  var room = v.height - 2 * gap;
  if (level == 1 && m.menuHorizontal && r.frame === undefined) {
    var below = v.top + v.height - r.bottom - num(m.yOff, 0) - gap;
    if (below >= 60) room = below;
  }
  if (num(m.v55, 0) <= 0 || box.offsetHeight <= room) return;
  box.lzScrolled = true;
  var inner = doc.createElement('div');
  while (box.firstChild) inner.appendChild(box.firstChild);
  var view = doc.createElement('div');
  view.style.overflow = 'hidden';
  view.appendChild(inner);
  var arrows = [];
  for (var k = 0; k < 2; k++) {
    var a = doc.createElement('div');
    a.style.textAlign = 'center';
    a.style.cursor = 'pointer';
    var img = doc.createElement('img');
    img.src = (m.v21 || '.') + '/' + m.fnm + (k ? 'sdown.gif' : 'sup.gif');
    img.alt = '';
    a.appendChild(img);
    a.className = m.name + (k ? 'sdown' : 'sup');
    arrows.push(a);
  }
  box.appendChild(arrows[0]);
  box.appendChild(view);
  box.appendChild(arrows[1]);
  // A column of fixed height: the view takes what the arrows leave, also
  // once their images have loaded.
  box.style.display = 'flex';
  box.style.flexDirection = 'column';
  box.style.height = room + 'px';
  view.style.flex = '1 1 auto';
  view.style.minHeight = '0';
  arrows[0].style.flex = arrows[1].style.flex = 'none';
  var timer = null;
  function roll(dir) {
    return function () {
      clearInterval(timer);
      timer = setInterval(function () {
        view.scrollTop += dir * Math.max(1, num(m.scrollStep, 5));
      }, Math.max(10, num(m.v55, 50)));
    };
  }
  arrows[0].onmouseover = roll(-1);
  arrows[1].onmouseover = roll(1);
  arrows[0].onmouseout = arrows[1].onmouseout = function () { clearInterval(timer); };
}

// Fade or slide in, then settle at the configured opacity.
function reveal(m, box, level) {
  var target = num(m.v60, 0) > 0 ? num(m.v60, 0) / 100 : 1;
  var effects = !(m.transTLO == 1 && level > 1);
  var steps = Math.max(2, num(m.fadingSteps, 2));
  var fade = effects ? num(m.bShowDel, 0) : 0;
  var slide = effects ? num(m.scrDel, 0) : 0;
  box.style.visibility = 'visible';
  if (fade <= 0 && slide <= 0) { box.style.opacity = target < 1 ? String(target) : ''; return; }
  var i = 0;
  var full = box.offsetHeight;
  function step() {
    i++;
    var f = i / steps;
    if (fade > 0) box.style.opacity = String(target * f);
    if (slide > 0) box.style.clipPath = 'inset(0 0 ' + Math.round(full * (1 - f)) + 'px 0)';
    if (i < steps) box.lzFx = setTimeout(step, Math.max(fade, slide) / steps);
    else { box.style.clipPath = ''; box.style.opacity = target < 1 ? String(target) : ''; }
  }
  if (fade > 0) box.style.opacity = '0';
  step();
}

function shim(m, box) {
  if (!m.fixSB) return;
  var doc = box.ownerDocument;
  var f = doc.createElement('iframe');
  f.src = (m.v21 || '.') + '/lzpblank.htm';
  f.tabIndex = -1;
  var s = f.style;
  s.position = 'absolute';
  s.border = '0';
  s.left = box.style.left;
  s.top = box.style.top;
  s.width = box.offsetWidth + 'px';
  s.height = box.offsetHeight + 'px';
  s.zIndex = num(box.style.zIndex, 1000) - 1;
  doc.body.appendChild(f);
  box.lzShim = f;
}

// ---- pop-ups built ahead -------------------------------------------------
// A long pop-up takes longer to build and lay out than a frame lasts. So the
// pop-ups that can open next (each menu's top level, the sub-pop-ups of what
// is open, what just closed) are built in idle time, one per idle period, and
// laid out there; the hover only names, places and shows them. One whose
// items or menu settings changed since is built again at the hover.

function showPopup(box) {
  box.id = box.lzName + '_pop';
  box.style.zIndex = ++window.maxZ || 1000;
}

// What the build reads of the menu object, apart from the open state.
function menuKey(m, name) {
  var parts = [document[name + 'prop']];
  for (var k in m) {
    var v = m[k];
    if (/^(v17|v17Timeout|v29|v29Str|lzState)$/.test(k)) continue;
    if (v === null || typeof v != 'object' || Object.prototype.toString.call(v) == '[object Array]') parts.push(k, v);
  }
  for (var b = 4; b <= 6; b++) {
    var img = byId(m.name + 'menubg' + b);
    parts.push(img ? img.src + ' ' + img.naturalHeight : '');
  }
  return JSON.stringify(parts);
}

function sameItems(a, b) {
  if (!b || a.length !== b.length) return false;
  for (var i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
  return true;
}

function isOpen(st, name) {
  for (var i = 0; i < st.pops.length; i++) if (st.pops[i] && st.pops[i].name == name) return true;
  return false;
}

function schedule(m, name, level) {
  E.queue.push([m, name, level]);
  if (E.idle) return;
  var later = window.requestIdleCallback || function (f) { return setTimeout(f, 1); };
  E.idle = later(function drain() {
    E.idle = null;
    var job = E.queue.shift();
    try { if (job) prepare(job[0], job[1], job[2]); } catch (e) { }
    if (E.queue.length) E.idle = later(drain);
  });
}

function prepare(m, name, level) {
  var st = state(m);
  var data = window[name];
  if (!data || st.ready[name] || isOpen(st, name)) return;
  // A sub-pop-up is worth having only while its parent is open.
  if (level > 1 && !(st.pops[level - 2] && st.pops[level - 2].name == name.replace(/_\d+$/, ''))) return;
  var box = buildPopup(m, name, level, true);
  if (!box) return;
  box.offsetWidth;  // laid out now rather than at the hover
  st.ready[name] = { box: box, level: level, items: data.slice(), key: menuKey(m, name) };
}

function takeReady(m, name) {
  var st = state(m);
  var r = st.ready[name];
  if (!r) return null;
  delete st.ready[name];
  var box = r.box;
  if (box.parentNode && box.ownerDocument === popDoc(m) && sameItems(r.items, window[name]) && r.key == menuKey(m, name)) return box;
  if (box.parentNode) box.parentNode.removeChild(box);
  return null;
}

function dropReady(m, level) {
  var st = state(m);
  for (var name in st.ready) {
    var r = st.ready[name];
    if (r.level < level) continue;
    if (r.box.parentNode) r.box.parentNode.removeChild(r.box);
    delete st.ready[name];
  }
}

function prepareChildren(m, name, level) {
  var data = window[name];
  if (!data || level >= maxLevel(m)) return;
  for (var i = 0, j = 1; i + 4 < data.length; i += 5, j++) {
    if (num(data[i + 2], 0) == 1 && window[name + '_' + j]) schedule(m, name + '_' + j, level + 1);
  }
}

// ---- open and close ------------------------------------------------------

function openPopup(m, name, anchorEl, level, coords) {
  var st = state(m);
  var r = anchorRect(m, anchorEl, coords);
  if (!r) return null;
  var box = takeReady(m, name) || buildPopup(m, name, level, false);
  if (!box) return null;
  showPopup(box);
  var parent = level > 1 && st.pops[level - 2] ? st.pops[level - 2].box.getBoundingClientRect() : null;
  if (parent) {
    var pv = viewport(box.ownerDocument);
    parent = { left: parent.left + pv.left, right: parent.right + pv.left };
  }
  addScroll(m, box, r, level);
  place(m, box, r, level, parent);
  shim(m, box);
  reveal(m, box, level);
  st.pops[level - 1] = { name: name, box: box };
  if (level == 1) { m.v17 = box; f55('sndMnu3'); }
  prepareChildren(m, name, level);
  return box;
}

function removeBox(p) {
  if (!p || !p.box) return;
  clearTimeout(p.box.lzFx);
  if (p.box.lzShim && p.box.lzShim.parentNode) p.box.lzShim.parentNode.removeChild(p.box.lzShim);
  if (p.box.parentNode) p.box.parentNode.removeChild(p.box);
}

// Closes the pop-ups of a level and deeper (level 1 = all); each is built
// again ahead for its next opening.
function closeFrom(m, level) {
  var st = state(m);
  while (st.pops.length >= level) {
    var p = st.pops.pop();
    removeBox(p);
    if (p) schedule(m, p.name, st.pops.length + 1);
  }
  if (!st.pops.length) { m.v17 = null; dropReady(m, 2); }
  if (level <= 1 && m.v29Str) {
    var id = m.v29Str;
    setAnchor(m, '');
    chgBg(m, id, 0, 1);
  }
}

function cancelClose(m) {
  state(m);
  if (m.v17Timeout !== '') clearTimeout(m.v17Timeout);
  m.v17Timeout = '';
}

function scheduleClose(m) {
  var st = state(m);
  cancelClose(m);
  var d = num(m.closeDelay, 0);
  if (m.mout) d = d > 0 ? d : 300;
  else if (d <= 0) return;
  m.v17Timeout = setTimeout(function () { m.v17Timeout = ''; clearTimeout(st.delayTimer); closeFrom(m, 1); }, d);
}

function closeOthers(m) {
  for (var i = 1; i <= num(window.lastm, 0) + 1; i++) {
    var o = window['m' + i];
    if (o && o !== m && menuOf(o)) closeFrom(o, 1);
  }
}

// exM(menu, popup, anchorId, event) or exM(menu, popup, 'coords', 0, l, t, r, b)
window.exM = function (menu, popup, anchorId, ev, l, t, r, b) {
  try {
    var m = menuOf(menu);
    if (!m) return;
    var st = state(m);
    cancelClose(m);
    clearTimeout(st.delayTimer);
    var coords = anchorId == 'coords' ? [num(l, 0), num(t, 0), num(r, 0), num(b, 0)] : null;
    var anchorEl = coords ? null : byId(anchorId);
    var go = function () {
      var prev = m.v29Str;
      closeOthers(m);
      if (st.pops[0] && st.pops[0].name == popup && prev == anchorId) return;
      closeFrom(m, 1);
      if (popup == 'none' || !window[popup]) return;
      if (openPopup(m, popup, anchorEl, 1, coords) && !coords) {
        setAnchor(m, anchorId);
        chgBg(m, anchorId, 3);
      }
    };
    var mouse = ev && typeof ev == 'object' && /^mouse/.test(ev.type || '');
    if (mouse && num(m.itemOverDelay, 0) > 0 && popup != 'none') st.delayTimer = setTimeout(go, num(m.itemOverDelay, 0));
    else go();
  } catch (e) { }
};

// coM(menu, popup[, anchorId]): the pointer left the item that opened popup.
window.coM = function (menu, popup, anchorId) {
  try {
    var m = menuOf(menu);
    if (!m) return;
    clearTimeout(state(m).delayTimer);
    scheduleClose(m);
  } catch (e) { }
};

function swap(img, src) { if (img && src) img.src = src; }

function preload(id) { var p = byId(id); return p ? p.src : ''; }

// chgBg(menu, id, 3) highlights a top-level item, (menu, id, 0) restores it
// unless its pop-up is open, (menu, id, 0, 1) restores it at once.
window.chgBg = function (menu, id, s, now) {
  try {
    var m = menuOf(menu);
    if (!m) return;
    var st = state(m);
    var on = num(s, 0) == 3;
    if (!on && !now && m.v29Str == id && st.pops.length) return;
    var el = byId(id);
    if (!el) return;
    if (el.tagName == 'IMG' || m.v52) {
      var img = el.tagName == 'IMG' ? el : el.getElementsByTagName('img')[0];
      swap(img, preload((on ? 'pre1' : 'pre0') + id));
      var next = id.replace(/(\d+)$/, function (d) { return String(num(d, 0) + 1); });
      var left = byId('l' + id), right = byId('l' + next);
      var first = /tlm0$/.test(id);
      var last = !byId(next);
      swap(left, preload(m.name + (first ? (on ? '_bh' : '_b') : (on ? '_slh' : '_s'))));
      swap(right, preload(m.name + (last ? (on ? '_eh' : '_e') : (on ? '_srh' : '_s'))));
      return;
    }
    var link = byId(id + 'a');
    if (el.lzOrig === undefined) el.lzOrig = el.style.backgroundColor;
    if (link && link.lzOrig === undefined) link.lzOrig = link.style.color;
    if (on) {
      if (m.tlmHlBg) el.style.backgroundColor = m.tlmHlBg;
      if (link && m.tlmHlCol) link.style.color = m.tlmHlCol;
    } else {
      el.style.backgroundColor = el.lzOrig;
      if (link) link.style.color = link.lzOrig;
    }
  } catch (e) { }
};

// Plays a sound element's file.
function f55(id) {
  try {
    var e = byId(id);
    var src = e && (e.getAttribute('src') || e.src);
    if (!src || typeof Audio == 'undefined') return;
    var a = new Audio(src);
    var p = a.play();
    if (p && p.catch) p.catch(function () { });
  } catch (e) { }
}
window.f55 = f55;

// The item cell was pressed: follow its link unless the press was on the
// link itself (the link follows on its own).
window.f58 = function (linkId) {
  try {
    var a = byId(linkId);
    if (!a || !a.href || /^javascript:/i.test(a.getAttribute('href') || '')) return;
    var ev = window.event;
    if (ev && ev.target && a.contains(ev.target)) return;
    f55('sndMnu2');
    if (a.target) window.open(a.href, a.target);
    else window.location.href = a.href;
  } catch (e) { }
};

window.addLoadHandler = function (name) {
  if (E.loaded) { runHandler(name); return; }
  E.handlers.push(name);
};

function runHandler(name) {
  try {
    var f = typeof name == 'function' ? name : window[name];
    if (typeof f == 'function') f();
  } catch (e) {
    setTimeout(function () { throw e; }, 0);
  }
}

if (typeof window.navigate != 'function') {
  window.navigate = function (url) { window.location.href = url; };
}

// ---- after load: per-menu set-up -----------------------------------------

function menus() {
  var list = [];
  for (var i = 1; i <= num(window.lastm, 0); i++) {
    var m = menuOf(window['m' + i]);
    if (m) list.push(m);
  }
  return list;
}

function keepVisible(m) {
  var bar = byId('menubar_' + m.name);
  if (!bar || !num(m.bkv, 0)) return;
  var margin = num(m.bkv, 0) < 0 ? 0 : num(m.bkv, 0);
  var start = bar.getBoundingClientRect().top + window.pageYOffset;
  window.addEventListener('scroll', function () {
    var y = window.pageYOffset + margin;
    bar.style.top = Math.max(start, y) + 'px';
  });
}

// Marks the top-level item whose link, or a link in whose pop-ups, is the
// current page.
function synchronize(m) {
  if (!num(m.v62, 0)) return;
  var here;
  try {
    here = (num(m.v62, 0) == 2 && window.parent.frames[m.cntFrame]) ? window.parent.frames[m.cntFrame].location.href : window.location.href;
  } catch (e) { return; }
  function same(link) {
    if (!link) return false;
    var a = document.createElement('a');
    a.href = fixLink(m, linkText(link));
    return a.href == here;
  }
  function inPop(name) {
    var d = window[name];
    if (!d) return false;
    for (var i = 0; i + 4 < d.length; i += 5) {
      if (same(d[i + 1])) return true;
      if (num(d[i + 2], 0) == 1 && inPop(name + '_' + (i / 5 + 1))) return true;
    }
    return false;
  }
  var found = null;
  for (var i = 0, k = 0; ; i++) {
    var cell = byId(m.name + 'tlm' + i);
    if (!cell) break;
    var link = byId(m.name + 'tlm' + i + 'a');
    var isFolder = /exM\([^)]*mn\d+/.test(cell.getAttribute('onmouseover') || '') || /exM\([^)]*mn\d+/.test(cell.getAttribute('onclick') || '');
    if (isFolder) k++;
    if ((link && link.getAttribute('href') && same(link.getAttribute('href'))) || (isFolder && inPop(m.name + 'mn' + k))) {
      found = m.name + 'tlm' + i;
      break;
    }
  }
  var st = state(m);
  if (st.synced == found) return;
  // The mark stays through hovering: restoring goes back to it, so the
  // item's own colours are kept aside for when the page changes again.
  if (st.synced) {
    var old = byId(st.synced), oldLink = byId(st.synced + 'a');
    if (old) old.lzOrig = old.lzBase;
    if (oldLink) oldLink.lzOrig = oldLink.lzBase;
    chgBg(m, st.synced, 0, 1);
  }
  st.synced = found;
  if (!found) return;
  var c = byId(found), l = byId(found + 'a');
  chgBg(m, found, 3);
  c.lzBase = c.lzOrig;
  c.lzOrig = c.style.backgroundColor;
  if (l) { l.lzBase = l.lzOrig; l.lzOrig = l.style.color; }
}

// With the content frame as the current page, follow its navigations.
function followContent(m) {
  if (num(m.v62, 0) != 2) return;
  try {
    var fe = window.parent.document.getElementsByName(m.cntFrame)[0];
    if (fe) fe.addEventListener('load', function () { try { synchronize(m); } catch (e) { } });
  } catch (e) { }
}

function fixAllBarLinks() {
  var list = menus();
  for (var i = 0; i < list.length; i++) {
    try { fixBarLinks(list[i]); } catch (e) { }
  }
}

function setup() {
  if (E.loaded) return;
  fixAllBarLinks();
  var list = menus();
  for (var i = 0; i < list.length; i++) {
    try { keepVisible(list[i]); synchronize(list[i]); followContent(list[i]); } catch (e) { }
    for (var k = 1; window[list[i].name + 'mn' + k]; k++) schedule(list[i], list[i].name + 'mn' + k, 1);
  }
  E.loaded = true;
  window.docLoaded = true;
  document.addEventListener('mousedown', function (ev) {
    var all = menus();
    for (var j = 0; j < all.length; j++) {
      var st = state(all[j]);
      var inside = false;
      for (var p = 0; p < st.pops.length; p++) if (st.pops[p].box.contains(ev.target)) inside = true;
      if (!inside && !all[j].mout && num(all[j].closeDelay, 0) <= 0) closeFrom(all[j], 1);
    }
  });
  var h = E.handlers.splice(0);
  for (var k = 0; k < h.length; k++) runHandler(h[k]);
}

// The bar's links are right before anyone can click them.
if (document.readyState == 'loading') document.addEventListener('DOMContentLoaded', fixAllBarLinks);
if (document.readyState == 'complete') setTimeout(setup, 0);
else window.addEventListener('load', setup);
})();
}
