#include "document/XmlParse.h"

#include <cstdarg>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string_view>
#include <vector>

#include <libxml/parser.h>
#include <libxml/entities.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlmemory.h>
#include <libxslt/documents.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include "generator/base/Utils.h"
#include "generator/base/UtilsSystemPath.h"
#include "platform/base/CodePage.h"
#include "platform/win32/MessageBox.h"

namespace {

constexpr int kParseOptions = XML_PARSE_NONET;
constexpr size_t kMaxTextBytes = 4095;
// UTF-8 bytes gathered for one text or attribute: every character becomes at
// least one byte in any code page, so this always covers the kept bytes.
constexpr size_t kGatheredBytes = 4 * kMaxTextBytes + 4;

// Stylesheets and the documents they read load like the XML file itself: the
// library's own loader would substitute entities and load DTDs.
xmlDocPtr SafeLoader(const xmlChar* uri, xmlDictPtr, int, void*, xsltLoadType) {
    return xmlReadFile(reinterpret_cast<const char*>(uri), nullptr, kParseOptions | XML_PARSE_NOCDATA);
}

// The library's xmlFree is a variable; asking for the function keeps the
// program free of references to the library's data, so it can be mapped late.
void FreeXml(void* memory) {
    xmlFreeFunc free = nullptr;
    if (xmlMemGet(&free, nullptr, nullptr, nullptr) == 0 && free != nullptr && memory != nullptr) free(memory);
}

xsltSecurityPrefsPtr SecurityPrefs() {
    static xsltSecurityPrefsPtr prefs = [] {
        xmlInitParser();
        xsltSecurityPrefsPtr p = xsltNewSecurityPrefs();
        xsltSetSecurityPrefs(p, XSLT_SECPREF_WRITE_FILE, xsltSecurityForbid);
        xsltSetSecurityPrefs(p, XSLT_SECPREF_CREATE_DIRECTORY, xsltSecurityForbid);
        xsltSetSecurityPrefs(p, XSLT_SECPREF_WRITE_NETWORK, xsltSecurityForbid);
        xsltSetSecurityPrefs(p, XSLT_SECPREF_READ_NETWORK, xsltSecurityForbid);
        xsltSetDefaultSecurityPrefs(p);
        xsltSetLoaderFunc(SafeLoader);
        return p;
    }();
    return prefs;
}

// Keeps the first error of a load, and the first warning: a file that cannot
// be opened is reported as a mere warning.
struct ErrorCollector {
    bool any = false;
    XmlParse::ParseError first;
    XmlParse::ParseError warning;
};

void Fill(XmlParse::ParseError& target, const xmlError& error) {
    target.code = error.code;
    target.line = error.line;
    target.position = error.int2;
    std::string reason = error.message ? error.message : "";
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r')) reason.pop_back();
    target.reason = reason;
}

void CollectError(void* data, xmlErrorPtr error) {
    auto* collector = static_cast<ErrorCollector*>(data);
    if (error == nullptr) return;
    if (error->level < XML_ERR_ERROR) {
        if (collector->warning.code == 0) Fill(collector->warning, *error);
    } else if (!collector->any) {
        collector->any = true;
        Fill(collector->first, *error);
    }
}

void CollectMessage(void* data, const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    *static_cast<std::string*>(data) += buffer;
}

class ScopedErrors {
public:
    ScopedErrors(ErrorCollector* collector, std::string* messages) {
        xmlSetStructuredErrorFunc(collector, collector ? CollectError : nullptr);
        xmlSetGenericErrorFunc(messages, CollectMessage);
        xsltSetGenericErrorFunc(messages, CollectMessage);
    }
    ~ScopedErrors() {
        xmlSetStructuredErrorFunc(nullptr, nullptr);
        xmlSetGenericErrorFunc(nullptr, nullptr);
        xsltSetGenericErrorFunc(nullptr, nullptr);
    }
};

// A document with an error (a namespace error leaves one) counts as not loaded.
xmlDocPtr ReadFile(const CString& path, ErrorCollector& collector) {
    std::string ignored;
    ScopedErrors scope(&collector, &ignored);
    xmlDocPtr doc = xmlReadFile(SystemPath(path).c_str(), nullptr, kParseOptions);
    if (doc != nullptr && collector.any) {
        xmlFreeDoc(doc);
        doc = nullptr;
    }
    if (doc == nullptr && !collector.any) collector.first = collector.warning;
    collector.first.url = path.str();
    return doc;
}

std::string Utf8(const xmlChar* text) { return text ? reinterpret_cast<const char*>(text) : ""; }

std::string QualifiedName(const xmlNode* node) {
    std::string name = Utf8(node->name);
    if (node->ns != nullptr && node->ns->prefix != nullptr) return Utf8(node->ns->prefix) + ":" + name;
    return name;
}

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// One text or attribute value gathered from a node list, entity references
// expanded here: once more than is kept has been gathered nothing is added or
// expanded any more, so a small file whose entities expand to gigabytes reads
// as fast as a plain one. With trimming, leading and trailing white space is
// dropped as the reader always did.
class BoundedText {
public:
    BoundedText(xmlDoc* doc, bool trim) : doc_(doc), trim_(trim) {}

