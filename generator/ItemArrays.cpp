/*
 * Turns menu entries into the quoted values that the run-time script reads, and writes small
 * pieces of HTML for icons, sounds and plain links. The Append functions do the work on a
 * std::string; public Write functions wrap them for a stream, and WritePopupArrays runs them over
 * a whole folder tree with one buffer. Values pass two stages in a fixed order: first their own
 * form, such as attribute escaping or a joined link, then AppendEscapedLiteral for the language of
 * the literal. EntrySettings carries the settings these steps share.
 */
#include "generator/ItemArrays.h"

#include <cstring>
#include <exception>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "document/MenuSettings.h"
#include "generator/GenerationContext.h"
#include "generator/ImagePlugIn.h"
#include "generator/MenuTree.h"
#include "generator/OutputFolders.h"
#include "generator/base/Utils.h"
#include "document/MenuSettingsKeys.h"

using namespace MenuKey;

namespace {

// The pop-up images carry the item and pop-up backgrounds and widths.
bool BitmapPopups(const CMenuSettings& s) {
    return s.Int(kPopupBitmapBackground) != 0 && s.BitmapSchemeFlag() != 0;
}

// The languages whose literals use backslash escapes. In VB and CFML a doubled backslash would
// stay doubled, so links for them skip EscapeBackslashes.
bool BackslashEscapes(LiteralLanguage language) {
    return language == LiteralLanguage::JavaScript || language == LiteralLanguage::Java ||
           language == LiteralLanguage::Php;
}

CString Escaped(CString text) {
    EscapeAttribute(text);
    return text;
}

// The settings an entry's values depend on, read once for all the entries
// of a pop-up array instead of for each.
struct EntrySettings {
    explicit EntrySettings(const CMenuSettings& s)
        : settings(s),
          bitmapPopups(BitmapPopups(s)),
          pathRoot(s.Text(kScriptPathRoot)),
          trackPath(s.Int(kTrackPath) != 0) {}

    // Held by reference, so the settings object must outlive this one. The public wrappers pass a
    // temporary EntrySettings, which lasts until the call is done.
    const CMenuSettings& settings;
    const bool bitmapPopups;
    const CString& pathRoot;
    const bool trackPath;
};

// GetItemLink; the entry's own link unless it is joined to the root, in joined.
const CString& ItemLink(const EntrySettings& a, const FileDescription& e, CString& joined) {
    // Joins only a relative link that does not yet contain the root, so the root is not added
    // twice. The result refers to joined or to e.link, and the caller has to keep both alive while
    // using it.
    if (!a.pathRoot.IsEmpty() && !e.link.IsEmpty() && a.trackPath && IsRelativeLink(e.link) &&
        e.link.Find(a.pathRoot) < 0) {
        joined = JoinPath(a.pathRoot, e.link, true);
        return joined;
    }
    return e.link;
}

// The attribute string up to, not including, the pop-up parts.
CString ItemAttributeString(const EntrySettings& a, GenerationContext& context,
                            const FileDescription& e) {
    const bool bitmapPopups = a.bitmapPopups;
    // The icon comes first and has no key, so without one the string starts with a semicolon: a
    // red bold entry gives ;c:red;h:bold.
    CString attributes;
    // "(imgdir)" is left for the run-time script, which knows the image folder.
    if (!e.LeftIcon().IsEmpty()) attributes += "(imgdir)/" + context.fileList.GetTargetName(e.LeftIcon());
    if (!e.BgColor().IsEmpty() && !bitmapPopups) attributes += ";b:" + e.BgColor();
    if (!e.TextColor().IsEmpty()) attributes += ";c:" + e.TextColor();
    if (!e.StatusText().IsEmpty()) attributes += ";s:" + e.StatusText();
    if (e.TextStyle().Find("Bold") >= 0) attributes += ";h:bold";
    if (e.TextStyle().Find("Italic") >= 0) attributes += ";i:italic";
    return attributes;
}

}  // namespace

