// dynmenu.jsp stand-in
