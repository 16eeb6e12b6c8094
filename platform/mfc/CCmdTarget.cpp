/*
 * Routes commands, notifications and command updates to the handler found in an object's message
 * maps. OnCmdMsg splits its code into a message and a 16-bit notification code and runs the first
 * entry that matches. CCmdUI::DoUpdate takes the same path with itself as the extra argument, and
 * the handler answers by calling back into that object.
 */
#include "platform/mfc/CCmdTarget.h"

#include "platform/win32/Menu.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    // The null handler ends the table for FindEntry; the null base in the map ends its walk.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr, nullptr}};
    static const AFX_MSGMAP map = {nullptr, entries};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

BOOL CCmdTarget::OnCmdMsg(UINT id, int code, void* extra, void*) {
    // Commands and control notifications come as WM_COMMAND with their code;
    // notifications and reflected ones carry their message in the high word.
    UINT message = WM_COMMAND;
    WORD wanted = LOWORD(static_cast<DWORD>(code));
    bool byId = true;
    // CN_UPDATE_COMMAND_UI is -1, so its high word is 0xFFFF and must not be taken for a message.
    // A code of 0x004EFFFE gives WM_NOTIFY with 0xFFFE; reflected messages match without looking
    // at the id.
    if (code != CN_UPDATE_COMMAND_UI && HIWORD(static_cast<DWORD>(code)) != 0) {
        message = HIWORD(static_cast<DWORD>(code));
        byId = message == WM_NOTIFY;
    }
    const AFX_MSGMAP_ENTRY* entry = FindEntry([&](const AFX_MSGMAP_ENTRY& e) {
        return e.nMessage == message && e.pRegistered == nullptr && LOWORD(e.nCode) == wanted &&
               (!byId || (id >= e.nID && id <= e.nLastID));
    });
    if (entry == nullptr)
        return FALSE;
    // Stays local: WM_NOTIFY handlers have a result pointer of their own in extra.
    LRESULT result = 0;
    return entry->handler(this, *entry, message, id, code, extra, &result);
}

void CCmdUI::Enable(BOOL on) {
    m_bEnabled = on;
    if (m_pMenu != nullptr)
        EnableMenuItem(m_pMenu, m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int check) {
    m_nCheck = check;
    if (m_pMenu != nullptr)
        CheckMenuItem(m_pMenu, m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
}

void CCmdUI::SetText(LPCSTR text) {
    if (m_pMenu != nullptr)
        ModifyMenuA(m_pMenu, m_nIndex, MF_BYPOSITION | MF_STRING, m_nID, text);
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target) {
    // Both flags are cleared first, so an object used for several items carries nothing over from
    // the last one.
    m_bEnableChanged = FALSE;
    m_bContinueRouting = FALSE;
    const BOOL handled = target != nullptr && target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    return handled && !m_bContinueRouting;
}
