<script type="text/javascript">
<!--
<%@ Page Language="VB" %>
<script runat="server" language="VB">

' Server-side item adding: each call adds the matching client-side call as
' JavaScript to the pending text; folder calls return the name of the
' JavaScript variable holding the handle. Reading outCode hands over the text
' added since the last read, so the tail of each menu prints its own calls.
Dim ssPending As New System.Text.StringBuilder()
Dim ssDynCount As Integer = 0

ReadOnly Property outCode As String
  Get
    Dim s As String = ssPending.ToString()
    ssPending.Length = 0
    Return s
  End Get
End Property

Function SSJsText(ByVal value As String) As String
  If value Is Nothing Then Return "null"
  Dim s As String = value.Replace("\", "\\").Replace("""", "\""").Replace(vbCr, "\r").Replace(vbLf, "\n")
  ' a "<" or ">" is written escaped so no text can end the script block
  s = s.Replace("<", "\x3C").Replace(">", "\x3E")
  Return """" & s & """"
End Function

Function SSJsParent(ByVal parent As String) As String
  If parent Is Nothing OrElse parent = "" Then Return "null"
  Return parent
End Function

Function SSNewHandle() As String
  ssDynCount += 1
  Return "ssh" & ssDynCount
End Function

Function SSAddTopLevelMenu(ByVal text As String, ByVal link As String, ByVal frame As String, ByVal attrs As String, ByVal menu As String) As String
  Dim h As String = SSNewHandle()
  ssPending.Append("var " & h & "=addTopLevelMenu(" & SSJsText(text) & "," & SSJsText(link) & "," & _
    SSJsText(frame) & "," & SSJsText(attrs) & "," & SSJsText(menu) & ");" & vbLf)
  Return h
End Function

Function SSAddSubMenu(ByVal text As String, ByVal link As String, ByVal frame As String, ByVal parent As String, ByVal attrs As String, ByVal menu As String) As String
  Dim h As String = SSNewHandle()
  ssPending.Append("var " & h & "=addSubMenu(" & SSJsText(text) & "," & SSJsText(link) & "," & _
    SSJsText(frame) & "," & SSJsParent(parent) & "," & SSJsText(attrs) & "," & SSJsText(menu) & ");" & vbLf)
  Return h
End Function

Function SSAddMenuItem(ByVal text As String, ByVal link As String, ByVal frame As String, ByVal parent As String, ByVal attrs As String, ByVal menu As String) As String
  ssPending.Append("addMenuItem(" & SSJsText(text) & "," & SSJsText(link) & "," & SSJsText(frame) & "," & _
    SSJsParent(parent) & "," & SSJsText(attrs) & "," & SSJsText(menu) & ");" & vbLf)
  Return ""
End Function

Function SSGetTopLevelMenu(ByVal k As Integer, ByVal menu As String) As String
  Dim h As String = SSNewHandle()
  ssPending.Append("var " & h & "=getTopLevelMenu(" & k & "," & SSJsText(menu) & ");" & vbLf)
  Return h
End Function


</script>
<%
' --------------------------
' Add items to the menu here
' --------------------------

Dim e_1_i1=SSAddMenuItem ("Home","home.htm","","","","m1")
Dim e_1=SSAddTopLevelMenu("Products","","","","m1")
Dim e_2=SSAddTopLevelMenu("About","","","","m1")
Dim e_1_1=SSAddSubMenu("Widgets","","",e_1,"","m1")
Dim e_1_1_1_i1=SSAddMenuItem ("Small","small.htm","",e_1_1,"","m1")
Dim e_1_1_1_i2=SSAddMenuItem ("Large","large.htm","",e_1_1,"","m1")
Dim e_1_2_i2=SSAddMenuItem ("Gadgets","gadgets.htm","",e_1,"","m1")
Dim e_1_2_i3=SSAddMenuItem ("-","","",e_1,"","m1")
Dim e_1_2_i4=SSAddMenuItem ("Tools","tools.htm","",e_1,"","m1")
Dim e_2_1_i1=SSAddMenuItem ("Team","team.htm","",e_2,"","m1")
Dim e_2_1_i2=SSAddMenuItem ("Contact","contact.htm","",e_2,"","m1")

Response.Write (outCode)
%>

//-->
</script>

<script type="text/javascript">
<!--
<%
Dim m2e_1=SSAddTopLevelMenu("Other","","","","m2")
Dim m2e_2_i2=SSAddMenuItem ("Plain","home.htm","","","","m2")
Dim m2e_1_1_i1=SSAddMenuItem ("In m2","home.htm","",m2e_1,"","m2")
Dim m2e_1_1_i2=SSAddMenuItem ("Second","team.htm","",m2e_1,"","m2")

Response.Write (outCode)
%>

//-->
</script>

