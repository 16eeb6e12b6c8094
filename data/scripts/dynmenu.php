// Server-side item adding: each call prints the matching client-side call as
// JavaScript into the page's script block and returns the name of the
// JavaScript variable that holds the new folder's handle.
// Pasted after the opening tag, possibly twice on one page: define once.
if (!function_exists('SSAddTopLevelMenu')) {

function SSJsText($value)
{
    if ($value === null) {
        return 'null';
    }
    // a "<" is written escaped so no text can end or restart the script block
    return '"' . strtr((string)$value, array(
        '\\' => '\\\\', '"' => '\\"', "\n" => '\\n', "\r" => '\\r',
        '<' => '\\x3C', '>' => '\\x3E')) . '"';
}

function SSJsParent($parent)
{
    return ($parent === null || $parent === '') ? 'null' : (string)$parent;
}

function SSNewHandle()
{
    static $count = 0;
    $count++;
    return 'ssh' . $count;
}

function SSAddTopLevelMenu($text, $link, $frame, $attrs, $menu = 'm1')
{
    $h = SSNewHandle();
    echo 'var ' . $h . '=addTopLevelMenu(' . SSJsText($text) . ',' . SSJsText($link) . ','
        . SSJsText($frame) . ',' . SSJsText($attrs) . ',' . SSJsText($menu) . ");\n";
    return $h;
}

function SSAddSubMenu($text, $link, $frame, $parent, $attrs, $menu = 'm1')
{
    $h = SSNewHandle();
    echo 'var ' . $h . '=addSubMenu(' . SSJsText($text) . ',' . SSJsText($link) . ','
        . SSJsText($frame) . ',' . SSJsParent($parent) . ',' . SSJsText($attrs) . ','
        . SSJsText($menu) . ");\n";
    return $h;
}

function SSAddMenuItem($text, $link, $frame, $parent, $attrs, $menu = 'm1')
{
    echo 'addMenuItem(' . SSJsText($text) . ',' . SSJsText($link) . ',' . SSJsText($frame) . ','
        . SSJsParent($parent) . ',' . SSJsText($attrs) . ',' . SSJsText($menu) . ");\n";
}

function SSGetTopLevelMenu($k, $menu = 'm1')
{
    $h = SSNewHandle();
    echo 'var ' . $h . '=getTopLevelMenu(' . (int)$k . ',' . SSJsText($menu) . ");\n";
    return $h;
}

}