    bool Full() const { return text_.size() >= kGatheredBytes; }

    void AddText(const char* text) {
        if (text == nullptr) return;
        for (const char* c = text; *c != '\0' && !Full(); ++c) {
            if (!trim_) {
                text_ += *c;
            } else if (IsXmlSpace(*c)) {
                // Kept only if something follows; enough of it is enough.
                if (!text_.empty() && space_.size() < kGatheredBytes) space_ += *c;
            } else {
                text_ += space_;
                space_.clear();
                text_ += *c;
            }
        }
    }

    // Text, CDATA and entity references among the nodes from `first` on; the
    // text inside elements that an entity holds counts too.
    void AddNodes(const xmlNode* first) {
        for (const xmlNode* node = first; node != nullptr && !Full(); node = node->next) {
            if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE)
                AddText(reinterpret_cast<const char*>(node->content));
            else if (node->type == XML_ENTITY_REF_NODE)
                AddEntity(node);
            else if (node->type == XML_ELEMENT_NODE)
                AddNodes(node->children);
        }
    }

    void AddEntity(const xmlNode* reference) {
        const xmlEntity* entity = xmlGetDocEntity(doc_, reference->name);
        if (entity == nullptr || Full()) return;
        // White space alone changes nothing before the first character or
        // once enough of it waits: such an entity is skipped, not walked.
        if (trim_ && (text_.empty() || space_.size() >= kGatheredBytes) && IsSpaceOnly(entity)) return;
        AddNodes(entity->children);
    }

    std::string Take() {
        space_.clear();
        return std::move(text_);
    }

private:
    bool IsSpaceOnly(const xmlEntity* entity) {
        auto known = spaceOnly_.find(entity);
        if (known != spaceOnly_.end()) return known->second;
        spaceOnly_[entity] = true;  // a reference loop adds nothing
        bool only = true;
        for (const xmlNode* node = entity->children; node != nullptr && only; node = node->next) {
            if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
                for (const xmlChar* c = node->content; c != nullptr && *c != '\0' && only; ++c)
                    only = IsXmlSpace(static_cast<char>(*c));
            } else if (node->type == XML_ENTITY_REF_NODE) {
                const xmlEntity* inner = xmlGetDocEntity(doc_, node->name);
                only = inner == nullptr || IsSpaceOnly(inner);
            } else if (node->type == XML_ELEMENT_NODE) {
                only = false;  // rare; walked as it stands
            }
        }
        return spaceOnly_[entity] = only;
    }

    xmlDoc* doc_;
    bool trim_;
    std::string text_;
    std::string space_;  // white space after the text, kept if more text follows
    std::map<const xmlEntity*, bool> spaceOnly_;
};

