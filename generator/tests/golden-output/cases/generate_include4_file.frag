<html>
<body>
@@< gen_tree_body.frag

</body></html>
