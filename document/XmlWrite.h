#pragma once
// A line writer for XML files: one start tag, end tag or text per line, tabs
// by nesting depth, CR LF line ends. It keeps no document and checks no
// structure; the caller opens and closes elements in order.
#include <sstream>

#include "foundation/StrList.h"
#include "platform/base/SafeWrite.h"
#include "platform/mfc/CString.h"

class XmlWrite {
public:
    // Starts a new file beside `path`; Close replaces `path` with it, so a
    // write that fails or is never closed leaves the old file as it was.
    // Indent 0, next node id 1.
    XmlWrite(const CString& path, bool nodeIdsWanted);
    XmlWrite(const XmlWrite&) = delete;
    XmlWrite& operator=(const XmlWrite&) = delete;

    // Each answers false, writing nothing, once the stream has failed.
    // Attribute values are escaped; an empty element leaves the indent.
    bool StartTag(const CString& name, const StrPairList* attributes, bool empty);
    bool EndTag(const CString& name);
    // Line breaks inside the text (CR LF, LF or a lone CR) become one line end each.
    bool WriteText(const CString& text, bool escape);
    // False when any write failed, the final flush and rename included.
    bool Close();

    // ANSI to UTF-8, the five markup characters as entities; control
    // characters that XML cannot hold are dropped.
    static CString Escape(const CString& text);

    int indent = 0;
    int nextNodeId = 1;
    bool nodeIdsWanted;

private:
    bool Good() const { return !closed_ && file_.Ok() && !stream_.fail(); }
    void WriteIndent();

    platform::SafeWriter file_;
    std::ostringstream stream_;
    bool closed_ = false;
};
