@@< gen_page_head.frag
<!--webbot bot="Include" U-Include="./body_index.html" tag="body"-->
</body>
</html>