namespace {

// EscapeLiteral's text added to out.
void AppendEscapedLiteral(std::string& out, std::string_view in, LiteralLanguage language,
                          bool backslashesEscaped) {
    const std::size_t length = in.size();
    // No backslash escapes here, so backslashesEscaped plays no part. In VB a line break closes
    // the string and joins on a new one: a, line feed, b becomes a" & Chr(10) & "b. CFML doubles #
    // because a single one starts an expression.
    if (language == LiteralLanguage::VisualBasic || language == LiteralLanguage::Cfml) {
        const bool vb = language == LiteralLanguage::VisualBasic;
        for (char c : in) {
            // No escapes in VB strings: quotes double, line breaks are joined in.
            if (c == '"')
                out += "\"\"";
            else if (vb && c == '\r')
                out += "\" & Chr(13) & \"";
            else if (vb && c == '\n')
                out += "\" & Chr(10) & \"";
            else if (!vb && c == '#')
                out += "##";
            else
                out += c;
        }
        return;
    }
    const bool php = language == LiteralLanguage::Php;
    // Java rejects \/ as an unknown escape, so the closing-tag case below leaves Java out.
    const bool java = language == LiteralLanguage::Java;
    // The bytes that need a look, by table: the scan runs over every byte written.
    static const struct Special {
        // Row 1 is row 0 plus the dollar sign, which PHP would read as the start of a variable in
        // a double-quoted string.
        bool byte[2][256] = {};
        Special() {
            for (bool withDollar : {false, true}) {
                for (unsigned char c : {'\\', '"', '\r', '\n', '<'}) byte[withDollar][c] = true;
                byte[withDollar]['$'] = withDollar;
            }
        }
    } kSpecial;
    // Indexed through unsigned char, since a byte of 128 or more may be negative as a char.
    const bool* special = kSpecial.byte[php ? 1 : 0];
    std::size_t i = 0;
    // Each round copies a plain run, which may be empty, and then handles one special byte: a"b
    // gives a, then \", then b.
    while (i < length) {
        // Plain bytes are copied a run at a time.
        std::size_t run = i;
        while (run < length && !special[static_cast<unsigned char>(in[run])]) ++run;
        out.append(in, i, run - i);
        i = run;
        // The input ended in plain bytes, so there is no special byte left to read.
        if (i == length) break;
        const char c = in[i];
        if (c == '\\') {
            if (backslashesEscaped) {
                // An escape pair made by EscapeBackslashes: keep it whole.
                out += c;
                if (i + 1 < length) out += in[++i];
            } else {
                out += "\\\\";
            }
        } else if (c == '"') {
            out += "\\\"";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '$') {
            out += "\\$";
        } else if (i + 1 < length && in[i + 1] == '/' && !java) {
            // Keeps a value from closing the page's script element.
            out += "<\\";
        } else {
            out += c;
        }
        ++i;
    }
}

// The item's text as written: prefix, text and suffix escaped for an attribute,
// then the right icon, ended at a first NUL. A plain text (the usual case) is
// the entry's own, without a copy.
std::string_view ItemText(const CMenuSettings& s, GenerationContext& context, const FileDescription& e,
                          CString& built) {
    // The returned view points into e.text or into built, so both must outlive it.
    const std::string& text = e.text.str();
    const auto lacks = [&text](char c) { return std::memchr(text.data(), c, text.size()) == nullptr; };
    const bool bare = !e.HasExtras() ||
                      (e.textPrefix().IsEmpty() && e.textSuffix().IsEmpty() && e.RightIcon().IsEmpty());
    if (bare && lacks('"') && lacks('\\') && lacks('\0')) return text;
    built = Escaped(e.textPrefix() + e.text);
    built += Escaped(e.textSuffix());
    // A stream only for an icon: making one per item costs more than the item.
    if (!e.RightIcon().IsEmpty()) {
        // The icon is added after Escaped has run, because it is markup and has to stay so.
        std::ostringstream icon;
        WriteIconImage(e.RightIcon(), context, s, icon, nullptr, true, 0);
        built += CString(icon.str());
    }
    // The text ends at its first NUL, as it always has.
    const int nul = built.Find('\0');
    if (nul >= 0) built = built.Left(nul);
    return built.str();
}

// Writes the text and the link as two quoted values, with no comma after them. The link is an
// empty literal when secondLink is empty; otherwise the address comes from ItemLink.
void AppendItemTextAndLink(std::string& out, const EntrySettings& a, GenerationContext& context,
                           const FileDescription& e, LiteralLanguage language) {
    // Must live until the literal is written, since the view from ItemText may point into it.
    CString built;
    out += '"';
    AppendEscapedLiteral(out, ItemText(a.settings, context, e, built), language, false);
    out += "\",\"";
    if (!e.secondLink.IsEmpty()) {
        // Tells AppendEscapedLiteral that backslashes already come in pairs. A link without any
        // skips the EscapeBackslashes copy, and the flag then makes no difference.
        const bool escaped = BackslashEscapes(language);
        CString joined;
        const CString& link = ItemLink(a, e, joined);
        if (escaped && link.Find('\\') >= 0)
            AppendEscapedLiteral(out, EscapeBackslashes(link).str(), language, true);
        else
            AppendEscapedLiteral(out, link.str(), language, escaped);
    }
    out += '"';
}

void AppendItemFrame(std::string& out, const FileDescription& e, LiteralLanguage language) {
    out += ",\"";
    AppendEscapedLiteral(out, e.frame.str(), language, false);
    out += '"';
}

bool AppendPopupAttributes(std::string& out, const EntrySettings& a, const FileDescription& e,
                           std::string_view prefix, std::string_view suffix, LiteralLanguage language) {
    // Both early returns come before out is touched, so a false result leaves neither prefix nor
    // suffix behind.
    if (a.bitmapPopups) return false;
    if (e.PopupWidth().IsEmpty() && e.PopupBgColor().IsEmpty()) return false;
    CString parts;
    if (!e.PopupWidth().IsEmpty()) parts += ";w:" + e.PopupWidth();
    if (!e.PopupBgColor().IsEmpty()) parts += ";p:" + e.PopupBgColor();
    out += prefix;
    AppendEscapedLiteral(out, parts.str(), language, false);
    out += suffix;
    return true;
}

void AppendItemAttributes(std::string& out, const EntrySettings& a, GenerationContext& context,
                          const FileDescription& e, LiteralLanguage language) {
    // Every attribute comes from the rarely set texts.
    if (!e.HasExtras()) {
        // The empty value is still written, so that each item keeps five values in the array.
        out += ",\"\"";
        return;
    }
    out += ",\"";
    AppendEscapedLiteral(out, ItemAttributeString(a, context, e).str(), language, false);
    AppendPopupAttributes(out, a, e, std::string_view(), std::string_view(), language);
    out += '"';
}

}  // namespace

