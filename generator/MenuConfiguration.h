#pragma once
// The head of a drop-down menu's configuration script: the version line, the
// menu object and the properties through which the run-time menu script learns
// the menu's behaviour and look.
#include <ostream>

#include "platform/mfc/CString.h"

class CMenuSettings;
struct GenerationContext;

// Writes the version line, the object lines and every property of the menu
// `menuName` (base name `baseName`, level count at most 9). Setting texts are
// written as escaped JavaScript literals; the level offset as its leading
// integer. Takes values of the skin's ".qbb" file only with `bitmapPopups`.
void WriteMenuConfiguration(std::ostream& output, const CMenuSettings& settings,
                            const GenerationContext& context, const CString& menuName,
                            const CString& baseName, int levelCount, bool bitmapBackgrounds,
                            bool imageTopLevelBar, bool bitmapPopups);

// The leading integer of a text (blanks, an optional sign, decimal digits);
// 0 when it does not start with one.
int LeadingInteger(const CString& text);
