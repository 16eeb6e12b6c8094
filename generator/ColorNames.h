#pragma once
// Colour names and colour texts of the settings and item properties, turned into
// colour values: red in the lowest byte, then green, then blue, the top byte 0
// (so the HTML colour #RRGGBB is 0x00BBGGRR).
#include "platform/mfc/Afx.h"
#include "platform/mfc/CString.h"

using COLORREF = DWORD;

// One entry of the named-colour table; the table ends with an entry whose name
// is null.
struct NamedColor {
    const char* name;
    BYTE red;
    BYTE green;
    BYTE blue;
};

// The 147 extended colour keywords of CSS, in mixed case, alphabetical except
// that "Grey" stands between "Gray" and "Green".
extern const NamedColor kNamedColors[];

// The first entry whose name equals the text ignoring case (the text is not
// trimmed); false when there is none.
bool LookupColorByName(const CString& name, COLORREF& color);
// The first entry with the value's red, green and blue bytes; false when there
// is none.
bool LookupColorName(COLORREF color, CString& name);

// A colour text of the settings: one of the 16 basic HTML names, or seven
// characters whose last six are the hexadecimal red, green and blue bytes;
// anything else gives the button-face colour.
COLORREF ParseColorString(const CString& text);

// The system's button-face colour, which ParseColorString gives for a text it
// cannot read.
COLORREF GetButtonFaceColor();