CString EscapeLiteral(const CString& text, LiteralLanguage language, bool backslashesEscaped) {
    std::string out;
    out.reserve(text.str().size() + 8);
    AppendEscapedLiteral(out, text.str(), language, backslashesEscaped);
    return CString(std::move(out));
}

// Doubles each backslash and adds a third before a quote, so that the quote is escaped too: a\"b
// becomes a\\\"b. AppendEscapedLiteral keeps this as two pairs, and the literal reads back as
// a\"b.
CString EscapeBackslashes(const CString& text) {
    CString out;
    int length = text.GetLength();
    for (int i = 0; i < length; ++i) {
        char c = text[i];
        if (c == '\\') {
            bool beforeQuote = i + 1 < length && (text[i + 1] == '"' || text[i + 1] == '\'');
            out += beforeQuote ? "\\\\\\" : "\\\\";
        } else {
            out += c;
        }
    }
    return out;
}

// ItemLink may return a reference to the local joined, so the result has to leave here by value.
CString GetItemLink(const CMenuSettings& s, const FileDescription& e) {
    CString joined;
    return ItemLink(EntrySettings(s), e, joined);
}

void WriteItemTextAndLink(std::ostream& out, const CMenuSettings& s, GenerationContext& context,
                          const FileDescription& e, LiteralLanguage language) {
    std::string line;
    AppendItemTextAndLink(line, EntrySettings(s), context, e, language);
    out << line;
}

void WriteItemFrame(std::ostream& out, const CMenuSettings&, GenerationContext&,
                    const FileDescription& e, LiteralLanguage language) {
    std::string line;
    AppendItemFrame(line, e, language);
    out << line;
}

