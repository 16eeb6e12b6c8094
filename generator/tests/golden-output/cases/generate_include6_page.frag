@@< gen_page_head.frag
<%@include file="./body_index.inc" %>
</body>
</html>
