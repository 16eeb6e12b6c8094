#include "generator/DerivedSettings.h"

#include "document/MenuSettings.h"

bool HasMenuSounds(const CMenuSettings& settings) {
    for (int key : {3108, 3112, 3116})
        if (!settings.Text(key).IsEmpty()) return true;
    return false;
}
