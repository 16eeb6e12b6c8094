/*
 * Answers whether one runtime class is, or derives from, another by following m_pBaseClass and
 * comparing descriptor addresses, not names.
 */
#include "platform/mfc/Afx.h"

const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr, nullptr};

// A class counts as derived from itself, and a null base gives FALSE.
BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
    for (const CRuntimeClass* cls = this; cls != nullptr; cls = cls->m_pBaseClass) {
        if (cls == base)
            return TRUE;
    }
    return FALSE;
}