void WriteItemAttributes(std::ostream& out, const CMenuSettings& s, GenerationContext& context,
                         const FileDescription& e, LiteralLanguage language) {
    std::string line;
    AppendItemAttributes(line, EntrySettings(s), context, e, language);
    out << line;
}

bool WritePopupAttributes(std::ostream& out, const CMenuSettings& s, GenerationContext&,
                          const FileDescription& e, const CString& prefix, const CString& suffix,
                          LiteralLanguage language) {
    std::string text;
    if (!AppendPopupAttributes(text, EntrySettings(s), e, prefix.str(), suffix.str(), language)) return false;
    out << text;
    return true;
}

namespace {

// WritePopupArrays into text, which goes to out whenever it holds kChunk bytes:
// a big menu has tens of thousands of lines, each too small to write alone.
constexpr std::size_t kChunk = std::size_t(64) << 10;

// Writes this folder's array in one pass and its sub-folders' arrays in a second, because one
// array must be closed before the next begins. The whole recursion shares text; what is left in it
// at the end is written by WritePopupArrays.
void AppendPopupArrays(std::string& text, std::ostream& out, const EntrySettings& a,
                       GenerationContext& context, const TreeDescription& folder,
                       const CString& menuName, int number, const CString& prefix) {
    CString array;
    // For menu m1, number 2 and an empty prefix the name is m1mn2. If its third child is a folder,
    // that one gets prefix 2_ and number 3, so m1mn2_3.
    array.Format("%smn%s%d", menuName.GetString(), prefix.GetString(), number);

    bool isFolder = false;
    bool first = true;
    TreeDescription::ChildIterator children(folder);
    while (FileDescription* child = children.Next(isFolder)) {
        // The header waits for the first child, so an empty folder writes neither an array nor a
        // prop line.
        if (first) {
            AppendPopupAttributes(text, a, folder, ("document." + array + "prop=\"").str(), "\";\n",
                                  LiteralLanguage::JavaScript);
            text += array.str();
            text += " = new Array\n(\n";
        } else {
            text += ',';
        }
        first = false;
        AppendItemTextAndLink(text, a, context, *child, LiteralLanguage::JavaScript);
        // The order within an item is text, link, folder flag, frame, attributes; the writers
        // around this line must keep it.
        text += isFolder ? ",1" : ",0";
        AppendItemFrame(text, *child, LiteralLanguage::JavaScript);
        AppendItemAttributes(text, a, context, *child, LiteralLanguage::JavaScript);
        text += '\n';
        // Checked after a whole item, so text can pass kChunk by the length of that item.
        if (text.size() >= kChunk) {
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
            text.clear();
        }
    }
    if (!first) text += ")\n\n";

    int count = 0;
    CString subPrefix;
    subPrefix.Format("%s%d_", prefix.GetString(), number);
    TreeDescription::ChildIterator again(folder);
    while (FileDescription* child = again.Next(isFolder)) {
        // Counts plain entries too, so the number is the child's place in the folder, not its
        // place among the sub-folders.
        ++count;
        if (!isFolder) continue;
        AppendPopupArrays(text, out, a, context, *static_cast<TreeDescription*>(child), menuName,
                          count, subPrefix);
    }
}

}  // namespace

