@@< gen_page_head.frag
<cfinclude template="./body_index.inc">
</body>
</html>
