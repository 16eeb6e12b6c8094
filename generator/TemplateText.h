#pragma once
// Shared by the bar and item templates: markup rendered through a temporary
// file, and markup turned into the text of a double-quoted JavaScript literal.
#include <functional>
#include <ostream>

#include "platform/mfc/CString.h"

// Writes through `write` into a new temporary file in text mode, reads it back
// and deletes it. False, with an empty text, when the file fails.
bool RenderThroughTempFile(const std::function<void(std::ostream&)>& write, CString& text);

// "\" doubled, LF as \n, CR as \r, '"' as \", and "</script" (any case) as "<\/script" so
// the literal cannot end the script element it stands in.
CString EscapeTemplateText(const CString& markup);
