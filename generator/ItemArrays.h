#pragma once
// The item values that the run-time script receives (text with right icon,
// link, frame and the keyed attribute string), the pop-up arrays of a static
// menu, icon markup, the stock arrow names, sound elements, the plain link list
// and image preloads.
#include <ostream>

#include "platform/mfc/CString.h"

class CMenuSettings;
class FileDescription;
class TreeDescription;
struct GenerationContext;

// The language of the string literal a value is written into. Every value is
// escaped once, for that language.
enum class LiteralLanguage {
    JavaScript,
    Php,
    Java,
    VisualBasic,  // VBScript and VB.NET
    Cfml,
};

// What a literal of the language still needs after the writers' own escapes.
// `backslashesEscaped`: the text went through EscapeBackslashes, so each of its
// backslashes already starts an escape pair (only for JavaScript, Java, PHP).
CString EscapeLiteral(const CString& text, LiteralLanguage language, bool backslashesEscaped);

void WriteItemTextAndLink(std::ostream& output, const CMenuSettings& settings,
                          GenerationContext& context, const FileDescription& entry,
                          LiteralLanguage language = LiteralLanguage::JavaScript);
void WriteItemFrame(std::ostream& output, const CMenuSettings& settings,
                    GenerationContext& context, const FileDescription& entry,
                    LiteralLanguage language = LiteralLanguage::JavaScript);
void WriteItemAttributes(std::ostream& output, const CMenuSettings& settings,
                         GenerationContext& context, const FileDescription& entry,
                         LiteralLanguage language = LiteralLanguage::JavaScript);
// The ";w:" and ";p:" parts between prefix and suffix; false when nothing was
// written. Prefix and suffix are written as given.
bool WritePopupAttributes(std::ostream& output, const CMenuSettings& settings,
                          GenerationContext& context, const FileDescription& entry,
                          const CString& prefix, const CString& suffix,
                          LiteralLanguage language = LiteralLanguage::JavaScript);
CString GetItemLink(const CMenuSettings& settings, const FileDescription& entry);
CString EscapeBackslashes(const CString& text);

// The array of the folder's pop-up, then those of its sub-folders.
void WritePopupArrays(std::ostream& output, const CMenuSettings& settings,
                      GenerationContext& context, const TreeDescription& folder,
                      const CString& menuName, int number, const CString& prefix);

// An <img> of the icon, measured through the image plug-in when it can be.
void WriteIconImage(const CString& iconPath, GenerationContext& context,
                    const CMenuSettings& settings, std::ostream& output, const char* className,
                    bool trailingSpace, int minimumWidth);

// Empty for a negative style.
CString GetArrowImageName(int arrowStyle, bool vertical);
void GetArrowImagePath(bool skip, const CMenuSettings& settings, CString& path, bool& found);

void WriteSoundEmbeds(const CMenuSettings& settings, GenerationContext& context,
                      std::ostream& output);
void WriteNoscriptLinks(const TreeDescription& folder, std::ostream& output);
void WriteImagePreload(std::ostream& output, const CString& id, const CString& file);
