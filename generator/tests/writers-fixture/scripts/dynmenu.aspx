' dynmenu.aspx stand-in
