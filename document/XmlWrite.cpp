/*
 * Builds an XML text in memory and puts it on disk only at the end. Tags and text gather in a
 * string stream, indented by a depth that non-empty start tags raise and end tags lower. Close
 * hands the gathered text to the file writer and commits it, or discards the file if something had
 * failed before.
 */
#include "document/XmlWrite.h"

#include "generator/base/Utils.h"
#include "generator/base/UtilsSystemPath.h"

namespace {
const char kLineEnd[] = "\r\n";
}

XmlWrite::XmlWrite(const CString& path, bool nodeIdsWanted)
    : nodeIdsWanted(nodeIdsWanted),
      file_(SystemPath(path)) {}

void XmlWrite::WriteIndent() {
    for (int i = 0; i < indent; ++i) stream_.put('\t');
}

bool XmlWrite::StartTag(const CString& name, const StrPairList* attributes, bool empty) {
    if (!Good()) return false;
    WriteIndent();
    stream_ << '<' << name.str();
    if (attributes != nullptr) {
        for (POSITION pos = attributes->GetHeadPosition(); pos != nullptr;) {
            const StrPair& pair = attributes->GetNext(pos);
            stream_ << ' ' << pair.first.str() << "=\"" << Escape(pair.second).str() << '"';
        }
    }
    if (empty)
        stream_ << '/';
    else
        ++indent;
    stream_ << '>' << kLineEnd;
    return true;
}

bool XmlWrite::EndTag(const CString& name) {
    if (!Good()) return false;
    if (indent > 0) --indent;
    WriteIndent();
    stream_ << "</" << name.str() << '>' << kLineEnd;
    return true;
}

// Escaping runs first and keeps CR and LF, so the loop still finds the breaks. The indent is
// written once: "a\r\nb" gives an indented "a", then "b" at column zero.
bool XmlWrite::WriteText(const CString& text, bool escape) {
    if (!Good()) return false;
    const std::string body = escape ? Escape(text).str() : text.str();
    WriteIndent();
    for (size_t i = 0; i < body.size(); ++i) {
        char c = body[i];
        if (c == '\r') {
            if (i + 1 < body.size() && body[i + 1] == '\n') ++i;
            stream_ << kLineEnd;
        } else if (c == '\n') {
            stream_ << kLineEnd;
        } else {
            stream_.put(c);
        }
    }
    stream_ << kLineEnd;
    return true;
}

bool XmlWrite::Close() {
    if (closed_) return false;
    // Read before closed_ is set, because Good answers false once it is set. A second Close
    // returns above and cannot commit again.
    const bool good = Good();
    closed_ = true;
    if (!good) {
        file_.Discard();
        return false;
    }
    return file_.Append(stream_.str()) && file_.Commit();
}

CString XmlWrite::Escape(const CString& text) {
    CString utf8 = ConvertToUtf8(text.GetString(), text.GetLength(), 0);
    std::string result;
    result.reserve(static_cast<size_t>(utf8.GetLength()));
    for (char c : utf8.str()) {
        // Unsigned, so that UTF-8 bytes from 0x80 up are not taken for negative values below 0x20
        // and dropped.
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 && c != '\t' && c != '\n' && c != '\r') continue;
        switch (c) {
        case '&': result += "&amp;"; break;
        case '\'': result += "&apos;"; break;
        case '"': result += "&quot;"; break;
        case '<': result += "&lt;"; break;
        case '>': result += "&gt;"; break;
        default: result += c; break;
        }
    }
    return CString(result);
}
