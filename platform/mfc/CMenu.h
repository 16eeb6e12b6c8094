/*
 * Ties a menu handle to an object's lifetime and forwards item operations to the Win32 menu
 * functions. CreatePopupMenu has to succeed before items are added or the menu is shown.
 */
#pragma once
// CMenu: a pop-up menu the object owns (destroyed with it).
#include "platform/mfc/Afx.h"
#include "platform/win32/Menu.h"

class CWnd;

class CMenu : public CObject {
public:
    CMenu() = default;
    // After an explicit DestroyMenu the handle is null and this does nothing.
    ~CMenu() override { DestroyMenu(); }

    HMENU m_hMenu = nullptr;
    operator HMENU() const { return m_hMenu; }
    HMENU GetSafeHmenu() const { return m_hMenu; }

    BOOL CreatePopupMenu();
    BOOL DestroyMenu();
    // The defaults let a separator be added with MF_SEPARATOR alone.
    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, LPCSTR text = nullptr) { return ::AppendMenuA(m_hMenu, flags, id, text); }
    BOOL InsertMenu(UINT position, UINT flags, UINT_PTR id = 0, LPCSTR text = nullptr) {
        return ::InsertMenuA(m_hMenu, position, flags, id, text);
    }
    // The flags say how an item is named: MF_BYPOSITION takes a zero-based place, while
    // MF_BYCOMMAND, which is 0 and so the default, takes a command id.
    BOOL DeleteMenu(UINT position, UINT flags) { return ::DeleteMenu(m_hMenu, position, flags); }
    UINT EnableMenuItem(UINT item, UINT flags) { return ::EnableMenuItem(m_hMenu, item, flags); }
    UINT CheckMenuItem(UINT item, UINT flags) { return ::CheckMenuItem(m_hMenu, item, flags); }
    UINT GetMenuItemCount() const { return static_cast<UINT>(::GetMenuItemCount(m_hMenu)); }
    UINT GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }
    UINT GetMenuState(UINT item, UINT flags) const { return ::GetMenuState(m_hMenu, item, flags); }
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect = nullptr);
};
