<script type="text/javascript">
<!--
<cfscript>

// Server-side item adding: each call writes the matching client-side call as
// JavaScript into the page's script block and returns the name of the
// JavaScript variable that holds the new folder's handle.
if (not isDefined("request.ssDynCount")) request.ssDynCount = 0;

function SSJsText(value) {
    var s = value;
    s = replace(s, "\", "\\", "all");
    s = replace(s, """", "\""", "all");
    s = replace(s, chr(13), "\r", "all");
    s = replace(s, chr(10), "\n", "all");
    // a "<" or ">" is written escaped so no text can end the script block
    s = replace(s, "<", "\x3C", "all");
    s = replace(s, ">", "\x3E", "all");
    return """" & s & """";
}

function SSJsParent(parent) {
    if (len(parent) eq 0) return "null";
    return parent;
}

function SSNewHandle() {
    request.ssDynCount = request.ssDynCount + 1;
    return "ssh" & request.ssDynCount;
}

function SSAddTopLevelMenu(text, link, frame, attrs, menu) {
    var h = SSNewHandle();
    writeOutput("var " & h & "=addTopLevelMenu(" & SSJsText(text) & "," & SSJsText(link) & ","
        & SSJsText(frame) & "," & SSJsText(attrs) & "," & SSJsText(menu) & ");" & chr(10));
    return h;
}

function SSAddSubMenu(text, link, frame, parent, attrs, menu) {
    var h = SSNewHandle();
    writeOutput("var " & h & "=addSubMenu(" & SSJsText(text) & "," & SSJsText(link) & ","
        & SSJsText(frame) & "," & SSJsParent(parent) & "," & SSJsText(attrs) & "," & SSJsText(menu) & ");" & chr(10));
    return h;
}

function SSAddMenuItem(text, link, frame, parent, attrs, menu) {
    writeOutput("addMenuItem(" & SSJsText(text) & "," & SSJsText(link) & "," & SSJsText(frame) & ","
        & SSJsParent(parent) & "," & SSJsText(attrs) & "," & SSJsText(menu) & ");" & chr(10));
    return "";
}

function SSGetTopLevelMenu(k, menu) {
    var h = SSNewHandle();
    writeOutput("var " & h & "=getTopLevelMenu(" & int(k) & "," & SSJsText(menu) & ");" & chr(10));
    return h;
}

// -----------------------------
// Add items to the sitemap here
// -----------------------------

SSAddMenuItem ("Home","home.htm","","","","m1");
e_1=SSAddTopLevelMenu("Products","","","","m1");
e_2=SSAddTopLevelMenu("About","","","","m1");
e_1_1=SSAddSubMenu("Widgets","","",e_1,"","m1");
SSAddMenuItem ("Small","small.htm","",e_1_1,"","m1");
SSAddMenuItem ("Large","large.htm","",e_1_1,"","m1");
SSAddMenuItem ("Gadgets","gadgets.htm","",e_1,"","m1");
SSAddMenuItem ("-","","",e_1,"","m1");
SSAddMenuItem ("Tools","tools.htm","",e_1,"","m1");
SSAddMenuItem ("Team","team.htm","",e_2,"","m1");
SSAddMenuItem ("Contact","contact.htm","",e_2,"","m1");
</cfscript>

//-->
</script>

<script type="text/javascript">
<!--
<cfscript>

m2e_1=SSAddTopLevelMenu("Other","","","","m2");
SSAddMenuItem ("Plain","home.htm","","","","m2");
SSAddMenuItem ("In m2","home.htm","",m2e_1,"","m2");
SSAddMenuItem ("Second","team.htm","",m2e_1,"","m2");
</cfscript>

//-->
</script>