void WritePopupArrays(std::ostream& out, const CMenuSettings& s, GenerationContext& context,
                      const TreeDescription& folder, const CString& menuName, int number,
                      const CString& prefix) {
    std::string text;
    text.reserve(kChunk + 4096);
    AppendPopupArrays(text, out, EntrySettings(s), context, folder, menuName, number, prefix);
    // Writes the rest that never reached kChunk; without it the last arrays would be cut off.
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void WriteIconImage(const CString& iconPath, GenerationContext& context,
                    const CMenuSettings& settings, std::ostream& out, const char* className,
                    bool trailingSpace, int minimumWidth) {
    if (iconPath.IsEmpty()) return;
    // This placeholder is written as it stands, without a tag or a target name.
    if (iconPath == "(icon)") {
        out << iconPath;
        return;
    }
    CString target = context.fileList.GetTargetName(iconPath);
    CString source = AttributeValue(JoinPath(GetImageHtmlFolder(context, settings), target, true));
    int width = 0, height = 0;
    bool measured = false;
    try {
        measured = ImagePlugIn::GetImageSize(ImagePlugIn::GetLibraryPath(), iconPath, width,
                                             height) != 0;
    } catch (const std::exception&) {
        // No plug-in: the icon is written without its size.
        measured = false;
    }
    out << " <img src='" << source << "' ";
    // A size of 0 is left out, since the browser would then give the icon no extent.
    if (measured && width > 0 && height > 0)
        out << "width='" << width << "' height='" << height << "' ";
    out << "style='border-style:none;vertical-align:middle";
    // Pads a narrow icon on the left: a minimum of 20 and a width of 16 give a margin of 4px. An
    // icon that could not be measured gets none, as its width is unknown.
    if (minimumWidth > 0 && measured && minimumWidth > width)
        out << ";margin-left:" << minimumWidth - width << "px";
    out << "' ";
    if (className != nullptr) out << "class='" << className << "' ";
    out << "alt='' />";
    if (trailingSpace) out << " ";
}

CString GetArrowImageName(int style, bool vertical) {
    static const char* const kVertical[] = {"exp2sm.gif", "exp2.gif", "exp2smw.gif", "exp2w.gif"};
    static const char* const kHorizontal[] = {"exp2dsm.gif", "exp2d.gif", "exp2dsmw.gif",
                                              "exp2dw.gif"};
    if (style < 0) return CString();
    if (style < 4) return vertical ? kVertical[style] : kHorizontal[style];
    CString name;
    // In expn%ddsm.gif only the first d belongs to the format. Style 5 gives expn2sm.gif for
    // vertical and expn2dsm.gif otherwise.
    name.Format(vertical ? "expn%dsm.gif" : "expn%ddsm.gif", style - 3);
    return name;
}

void GetArrowImagePath(bool skip, const CMenuSettings& s, CString& path, bool& found) {
    // Both results are reset first, so the caller gets an empty path and false when arrows are off
    // or skip is set.
    path.Empty();
    found = false;
    if (s.Int(kTopLevelArrows) == 0 || skip) return;
    path = JoinPath(GetAppFolder(), "graphics\\" + GetArrowImageName(s.Int(kArrowStyle), s.Int(kOrientation) != 0));
    found = true;
}

void WriteSoundEmbeds(const CMenuSettings& s, GenerationContext& context, std::ostream& out) {
    const int keys[] = {3108, 3112, 3116};
    for (int i = 0; i < 3; ++i) {
        const CString& sound = s.Text(keys[i]);
        // An empty slot keeps its number: with only the second sound set, the one element written
        // is sndMnu2.
        if (sound.IsEmpty()) continue;
        CString target = context.fileList.GetTargetName(sound);
        CString source = AttributeValue(JoinPath(GetImageHtmlFolder(context, s), target, true));
        out << "<embed src='" << source
            << "' autostart='false' hidden='true' id='sndMnu" << i + 1
            << "' enablejavascript='true' />\n";
    }
}

// Goes depth first, so a folder's own link comes before those of its children. A folder without a
// link writes nothing for itself, but its children are still visited.
void WriteNoscriptLinks(const TreeDescription& folder, std::ostream& out) {
    bool isFolder = false;
    TreeDescription::ChildIterator children(folder);
    while (FileDescription* child = children.Next(isFolder)) {
        if (!child->secondLink.IsEmpty())
            out << "<a href=\"" << AttributeValue(child->secondLink) << "\">" << child->textPrefix() << child->text
                << "</a> | \n";
        if (isFolder) WriteNoscriptLinks(*static_cast<TreeDescription*>(child), out);
    }
}

// For id a and file b.gif the line is document.write(stp+"'a'"+stq+"b.gif'>"); so the page's
// script must define stp and stq before it runs, and stq has to open the quote that is closed
// here.
void WriteImagePreload(std::ostream& out, const CString& id, const CString& file) {
    out << "document.write(" << "stp+" << "\"'" << id << "'\"" << "+stq+" << '"' << file << "'>"
        << '"' << ");\n";
}
