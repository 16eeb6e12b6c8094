/*
 * Renders markup through a temporary file and escapes it for a JavaScript string, in that order
 * when both are used, because the text-mode round trip settles the line ends first.
 */
#include "generator/TemplateText.h"

#include <cstdio>
#include <exception>
#include <sstream>

#include "generator/base/Utils.h"
#include "generator/base/UtilsSystemPath.h"

// Without a temporary path the writer is not called at all.
bool RenderThroughTempFile(const std::function<void(std::ostream&)>& write, CString& text) {
    text.Empty();
    CString path;
    try {
        path = GetTempFilePath();
    } catch (const std::exception&) {
        return false;
    }
    std::ostringstream markup;
    write(markup);
    bool ok = WriteTempFile(CString(markup.str()), path) && ReadFileToString(path, text);
    // The file goes whether or not the round trip worked.
    std::remove(SystemPath(path).c_str());
    if (!ok) text.Empty();
    return ok;
}

CString EscapeTemplateText(const CString& markup) {
    static const char kScriptEnd[] = "</script";
    const int scriptEndLength = sizeof kScriptEnd - 1;
    CString escaped;
    for (int i = 0; i < markup.GetLength(); ++i) {
        char c = markup[i];
        if (c == '\\' || c == '"') {
            escaped += '\\';
            escaped += c;
        } else if (c == '\n') {
            escaped += "\\n";
        } else if (c == '\r') {
            // Only a lone CR is left after the text-mode read: it would end the line.
            escaped += "\\r";
        } else if (c == '<' && markup.Mid(i, scriptEndLength).CompareNoCase(kScriptEnd) == 0) {
            // Only "<" and "/" are consumed; the name passes through the loop in its own case, so
            // "</SCRIPT>" becomes "<\/SCRIPT>".
            escaped += "<\\/";
            ++i;  // the "/" is written above
        } else {
            escaped += c;
        }
    }
    return escaped;
}
