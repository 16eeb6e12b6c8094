@@< gen_page_head.frag
<?php include ("./body_index.inc") ?>
</body>
</html>
