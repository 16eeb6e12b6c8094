// Tree menu engine: expands and collapses the folders of a tree menu written
// as a flat list of divs, highlights entries, follows the current page and
// remembers open folders. Settings come from globals the page defines first.
// Loading this file twice is harmless: the second copy finds the first.
(function () {
  var w = window;
  if (w.qbTreeEngine) return;
  var T = w.qbTreeEngine = { open: {}, ready: false, syncHref: null };

  function num(v, d) { v = parseInt(v, 10); return isNaN(v) ? d : v; }
  function setting(name, d) { return typeof w[name] == "undefined" ? d : w[name]; }

  // The level of a tree element from its class, or -1 for anything else.
  function levelOf(el) {
    var c = el && el.className, m;
    if (typeof c != "string") return -1;
    if (c == "QBR") return 0;
    if ((m = /^QBC(\d+)$/.exec(c))) return num(m[1], 0) + 1;
    if ((m = /^QBP(\d+)$/.exec(c))) return num(m[1], 0);
    return -1;
  }
  function isFolder(el) { return /^QBP\d+$/.test(el.className); }

  function treeElements() {
    var all = document.getElementsByTagName("div"), out = [], i;
    for (i = 0; i < all.length; i++) if (levelOf(all[i]) >= 0) out.push(all[i]);
    return out;
  }

  // A folder starts open when its level is above the hiding level.
  function openByDefault(el) { return levelOf(el) < num(setting("n04", 0), 0); }
  function isOpen(el) {
    var v = T.open[el.id];
    return typeof v == "undefined" ? openByDefault(el) : v;
  }

  function setImage(el, open) {
    var img = document.getElementById("M" + el.id);
    var src = open ? setting("imf1", "") : setting("imf0", "");
    if (img && src && img.getAttribute("src") != src) img.src = src;
  }

  // Shows every element whose folders above it are all open; level-0
  // entries are never hidden.
  function refresh() {
    var els = treeElements(), openAt = [], i, el, lv, shown, k;
    for (i = 0; i < els.length; i++) {
      el = els[i];
      lv = levelOf(el);
      shown = true;
      for (k = 0; k < lv; k++) if (!openAt[k]) { shown = false; break; }
      if (lv > 0) el.style.display = shown ? "block" : "none";
      if (isFolder(el)) {
        openAt[lv] = isOpen(el);
        setImage(el, openAt[lv]);
      }
      openAt.length = isFolder(el) ? lv + 1 : lv;
    }
  }

  //#ifdef TREE_COOKIES
  function cookieName() { return "QBTree" + String(setting("dynPref", "")).replace(/[^A-Za-z0-9_]/g, "_"); }
  function saveOpen() {
    var days = num(setting("nDays", 0), 0), ids = [], id, d;
    if (days <= 0) return;
    for (id in T.open) if (T.open.hasOwnProperty(id) && T.open[id]) ids.push(id);
    d = new Date();
    d.setTime(d.getTime() + days * 86400000);
    document.cookie = cookieName() + "=" + (ids.length ? ids.join(".") : "-") +
      "; expires=" + d.toUTCString() + "; path=/";
  }
  // With a stored list every folder not in it is closed, so closing a
  // folder that starts open is remembered too.
  function loadOpen() {
    if (num(setting("nDays", 0), 0) <= 0) return;
    var parts = document.cookie.split(/;\s*/), i, v, els, j, ids = {};
    for (i = 0; i < parts.length; i++) {
      if (parts[i].indexOf(cookieName() + "=") != 0) continue;
      v = parts[i].substring(cookieName().length + 1).split(".");
      for (j = 0; j < v.length; j++) ids[v[j]] = true;
      els = treeElements();
      for (j = 0; j < els.length; j++) if (isFolder(els[j])) T.open[els[j].id] = !!ids[els[j].id];
    }
  }
  T.save = saveOpen;
  T.load = loadOpen;
  //#endif

  function remember() { if (T.save) T.save(); }

  // The folder elements above el, nearest first.
  function ancestors(el) {
    var out = [], lv = levelOf(el), p = el.previousElementSibling, pl;
    while (p && lv > 0) {
      pl = levelOf(p);
      if (pl >= 0 && pl < lv && isFolder(p)) { out.push(p); lv = pl; }
      p = p.previousElementSibling;
    }
    return out;
  }

  function setOpen(folder, open) {
    T.open[folder.id] = open;
    //#ifdef TREE_SINGLE_FOLDER
    if (open && setting("singleFolder", false)) {
      // close the other folders under the same parent
      var lv = levelOf(folder), els = treeElements(), mine = ancestors(folder)[0] || null, i;
      for (i = 0; i < els.length; i++)
        if (els[i] != folder && isFolder(els[i]) && levelOf(els[i]) == lv &&
            (ancestors(els[i])[0] || null) == mine)
          T.open[els[i].id] = false;
    }
    //#endif
  }

  // Toggles folder n at level L (called from the folder's markup).
  w.p06 = function (e, level, n) {
    var f = document.getElementById("I" + level + "QBE" + n + "QBP");
    if (!f) return false;
    setOpen(f, !isOpen(f));
    refresh();
    remember();
    return false;
  };

  function paint(el, bg, colour) {
    var links = el.getElementsByTagName("a"), i;
    el.style.backgroundColor = bg;
    el.style.color = colour;
    for (i = 0; i < links.length; i++) links[i].style.color = colour;
  }

  // itemHL(el, bg[, colour]) highlights; itemHL(el) restores.
  w.itemHL = function (el, bg, colour) {
    if (!el || !el.style) return;
    if (arguments.length > 1) {
      if (!el.qbSaved) el.qbSaved = [el.style.backgroundColor, el.style.color];
      paint(el, bg || el.qbSaved[0], colour || el.qbSaved[1]);
      var st = el.getAttribute && el.getAttribute("st");
      if (st) w.status = st;
    } else if (el.qbSaved) {
      paint(el, el.qbSaved[0], el.qbSaved[1]);
      el.qbSaved = null;
      if (el.getAttribute && el.getAttribute("st")) w.status = "";
    }
  };

  // Plays one of the page's sounds (sndMnu1..3); a browser that refuses to
  // play without a user gesture is left alone.
  w.f55 = function (id) {
    //#ifdef PLAY_SOUNDS
    var el = document.getElementById(id), a, p;
    if (!el) return;
    try {
      if (typeof el.play == "function") a = el;
      else {
        if (!el.qbAudio && el.getAttribute("src")) el.qbAudio = new Audio(el.getAttribute("src"));
        a = el.qbAudio;
      }
      if (!a) return;
      a.currentTime = 0;
      p = a.play();
      if (p && p["catch"]) p["catch"](function () {});
    } catch (x) {}
    //#endif
  };

  // Opens the folders above the entry whose link is the given location and
  // marks that entry with the synchronisation colours.
  w.synchronize = function (loc) {
    //#ifdef TREE_SYNCHRONIZATION
    var href, links, i, hit = null, bare, el, up, j;
    try { href = String(loc && loc.href ? loc.href : loc); } catch (x) { return; }
    if (!href || href == T.syncHref) return;
    bare = href.replace(/#.*$/, "");
    links = document.getElementsByTagName("a");
    for (i = 0; i < links.length && !hit; i++)
      if (/A$/.test(links[i].id) && links[i].href == href) hit = links[i];
    for (i = 0; i < links.length && !hit; i++)
      if (/A$/.test(links[i].id) && links[i].href.replace(/#.*$/, "") == bare) hit = links[i];
    if (!hit) return;
    el = document.getElementById(hit.id.substring(0, hit.id.length - 1));
    if (!el) return;
    T.syncHref = href;
    up = ancestors(el);
    for (j = up.length - 1; j >= 0; j--) setOpen(up[j], true);
    refresh();
    remember();
    var old = w.syncEl;
    if (old && old != el && old.qbSync) {
      paint(old, old.qbSync[0], old.qbSync[1]);
      old.qbSync = null;
    }
    if (!el.qbSync) el.qbSync = [el.style.backgroundColor, el.style.color];
    paint(el, setting("syncBgColor", "") || el.qbSync[0], setting("syncTxColor", "") || el.qbSync[1]);
    w.syncEl = el;
    //#endif
  };

  //#ifdef MENU_KEEP_VISIBLE
  // Keeps the tree's wrapper at its top margin while the page scrolls.
  function keepVisible() {
    var all = document.getElementsByTagName("div"), i, el, top;
    for (i = 0; i < all.length; i++) {
      el = all[i];
      if (el.id.indexOf("menubar_") != 0 || !/absolute/.test(el.style.position)) continue;
      if (typeof el.qbTop == "undefined") el.qbTop = Math.max(0, num(el.style.top, 0));
      top = w.pageYOffset || document.documentElement.scrollTop || 0;
      el.style.top = (top + el.qbTop) + "px";
    }
  }
  T.keepVisible = keepVisible;
  //#endif

  function init() {
    if (T.ready) return;
    T.ready = true;
    if (T.load) T.load();
    refresh();
    var els = treeElements(), i;
    if (document.n05)
      for (i = 0; i < els.length; i++) if (isFolder(els[i])) els[i].style.cursor = "pointer";
    if (T.keepVisible) {
      w.addEventListener("scroll", T.keepVisible, false);
      T.keepVisible();
    }
  }

  if (!w.addLoadHandler) {
    // Runs window[name]() once the page has loaded (at once when it has).
    w.addLoadHandler = function (name) {
      function run() { if (typeof w[name] == "function") w[name](); }
      if (document.readyState == "complete") setTimeout(run, 0);
      else w.addEventListener("load", run, false);
    };
  }
  if (!w.navigate) {
    w.navigate = function (url) { w.location.href = url; };
  }

  // The tree's markup follows this script, so set-up waits for the parsed
  // page; the page's synchronisation starts after the load.
  if (document.readyState == "loading") document.addEventListener("DOMContentLoaded", init, false);
  else init();
  function afterLoad() {
    init();
    if (typeof w.doAutoSync == "function") w.doAutoSync();
  }
  if (document.readyState == "complete") setTimeout(afterLoad, 0);
  else w.addEventListener("load", afterLoad, false);
})();
