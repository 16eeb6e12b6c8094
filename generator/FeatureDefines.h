#pragma once
// The optimiser defines of a drop-down menu script and the writers of the menu's
// appearance: CSS declarations, the top-level style block, the bar's style
// attribute and the `.attr` array.
#include <ostream>

#include "platform/mfc/CString.h"

class CMenuSettings;
struct GenerationContext;

// Replaces `defines` with the "#define" lines of the features the menu uses, or
// "#alldef\n" when optimising is off.
void WriteMenuDefines(int optimize, bool bitmapPopups, const CMenuSettings& settings,
                      const GenerationContext& context, CString& defines);

// `style="..."` with the bar's opacity and border and the extra text; nothing at
// all when there is none of the three.
void WriteBarStyleAttribute(const CMenuSettings& settings, std::ostream& output,
                            const char* extra = nullptr);
// CSS declarations of one appearance block, each followed by "; ".
void WriteFontStyle(const CMenuSettings& settings, std::ostream& output, bool variant, int level,
                    bool colourOnly, bool explicitNormal);
// The one document.write statement with the top-level style block.
void WriteTopLevelCss(std::ostream& output, const CMenuSettings& settings, bool bitmapBackground,
                      bool bitmapSkin);
// menuName + ".attr = new Array (...);" for the pop-up appearance.
void WriteMenuAttributes(const CMenuSettings& settings, std::ostream& output,
                         const CString& menuName);
// The text escaped for a double-quoted JavaScript string: backslash, double
// quote, CR, LF and "</". Other texts come back unchanged.
CString EscapeJsString(const CString& text);
// The same for a JavaScript string in either kind of quotes: "'" as well.
CString EscapeJsLiteral(const CString& text);
