#pragma once
// Values the writers derive from the 'g' record; several writers need them.
class CMenuSettings;

// Whether any of the three sound files of the menu is set.
bool HasMenuSounds(const CMenuSettings& settings);
