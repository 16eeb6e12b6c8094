@@< gen_page_head.frag

<script type="text/javascript">
<!--
var ver='4.0.3';
var n03=0;
var dynPref='index';
var n04 = 0 ;
document.n05 = 0;
var imf = "." ;
var imf0 = imf+"/indexi0.gif";
var imf1 = imf+"/indexi1.gif";
var imf2 = imf+"/indexi2.gif";
var imf3 = imf+"/indexi3.gif";
var syncEl = null;
var singleFolder = false;
var autoSync = 0;
var syncBgColor='#ffcc00';
var syncTxColor='red';
function doAutoSync(){if(autoSync==2)setTimeout("doAutoSync()",2000);if(autoSync)synchronize(parent.frames['main'].location);}
var n02 = false ;
var nDays = 0 ;
document.write("<"+"script language='JavaScript1.2' src='./tree_dom.js'><"+"/"+"script>");
document.write("<"+"style type='text/css'>");
document.write (".QBLR,.QBR {color:black; font-family:Arial; font-size:12px; }");
document.write (".QBLP0,.QBLR {text-decoration:none}");document.write (".QBP0,.QBLP0 {color:black; font-family:Arial; font-size:12px; }");
document.write (".tbl {width:'100%'}");
document.write (".QBP0{padding:4px;background-color:#eeeeee;text-align:left;}");
document.write (".QBR{padding:4px;background-color:#eeeeee;text-align:left;;}");
document.write("</"+"style>");

//-->
</script>
<table id="m1mainQBMenu2" cellspacing="0" cellpadding="0"  style=";width:">
<tr><td><div id="QBR" onmouseover="itemHL(this,'#ffcc00','red')" onmouseout="itemHL(this)"  class="QBR">
<a class="QBLR" id="QBRA" href="home.htm" target="main">Home</a>
</div>

</td></tr>
</table></body>
</html>