// The next whole UTF-8 character from at.
size_t CharLength(const std::string& text, size_t at) {
    size_t length = 1;
    while (at + length < text.size() && (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80)
        ++length;
    return length;
}

}  // namespace

XmlParse::Tag* XmlParse::Tag::AddChild() {
    children.push_back(std::make_unique<Tag>());
    return children.back().get();
}

void XmlParse::Tag::Clear() { children.clear(); }

XmlParse::XmlParse() { SecurityPrefs(); }

XmlParse::~XmlParse() = default;

bool XmlParse::Load(int budget, const CString& xmlPath, const CString& xslPath) {
    std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> doc(LoadDocument(xmlPath, xslPath, quiet), xmlFreeDoc);
    if (doc == nullptr) return false;
    ParseNode(budget, reinterpret_cast<xmlNode*>(doc.get()), nullptr);
    return true;
}

CString XmlParse::ParseErrorText(const ParseError& error) {
    CString text;
    if (error.line < 1)
        text.Format("Error opening %s", error.url.c_str());
    else
        text.Format("Error processing %s\nXML Error in line %d, position %d\nError (%x): %s",
                    error.url.c_str(), error.line, error.position, static_cast<unsigned>(error.code),
                    error.reason.c_str());
    return text;
}

void XmlParse::ShowParseError(const ParseError& error, const CString& caption) {
    ShowMessageBox(nullptr, ParseErrorText(error), caption, MB_ICONERROR);
}

xmlDoc* XmlParse::LoadDocument(const CString& xmlPath, const CString& xslPath, int quiet) {
    xmlDocPtr xslDoc = nullptr;
    if (!xslPath.IsEmpty()) {
        ErrorCollector collector;
        xslDoc = ReadFile(xslPath, collector);
        if (xslDoc == nullptr) {
            if (collector.first.code != 0) ShowParseError(collector.first, "XSLT file error");
            return nullptr;
        }
    }
    ErrorCollector collector;
    xmlDocPtr doc = ReadFile(xmlPath, collector);
    if (doc == nullptr) {
        if (collector.first.code != 0 && !quiet) ShowParseError(collector.first, "XML Error");
        if (xslDoc != nullptr) xmlFreeDoc(xslDoc);
        return nullptr;
    }
    if (xslDoc == nullptr) return doc;

    std::string messages;
    xmlDocPtr result = nullptr;
    bool failed = true;
    {
        ErrorCollector ignored;
        ScopedErrors scope(&ignored, &messages);
        // A stylesheet that compiled with errors is a failed transform; the
        // library counts an unknown instruction as a mere warning.
        xsltStylesheetPtr style = xsltParseStylesheetDoc(xslDoc);
        if (style == nullptr) {
            xmlFreeDoc(xslDoc);
        } else if (style->errors == 0 && style->warnings == 0) {
            xsltTransformContextPtr context = xsltNewTransformContext(style, doc);
            if (context != nullptr) {
                xsltSetCtxtSecurityPrefs(SecurityPrefs(), context);
                xmlDocPtr output = xsltApplyStylesheetUser(style, doc, nullptr, nullptr, nullptr, context);
                failed = output == nullptr || context->state == XSLT_STATE_ERROR ||
                         context->state == XSLT_STATE_STOPPED;
                if (!failed) {
                    xmlChar* text = nullptr;
                    int length = 0;
                    if (xsltSaveResultToString(&text, &length, output, style) == 0 && text != nullptr)
                        result = xmlReadMemory(reinterpret_cast<const char*>(text), length, nullptr,
                                               nullptr, kParseOptions);
                    FreeXml(text);
                    // Output that is no XML document gives an empty document.
                    if (result == nullptr) result = xmlNewDoc(BAD_CAST "1.0");
                }
                if (output != nullptr) xmlFreeDoc(output);
                xsltFreeTransformContext(context);
            }
            xsltFreeStylesheet(style);
        } else {
            xsltFreeStylesheet(style);
        }
    }
    xmlFreeDoc(doc);
    if (failed) {
        if (!quiet) {
            CString text(messages);
            text.TrimRight();
            ShowMessageBox(nullptr, text, "XSL transformation error", MB_ICONERROR);
        }
        return nullptr;
    }
    return result;
}

