<script type="text/javascript">
<!--
<%

' Server-side item adding: each call writes the matching client-side call as
' JavaScript into the page's script block and returns the name of the
' JavaScript variable that holds the new folder's handle.
' No Dim at script level, so a second paste on one page does not redefine
' a variable; the counter lives in a global made on first use.
If IsEmpty(ssDynCount) Then ssDynCount = 0

Function SSJsText(value)
  Dim s
  If IsNull(value) Then
    SSJsText = "null"
    Exit Function
  End If
  s = CStr(value)
  s = Replace(s, "\", "\\")
  s = Replace(s, """", "\""")
  s = Replace(s, vbCr, "\r")
  s = Replace(s, vbLf, "\n")
  ' a "<" or ">" is written escaped so no text can end the script block
  s = Replace(s, "<", "\x3C")
  s = Replace(s, ">", "\x3E")
  SSJsText = """" & s & """"
End Function

Function SSJsParent(parent)
  If IsNull(parent) Then
    SSJsParent = "null"
  ElseIf CStr(parent) = "" Then
    SSJsParent = "null"
  Else
    SSJsParent = CStr(parent)
  End If
End Function

Function SSNewHandle()
  ssDynCount = ssDynCount + 1
  SSNewHandle = "ssh" & ssDynCount
End Function

Function SSAddTopLevelMenu(text, link, frame, attrs, menu)
  Dim h
  h = SSNewHandle()
  Response.Write "var " & h & "=addTopLevelMenu(" & SSJsText(text) & "," & SSJsText(link) & "," & _
    SSJsText(frame) & "," & SSJsText(attrs) & "," & SSJsText(menu) & ");" & vbLf
  SSAddTopLevelMenu = h
End Function

Function SSAddSubMenu(text, link, frame, parent, attrs, menu)
  Dim h
  h = SSNewHandle()
  Response.Write "var " & h & "=addSubMenu(" & SSJsText(text) & "," & SSJsText(link) & "," & _
    SSJsText(frame) & "," & SSJsParent(parent) & "," & SSJsText(attrs) & "," & SSJsText(menu) & ");" & vbLf
  SSAddSubMenu = h
End Function

Sub SSAddMenuItem(text, link, frame, parent, attrs, menu)
  Response.Write "addMenuItem(" & SSJsText(text) & "," & SSJsText(link) & "," & SSJsText(frame) & "," & _
    SSJsParent(parent) & "," & SSJsText(attrs) & "," & SSJsText(menu) & ");" & vbLf
End Sub

Function SSGetTopLevelMenu(k, menu)
  Dim h
  h = SSNewHandle()
  Response.Write "var " & h & "=getTopLevelMenu(" & CLng(k) & "," & SSJsText(menu) & ");" & vbLf
  SSGetTopLevelMenu = h
End Function

' --------------------------
' Add items to the menu here
' --------------------------

SSAddMenuItem "Home","home.htm","",null,"","m1" 
Dim e_1
e_1=SSAddTopLevelMenu("Products","","","","m1")
Dim e_2
e_2=SSAddTopLevelMenu("About","","","","m1")
Dim e_1_1
e_1_1=SSAddSubMenu("Widgets","","",e_1,"","m1")
SSAddMenuItem "Small","small.htm","",e_1_1,"","m1" 
SSAddMenuItem "Large","large.htm","",e_1_1,"","m1" 
SSAddMenuItem "Gadgets","gadgets.htm","",e_1,"","m1" 
SSAddMenuItem "-","","",e_1,"","m1" 
SSAddMenuItem "Tools","tools.htm","",e_1,"","m1" 
SSAddMenuItem "Team","team.htm","",e_2,"","m1" 
SSAddMenuItem "Contact","contact.htm","",e_2,"","m1" 
%>

//-->
</script>

<script type="text/javascript">
<!--
<%

Dim m2e_1
m2e_1=SSAddTopLevelMenu("Other","","","","m2")
SSAddMenuItem "Plain","home.htm","",null,"","m2" 
SSAddMenuItem "In m2","home.htm","",m2e_1,"","m2" 
SSAddMenuItem "Second","team.htm","",m2e_1,"","m2" 
%>

//-->
</script>

