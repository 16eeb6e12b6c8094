<frameset rows='80,*'>
<frame name='menu' src='index_menu.htm'>
<frame name='contentFrame' src='index_contentFrame.htm'>
</frameset>
