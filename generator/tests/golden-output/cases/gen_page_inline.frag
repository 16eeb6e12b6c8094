@@< gen_page_head.frag
@@< gen_tree_body.frag
</body>
</html>
