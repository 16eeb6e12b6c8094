<html>
<body>
</body>
</html>