CString XmlParse::ConvertText(const std::string& utf8, int page) {
    const unsigned target = static_cast<unsigned>(page);
    auto convert = [target](std::string_view text) {
        std::string converted;
        // A "?" in place of a character would lose it without a word.
        if (!platform::TryUtf8ToAnsi(text, converted, target))
            throw Exception(platform::NotInCodePage("the text", text, target));
        return converted;
    };
    std::string converted = convert(utf8);
    if (converted.size() <= kMaxTextBytes) return CString(converted);
    // The longest run of whole characters whose conversion fits.
    std::vector<size_t> ends;
    for (size_t at = 0; at < utf8.size(); at += CharLength(utf8, at)) ends.push_back(at);
    size_t fits = 0, tooLong = ends.size();
    while (tooLong - fits > 1) {
        const size_t middle = (fits + tooLong) / 2;
        if (convert(std::string_view(utf8).substr(0, ends[middle])).size() <= kMaxTextBytes)
            fits = middle;
        else
            tooLong = middle;
    }
    return CString(convert(std::string_view(utf8).substr(0, ends[fits])));
}

void XmlParse::ReadAttributes(xmlNode* element, Tag& tag) {
    for (xmlAttr* attribute = element->properties; attribute != nullptr; attribute = attribute->next) {
        BoundedText value(element->doc, false);
        value.AddNodes(attribute->children);
        std::string name = QualifiedName(reinterpret_cast<xmlNode*>(attribute));
        // Values are cut like texts, but always in the ANSI code page.
        tag.attributes.AddTail(StrPair(ConvertText(name, 0), ConvertText(value.Take(), 0)));
    }
}

void XmlParse::ParseNode(int& budget, xmlNode* node, Tag* parent) {
    if (parent == nullptr) parent = &root;
    const bool visitChildren = budget != 0;
    Tag* target = &root;
    if (node->type == XML_ELEMENT_NODE) {
        CString name = ConvertText(QualifiedName(node), 0);
        if (name.CompareNoCase("sitemap") == 0) {
            for (xmlAttr* attribute = node->properties; attribute != nullptr; attribute = attribute->next) {
                if (QualifiedName(reinterpret_cast<xmlNode*>(attribute)) != "charset") continue;
                xmlChar* value = xmlNodeGetContent(reinterpret_cast<xmlNode*>(attribute));
                int page = std::atoi(Utf8(value).c_str());
                FreeXml(value);
                // A code page the system cannot convert to reads as the ANSI one.
                codePage = page == 0 || platform::IsValidCodePage(static_cast<unsigned>(page)) ? page : 0;
            }
        }
        if (budget > 0 && name.CompareNoCase("node") == 0) --budget;
        if (budget != 0) {
            target = parent->AddChild();
            target->name = name;
            ReadAttributes(node, *target);
        }
    } else if (node->type == XML_DOCUMENT_NODE) {
        target = parent;
    }
    if (!visitChildren) return;

    // Adjacent text, CDATA and entity runs make one text; across child
    // elements the last run wins.
    const bool preserve = node->type == XML_ELEMENT_NODE && xmlNodeGetSpacePreserve(node) == 1;
    BoundedText run(node->doc, !preserve);
    auto flush = [&] {
        std::string text = run.Take();
        if (text.empty()) return;
        target->text = ConvertText(text, codePage);
    };
    for (xmlNode* child = node->children; child != nullptr; child = child->next) {
        switch (child->type) {
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
            run.AddText(reinterpret_cast<const char*>(child->content));
            break;
        case XML_ENTITY_REF_NODE:
            run.AddEntity(child);
            break;
        case XML_ELEMENT_NODE:
            flush();
            ParseNode(budget, child, target);
            break;
        default:
            break;
        }
    }
    flush();
}
