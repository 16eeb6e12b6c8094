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
<a class="QBLR" id="QBRA" href="home.htm" >Home</a>
</div>

</td></tr>
</table>