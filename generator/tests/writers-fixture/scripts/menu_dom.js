// menu_dom.js stand-in
