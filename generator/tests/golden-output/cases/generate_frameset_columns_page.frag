<frameset cols='200,*'>
<frame name='nav' src='index_nav.htm'>
<frame name='main' src='index_main.htm'>
</frameset>
