/*
 * Creates, destroys and shows the pop-up menu held in m_hMenu, where null means that there is
 * none.
 */
#include "platform/mfc/CMenu.h"

#include "platform/mfc/CWnd.h"

BOOL CMenu::CreatePopupMenu() {
    if (m_hMenu != nullptr)
        return FALSE;
    m_hMenu = ::CreatePopupMenu();
    return m_hMenu != nullptr;
}

BOOL CMenu::DestroyMenu() {
    if (m_hMenu == nullptr)
        return FALSE;
    const BOOL destroyed = ::DestroyMenu(m_hMenu);
    // Cleared even if the call failed, so a second DestroyMenu, such as the destructor's, returns
    // FALSE without touching the old handle.
    m_hMenu = nullptr;
    return destroyed;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect) {
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner != nullptr ? owner->m_hWnd : nullptr, rect);
}
