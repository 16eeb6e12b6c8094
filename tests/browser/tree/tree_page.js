// Builds tree menu pages in the form the generator writes them: the settings
// block with its CSS, then the flat list of entry divs inside the bar table.
"use strict";

// Home, Products (Widgets, Gadgets, Sub (Deep)), About (Team), Contact;
// the element counter runs as the writer runs it, starting at 5.
const TREE_HTML = `
<table id="m1mainQBMenu1" cellspacing="0" cellpadding="0"><tr><td>
<div id="QBR" onmouseover="itemHL(this,'#ffcc00','#0000ff')" onmouseout="itemHL(this)" st="Go home" class="QBR">
<a class="QBLR" id="QBRA" href="home.htm" >Home</a>
</div>

<div id="I0QBE6QBP" onmouseover="itemHL(this,'#ffcc00','#0000ff')" onmouseout="itemHL(this)" CLICK0_6 class="QBP0">
	IMG0_6 <a class="QBLP0" id="I0QBE6QBPA" href="products.htm" >Products</a>
</div>

<div id="I0QBE6QBC" class="QBC0">
<a class="QBLC0" id="I0QBE6QBCA" href="widgets.htm" >Widgets</a>
</div>

<div id="I0QBE8QBC" class="QBC0">
<a class="QBLC0" id="I0QBE8QBCA" href="gadgets.htm" >Gadgets</a>
</div>

<div id="I1QBE9QBP" CLICK1_9 class="QBP1">
	IMG1_9 Sub
</div>

<div id="I1QBE9QBC" class="QBC1">
<a class="QBLC1" id="I1QBE9QBCA" href="deep.htm" >Deep</a>
</div>

<div id="I0QBE11QBP" CLICK0_11 class="QBP0">
	IMG0_11 About
</div>

<div id="I0QBE11QBC" class="QBC0">
<a class="QBLC0" id="I0QBE11QBCA" href="team.htm" >Team</a>
</div>

<div id="QBR13" class="QBR">
<a class="QBLR" id="QBR13A" href="contact.htm" >Contact</a>
</div>

</td></tr></table>
`;

// opts: hideLevel (1780), remember, singleFolder, autoSync, clickName (1668),
// keepVisible, sound, script (file name of the engine)
function treePage(opts) {
  const o = Object.assign({ hideLevel: 1, remember: false, singleFolder: false, autoSync: 0,
    clickName: false, keepVisible: false, script: "tree_dom.js" }, opts);
  const hidden = (L) => !o.remember && L >= o.hideLevel;
  const disp = (L) => (hidden(L) ? "display:none" : "");
  let css = "";
  const rule = (r) => { css += `document.write ("${r}");\n`; };
  ["R", "C0", "C1"].forEach((c, L) => {
    rule(`.QBL${c},.QB${c} {font-family:sans-serif;font-size:13px}`);
    rule(`.QBP${L},.QBLP${L} {font-family:sans-serif;font-size:13px;font-weight:bold}`);
  });
  ["R", "C0", "C1"].forEach((c, L) => {
    const pad = L ? `padding-left:${3 + 20 * L}px;` : "";
    rule(`.QBP${L}{padding:3px;text-align:left;${pad}${disp(L)}}`);
    rule(`.QB${c}{padding:3px;text-align:left;${pad};${disp(L)}}`);
  });
  // with frames the tree follows the content frame
  const loc = o.autoSync == 2 ? "parent.frames['content'].location" : "document.location";
  let html = `<html><head><title>tree</title></head><body>
<script type="text/javascript">
<!--
var ver='4.0.3';
var n03=0;
var dynPref='page';
var n04 = ${o.hideLevel - 1} ;
document.n05 = ${o.clickName ? 1 : 0};
var imf = "img" ;
var imf0 = imf+"/pagei0.gif";
var imf1 = imf+"/pagei1.gif";
var imf2 = imf+"/pagei2.gif";
var imf3 = imf+"/pagei3.gif";
var syncEl = null;
var singleFolder = ${o.singleFolder ? "true" : "false"};
var autoSync = ${o.autoSync};
var syncBgColor='#00ff00';
var syncTxColor='#ff0000';
function doAutoSync(){if(autoSync==2)setTimeout("doAutoSync()",2000);if(autoSync)synchronize(${loc});}
var n02 = false ;
var nDays = ${o.remember ? 30 : 0} ;
document.write("<"+"script language='JavaScript1.2' src='js/${o.script}'><"+"/"+"script>");
document.write("<"+"style type='text/css'>");
${css}document.write("</"+"style>");

//-->
</script>
`;
  let tree = TREE_HTML;
  for (const [L, n] of [[0, 6], [1, 9], [0, 11]]) {
    const open = L < o.hideLevel - 1 ? 1 : 0;
    const call = `p06(null,${L},${n})${o.sound ? ";f55('sndMnu3')" : ""}`;
    const img = `<img id="MI${L}QBE${n}QBP" src="img/pagei${open}.gif" class="im" style="border-style:none;vertical-align:bottom" />`;
    tree = tree.replace(`CLICK${L}_${n}`, o.clickName ? `onclick="${call}"` : "");
    tree = tree.replace(`IMG${L}_${n}`, o.clickName ? img
      : `<a href="javascript:void(0);" onclick="${call};return false">\n\t${img}</a>`);
  }
  if (o.keepVisible) tree = `<div style="position:absolute;top:10px" id="menubar_m1">\n${tree}</div>\n`;
  html += tree;
  if (o.sound) html += "<embed src='img/click.wav' autostart='false' hidden='true' id='sndMnu3' enablejavascript='true' />\n";
  if (o.keepVisible) html += '<div style="height:3000px"></div>\n';
  return html + "</body></html>\n";
}

module.exports = { treePage };
