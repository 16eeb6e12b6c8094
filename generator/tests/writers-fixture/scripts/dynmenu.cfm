// dynmenu.cfm stand-in
