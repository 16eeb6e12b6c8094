#pragma once
// Reads an XML file, optionally through an XSL stylesheet, into a small tree of
// tags with their attributes and texts. Loading never touches the network and
// never loads a DTD or an external entity; a stylesheet may not write files or
// use the network.
#include <memory>
#include <string>
#include <vector>

#include "foundation/Exception.h"
#include "foundation/StrList.h"
#include "platform/mfc/CString.h"

typedef struct _xmlDoc xmlDoc;
typedef struct _xmlNode xmlNode;

class XmlParse {
public:
    class Tag {
    public:
        Tag() = default;
        ~Tag() { Clear(); }
        Tag(const Tag&) = delete;
        Tag& operator=(const Tag&) = delete;

        // A new empty child appended to the children.
        Tag* AddChild();
        // Frees the children.
        void Clear();

        std::vector<std::unique_ptr<Tag>> children;  // document order
        StrPairList attributes;  // document order; values cut like the text
        CString text;  // trimmed, in the parser's code page; at most 4095 bytes
        CString name;  // qualified name, in the ANSI code page
    };

    // What the first error of a load reports.
    struct ParseError {
        int code = 0;
        int line = 0;
        int position = 0;
        std::string reason;
        std::string url;
    };

    XmlParse();
    ~XmlParse();
    XmlParse(const XmlParse&) = delete;
    XmlParse& operator=(const XmlParse&) = delete;

    LINTARO_EXCEPTION("XmlParse");

    // Loads the file (through the stylesheet unless xslPath is empty) and
    // copies it under the root; false when no document was obtained. A budget
    // of -1 stores every element; above 0 it counts down the "node" elements.
    // A text or name that its code page cannot hold throws Exception naming it.
    bool Load(int budget, const CString& xmlPath, const CString& xslPath);

    // The message box text of a parse error.
    static CString ParseErrorText(const ParseError& error);

    int quiet = 0;  // no boxes for errors of the XML file itself
    Tag root;       // no name; the document's top-level elements
    int codePage = 0;  // of the texts; a "sitemap" element's "charset" sets it

private:
    xmlDoc* LoadDocument(const CString& xmlPath, const CString& xslPath, int quiet);
    static void ShowParseError(const ParseError& error, const CString& caption);
    void ParseNode(int& budget, xmlNode* node, Tag* parent);
    void ReadAttributes(xmlNode* element, Tag& tag);
    // In the code page (0: the ANSI one), cut to the kept length.
    static CString ConvertText(const std::string& utf8, int page);
};
