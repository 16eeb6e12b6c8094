@@< config_horizontal.out

m1.attr = new Array ("x-small",false,false,"black","white","blue","Arial","white","black","#dddddd");

m1mn1 = new Array
(
"Lamps","lamps.htm",1,"",""
)

m1mn1_1 = new Array
(
"Desk","desk.htm",0,"",""
)


absPath="";
if (m1.v19 && !m1.v20)
{
	if (window.location.href.lastIndexOf("\\")>window.location.href.lastIndexOf("/")) {sepCh = "\\";} else {sepCh = "/";}
	absPath = window.location.href.substring(0,window.location.href.lastIndexOf(sepCh)+1);
}
m1.v02=m1.v23;
document.write("<style type='text/css'>\n.m1CL0,.m1CL0:link{text-decoration:none;width:100%;color:black; }\n.m1CL0:visited{color:black}\n.m1mit{padding-left:5px;padding-right:5px;color:black; }\n"+"</"+"style>");
document.write("<"+"script type='text/javascript' src='scripts/menu_dom.js'></"+"script>");
