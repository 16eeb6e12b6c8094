@@< gen_page_head.frag
<!--#include virtual="./body_index.inc" -->
</body>
</html>
