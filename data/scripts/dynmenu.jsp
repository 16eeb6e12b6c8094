// Server-side item adding: each call adds the matching client-side call as
// JavaScript to outCode, which the page prints into its script block; folder
// calls return the name of the JavaScript variable holding the handle.
// Declarations run once, when the page object is made, so all menus of a page
// have added their calls before the first is printed. outCode therefore keeps
// the calls of each menu apart and gives, at each print, the calls of the next
// menu in page order (counted per thread, one round per request).
class SSMenuCode {
    java.util.LinkedHashMap<String, StringBuilder> menus = new java.util.LinkedHashMap<String, StringBuilder>();
    ThreadLocal<int[]> printed = new ThreadLocal<int[]>() {
        protected int[] initialValue() { return new int[1]; }
    };

    void add(String menu, String code) {
        String key = menu == null ? "m1" : menu;
        StringBuilder b = menus.get(key);
        if (b == null) {
            b = new StringBuilder();
            menus.put(key, b);
        }
        b.append(code);
    }

    public String toString() {
        if (menus.isEmpty()) return "";
        int[] n = printed.get();
        Object[] all = menus.values().toArray();
        String code = all[n[0] % all.length].toString();
        n[0] = (n[0] + 1) % all.length;
        return code;
    }
}

SSMenuCode outCode = new SSMenuCode();
int ssDynCount = 0;

String SSJsText(String value) {
    if (value == null) return "null";
    StringBuilder b = new StringBuilder("\"");
    for (int i = 0; i < value.length(); i++) {
        char c = value.charAt(i);
        switch (c) {
            case '\\': b.append("\\\\"); break;
            case '"': b.append("\\\""); break;
            case '\n': b.append("\\n"); break;
            case '\r': b.append("\\r"); break;
            // escaped so no text can end the script block
            case '<': b.append("\\x3C"); break;
            case '>': b.append("\\x3E"); break;
            default: b.append(c);
        }
    }
    return b.append('"').toString();
}

String SSJsParent(String parent) {
    return (parent == null || parent.length() == 0) ? "null" : parent;
}

String SSNewHandle() {
    ssDynCount++;
    return "ssh" + ssDynCount;
}

String SSAddTopLevelMenu(String text, String link, String frame, String attrs, String menu) {
    String h = SSNewHandle();
    outCode.add(menu, "var " + h + "=addTopLevelMenu(" + SSJsText(text) + "," + SSJsText(link) + ","
        + SSJsText(frame) + "," + SSJsText(attrs) + "," + SSJsText(menu) + ");\n");
    return h;
}

String SSAddSubMenu(String text, String link, String frame, String parent, String attrs, String menu) {
    String h = SSNewHandle();
    outCode.add(menu, "var " + h + "=addSubMenu(" + SSJsText(text) + "," + SSJsText(link) + ","
        + SSJsText(frame) + "," + SSJsParent(parent) + "," + SSJsText(attrs) + "," + SSJsText(menu) + ");\n");
    return h;
}

String SSAddMenuItem(String text, String link, String frame, String parent, String attrs, String menu) {
    outCode.add(menu, "addMenuItem(" + SSJsText(text) + "," + SSJsText(link) + "," + SSJsText(frame) + ","
        + SSJsParent(parent) + "," + SSJsText(attrs) + "," + SSJsText(menu) + ");\n");
    return "";
}

String SSGetTopLevelMenu(int k, String menu) {
    String h = SSNewHandle();
    outCode.add(menu, "var " + h + "=getTopLevelMenu(" + k + "," + SSJsText(menu) + ");\n");
    return h;
}

