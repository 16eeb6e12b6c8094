#pragma once
// Values the writers derive from the 'g' record and the skin's ".qbb" file;
// several writers need them. The skin file is the generation's
// (GenerationContext::Skin).
#include "platform/mfc/CString.h"

class CMenuSettings;
class SkinFile;

// Whether any of the three sound files of the menu is set.
bool HasMenuSounds(const CMenuSettings& settings);

bool HasBitmapPopups(const CMenuSettings& settings, const SkinFile& skin);
// 0 none, 1 simple hover, 2 advanced hover.
int GetBitmapTopLevelMode(const CMenuSettings& settings, const SkinFile& skin);
bool HasBitmapTopLevelItems(const CMenuSettings& settings, const SkinFile& skin);
// True when the top-level bar has a border; width and colour are set either way.
bool GetTopLevelBorder(const CMenuSettings& settings, int& width, CString& colour);
// The colour at `number` of the extra highlight or background colour list.
CString GetExtraColor(const CMenuSettings& settings, int number, bool highlight);
