// Item-adding calls for menus built while the page loads. Items land in the
// same arrays a static menu writes, so the menu engine reads both alike; the
// top-level bar is drawn into div#menubar_<menu> from the menu's templates.
// Pasted into the page's inline script: no directives, no HTML comment marks.
if (!window.qbDyn) window.qbDyn = (function () {
  var w = window, menus = {};

  function state(menu) {
    var name = menu || "m1";
    if (!menus[name]) menus[name] = { folders: 0, drawn: false, timer: null };
    return name;
  }

  function attr(attrs, key) {
    var m = new RegExp(";" + key + ":([^;]*)").exec(attrs || "");
    return m ? m[1] : "";
  }

  function esc(s) {
    return String(s).replace(/&/g, "&amp;").replace(/"/g, "&quot;").replace(/'/g, "&#39;").replace(/</g, "&lt;");
  }

  // The left icon of an attribute string ("(imgdir)/file" or a path).
  function icon(menu, attrs) {
    var a = String(attrs || ""), end = a.indexOf(";"), src = end < 0 ? a : a.substring(0, end), m = w[menu];
    if (!src) return "";
    if (src.indexOf("(imgdir)") == 0) src = (m && m.v21 ? m.v21 : ".") + src.substring(8);
    return "<img src=\"" + esc(src) + "\" border=\"0\" style=\"vertical-align:middle\" alt=\"\" />";
  }

  // A link written with the path root ("<root>/...") leads from the folder
  // above the menu's images, which only the page knows.
  function rooted(menu, link) {
    var m = w[menu];
    link = String(link || "");
    if (m && m.v56 && m.v57 !== undefined && link.indexOf(m.v56) == 0) link = m.v57 + link.substring(String(m.v56).length);
    return link;
  }

  function fill(t, menu, i, k, item) {
    var m = w[menu], attrs = item[4] || "", status = attr(attrs, "s"), frame = item[3] || (m && m.v19 ? m.cntFrame || "" : "");
    // The bar's own background stands behind every cell, and an item's own
    // colour replaces it, as on the static bar.
    var bg = m && m.tlmOrigBg ? attr(attrs, "b") || m.tlmOrigBg : "";
    // The item's link already carries the root where it needs one.
    if (m && m.v56) t = String(t).split(m.v56 + "/(menuurl)").join("(menuurl)");
    var v = {
      "(menuind)": String(i), "(foldind)": String(k),
      "(menuurl)": item[1] ? esc(rooted(menu, item[1])) : "javascript:void(0);",
      "(menutxt)": item[0], "(trgframe)": esc(frame), "(icon)": icon(menu, attrs),
      "(bgcol)": esc(bg), "(textcol)": esc(attr(attrs, "c")),
      "(status)": status ? "onmouseover=\"window.status='" + esc(status.replace(/\\/g, "\\\\").replace(/'/g, "\\'")) +
        "';return true\" onmouseout=\"window.status='';return true\"" : "",
      "(popw)": esc(attr(attrs, "w")), "(popbg)": esc(attr(attrs, "p")), "(fontst)": ""
    };
    return String(t).replace(/\((menuind|foldind|menuurl|menutxt|trgframe|icon|bgcol|textcol|status|popw|popbg|fontst)\)/g,
      function (x) { return v[x]; });
  }

  // What the templates cannot say, done on the drawn cell as the static bar
  // writes it: the text style of the item, no target without a frame, and an
  // item without a link is plain text that neither highlights (unless the
  // menu highlights such items) nor follows anything.
  function finish(menu, i, item) {
    var m = w[menu], id = menu + "tlm" + i, cell = document.getElementById(id), a = document.getElementById(id + "a");
    if (!cell) return;
    var attrs = item[4] || "", bold = /;h:bold/.test(attrs), italic = /;i:italic/.test(attrs);
    var plain = item[2] != 1 && !item[1], holder = a;
    if (a && a.tagName == "A" && !a.getAttribute("target")) a.removeAttribute("target");
    if (plain && a && a.tagName == "A") {
      holder = a.parentNode;
      while (a.firstChild) holder.insertBefore(a.firstChild, a);
      holder.removeChild(a);
      if (holder != cell) holder.id = id + "a";
      cell.removeAttribute("onmousedown");
      if (!(m && m.bHlNL)) {
        cell.setAttribute("onmouseover", (cell.getAttribute("onmouseover") || "").replace(/chgBg\([^)]*\);?/, ""));
        cell.setAttribute("onmouseout", (cell.getAttribute("onmouseout") || "").replace(/chgBg\([^)]*\);?/, ""));
      }
    }
    var styled = plain ? [cell, holder] : [a];
    for (var j = 0; j < styled.length; j++) {
      if (!styled[j] || !styled[j].style) continue;
      if (bold) styled[j].style.fontWeight = "bold";
      if (italic) styled[j].style.fontStyle = "italic";
    }
  }

  // Draws the whole top-level bar; done once the page is parsed and again
  // (batched) whenever top-level entries arrive later.
  function draw(menu) {
    var st = menus[menu], bar = document.getElementById("menubar_" + menu), items = w[menu + "mn"];
    st.timer = null;
    if (!bar || !items) return;
    var html = w[menu + "tbl1"] || "", i, k = 0, it, n = items.length - items.length % 5;
    for (i = 0; i * 5 < n; i++) {
      it = items.slice(i * 5, i * 5 + 5);
      // Separators stand between items, as on the static bar.
      if (i > 0) html += w[menu + "templSep"] || "";
      if (it[2] == 1) k++;
      html += fill((it[2] == 1 ? w[menu + "templFold"] : w[menu + "templFile"]) || "", menu, i, it[2] == 1 ? k : 0, it);
    }
    bar.innerHTML = html + (w[menu + "tbl2"] || "");
    for (i = 0; i * 5 < n; i++) finish(menu, i, items.slice(i * 5, i * 5 + 5));
    st.drawn = true;
  }

  function changed(menu) {
    var st = menus[menu];
    if (document.readyState == "loading") {
      if (!st.waiting) {
        st.waiting = true;
        document.addEventListener("DOMContentLoaded", function () { draw(menu); }, false);
      }
    } else if (!st.timer) st.timer = setTimeout(function () { draw(menu); }, 0);
  }

  // The top-level list exists only when the top level is built here (an
  // image bar keeps its own).
  function topList(menu) {
    if (!w[menu + "mn"]) w[menu + "mn"] = new Array();
    return w[menu + "mn"];
  }

  function add(list, text, link, frame, kind, attrs) {
    list.push(text == null ? "" : String(text), link == null ? "" : String(link), kind,
      frame == null ? "" : String(frame), attrs == null ? "" : String(attrs));
  }

  // Pop-up width and background of a folder travel in its prop line.
  function props(handle, attrs) {
    var p = "", width = attr(attrs, "w"), bg = attr(attrs, "p");
    if (width) p += ";w:" + width;
    if (bg) p += ";p:" + bg;
    if (p) document[handle + "prop"] = p;
  }

  return {
    top: function (text, link, frame, attrs, menu) {
      menu = state(menu);
      var handle = menu + "mn" + (++menus[menu].folders);
      add(topList(menu), text, link, frame, 1, attrs);
      w[handle] = new Array();
      props(handle, attrs);
      changed(menu);
      return handle;
    },
    sub: function (text, link, frame, parent, attrs, menu) {
      menu = state(menu);
      var list = w[parent];
      if (!list) return null;
      var handle = parent + "_" + (list.length / 5 + 1);
      add(list, text, link, frame, 1, attrs);
      w[handle] = new Array();
      props(handle, attrs);
      return handle;
    },
    item: function (text, link, frame, parent, attrs, menu) {
      menu = state(menu);
      if (parent == null || parent === "") {
        add(topList(menu), text, link, frame, 0, attrs);
        changed(menu);
      } else if (w[parent]) add(w[parent], text, link, frame, 0, attrs);
    },
    get: function (k, menu) {
      menu = state(menu);
      var handle = menu + "mn" + k;
      if (!w[handle]) w[handle] = new Array();
      if (menus[menu].folders < k) menus[menu].folders = k;
      return handle;
    }
  };
})();

function addTopLevelMenu(text, link, frame, attrs, menu) { return qbDyn.top(text, link, frame, attrs, menu); }
function addSubMenu(text, link, frame, parent, attrs, menu) { return qbDyn.sub(text, link, frame, parent, attrs, menu); }
function addMenuItem(text, link, frame, parent, attrs, menu) { qbDyn.item(text, link, frame, parent, attrs, menu); }
function getTopLevelMenu(k, menu) { return qbDyn.get(k, menu); }
