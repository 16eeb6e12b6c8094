// tree_dom.js stand-in
