' dynmenu.asp stand-in
