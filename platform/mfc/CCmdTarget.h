#pragma once
// Objects that take messages and commands through message maps: a table per
// class, searched from the object's own class down to its bases.
#include "platform/mfc/Afx.h"
#include "platform/win32/Messages.h"

class CCmdTarget;
class CCmdUI;

// One entry of a message map. `handler` unpacks the message for the member
// function it was made for and answers whether it handled the message.
struct AFX_MSGMAP_ENTRY {
    UINT nMessage;        // WM_*, WM_COMMAND/WM_NOTIFY (+ WM_REFLECT_BASE when reflected)
    UINT nCode;           // notification or command code
    UINT nID;             // control or command id range
    UINT nLastID;
    const UINT* pRegistered;  // ON_REGISTERED_MESSAGE: the variable that holds the number
    BOOL (*handler)(CCmdTarget* target, const AFX_MSGMAP_ENTRY& entry, UINT message, WPARAM wParam, LPARAM lParam,
                    void* extra, LRESULT* result);
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Command codes for OnCmdMsg.
enum : int {
    CN_COMMAND = 0,
    CN_UPDATE_COMMAND_UI = -1,
};

// What WM_NOTIFY hands a notify handler.
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    // Routes a command (CN_COMMAND), a command's update (CN_UPDATE_COMMAND_UI,
    // extra: the CCmdUI) or a notification (MAKELONG(code, WM_NOTIFY), extra:
    // AFX_NOTIFY) through the message map; TRUE when an entry took it.
    virtual BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo);

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
    // The first entry of the maps (own class first) that passes the test.
    template <typename Test>
    const AFX_MSGMAP_ENTRY* FindEntry(Test test) const {
        for (const AFX_MSGMAP* map = GetMessageMap(); map != nullptr;
             map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
            for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->handler != nullptr; ++entry) {
                if (test(*entry))
                    return entry;
            }
        }
        return nullptr;
    }
};

// The state of a command's user interface (a menu item), asked of its handler.
class CCmdUI {
public:
    UINT m_nID = 0;
    UINT m_nIndex = 0;
    HMENU m_pMenu = nullptr;
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;

    virtual ~CCmdUI() = default;
    virtual void Enable(BOOL on = TRUE);
    virtual void SetCheck(int check = 1);
    virtual void SetText(LPCSTR text);
    void ContinueRouting() { m_bContinueRouting = TRUE; }
    // Asks the target; TRUE when a handler answered.
    BOOL DoUpdate(CCmdTarget* target);

    BOOL m_bEnabled = TRUE;  // what the handler left, for callers without a menu
    int m_nCheck = 0;
};

// The message map of a class: DECLARE_MESSAGE_MAP() in the class,
// BEGIN_MESSAGE_MAP(Class, Base) ... END_MESSAGE_MAP() in a source file, with
// the ON_* entries of platform/mfc/MessageMap.h between them.
#define DECLARE_MESSAGE_MAP()                      \
protected:                                         \
    static const AFX_MSGMAP* GetThisMessageMap(); \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                       \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                \
        using ThisClass = theClass;                                                  \
        using TheBaseClass = baseClass;                                              \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                                  \
    {0, 0, 0, 0, nullptr, nullptr}};                                                       \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
    return &messageMap;                                                                    \
    }
