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

