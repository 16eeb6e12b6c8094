#pragma once
// The plug-in's private copy of the settings block: text fields, clamping and
// the font check that InitPlugIn runs on it.
#include "imageplugin/Images.h"
#include "imageplugin/MenuItem.h"
#include "imageplugin/PlugInSettings.h"
#include "imageplugin/Text.h"

#include <string>

namespace glintwork {

using TextField = char[PLUGIN_TEXT_FIELD_SIZE];

// The text of a field, never more than its 1023 bytes.
std::string FieldText(const TextField& field);
void SetFieldText(TextField& field, const std::string& text);
// The copy must not trust the caller to end every field with a NUL.
void TerminateTextFields(PlugInSettings& settings);

// Clamps the fields, adjusts paddings, settles on a font that can be made and
// widens the left margin for a centred arrow; false when no font works, the
// arrow image cannot be read or a padding or margin grows beyond any bar.
bool ValidateSettings(PlugInSettings& settings, FontProbe& fonts, ImageSource& images);

// The item's text as UTF-8; false when it does not convert or needs more than
// 1024 UTF-16 units with its terminator.
bool ConvertItemText(const std::string& text, int codePage, std::string& utf8);

// How texts are aligned in their boxes: left, centre or right.
TextAlignment TextAlignmentOf(const PlugInSettings& settings);

// The font an item's text is measured and drawn with, at size x scale.
bool ItemFont(const PlugInSettings& settings, const MenuItem& item, FontRequest& font);

}  // namespace glintwork
