// dynmenu.js stand-in
