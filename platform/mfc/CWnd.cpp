/*
 * Ties window handles to C++ objects and routes window messages through them. AfxWndProc looks up
 * the object for a handle, AfxCallWndProc pushes the message on a per-thread stack, and WindowProc
 * tries the message map before the procedure the window had earlier. Default and the reflection to
 * child controls read the top of that stack, so they work only while a message is being
 * dispatched. A hook attaches a window during its creation, and OnNcDestroy undoes the tie when
 * the window ends. The handle maps are per thread too, so an object is found only on the thread
 * that attached it.
 */
#include "platform/mfc/CWnd.h"

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/mfc/CException.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/Hooks.h"

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

namespace {

// Per thread, as the library keeps them: the objects attached to windows, and
// the temporary ones FromHandle made for windows no object holds.
struct HandleMaps {
    // These pointers are not owned: Attach adds an entry and Detach removes it, while the object's
    // lifetime is left to whoever made it.
    std::map<HWND, CWnd*> permanent;
    // These objects are owned by the map, so erasing an entry deletes the object and ends every
    // pointer FromHandle gave out for it.
    std::map<HWND, std::unique_ptr<CWnd>> temporary;
    int madeSinceSweep = 0;
};

HandleMaps& Maps() {
    thread_local HandleMaps maps;
    return maps;
}

// Temporary objects of windows that have gone are dropped now and then.
void SweepTemporaries(HandleMaps& maps) {
    // The counter limits the scan of the whole map to one call in 64: calls 1 to 63 return here,
    // and call 64 resets the count and sweeps.
    if (++maps.madeSinceSweep < 64)
        return;
    maps.madeSinceSweep = 0;
    for (auto it = maps.temporary.begin(); it != maps.temporary.end();) {
        if (!::IsWindow(it->first)) {
            // With the handle cleared first, the destructor finds nothing to destroy or detach.
            it->second->m_hWnd = nullptr;
            it = maps.temporary.erase(it);
        } else {
            ++it;
        }
    }
}

// The messages the thread's objects are handling, innermost last.
std::vector<MSG>& CurrentMessages() {
    // This is a stack because handling one message can send another. The nested dispatch pushes
    // its own entry, and the outer message is current again once that is popped.
    thread_local std::vector<MSG> messages;
    return messages;
}

// The object CreateEx is making a window for, until its first message.
thread_local CWnd* creating = nullptr;
thread_local HHOOK creationHook = nullptr;
thread_local HHOOK filterHook = nullptr;

// The system's modal loops (dialog boxes) offer their messages to the
// library's pre-translation too.
LRESULT CALLBACK MessageFilter(int code, WPARAM wParam, LPARAM lParam) {
    // A negative code must go straight to the next hook. Returning 1 tells the modal loop that the
    // message is taken, so it does not dispatch it.
    if (code >= 0 && AfxPreTranslateMessage(reinterpret_cast<MSG*>(lParam)))
        return 1;
    return CallNextHookEx(filterHook, code, wParam, lParam);
}

}  // namespace

struct AfxCreation {
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
        // HCBT_CREATEWND arrives before the window's first message, so an object attached here
        // also sees WM_NCCREATE and WM_CREATE.
        if (code == HCBT_CREATEWND && creating != nullptr) {
            CWnd* wnd = creating;
            // Cleared before anything else runs, so that a further window created from
            // PreSubclassWindow or a message handler is not attached to the same object.
            creating = nullptr;
            HWND hwnd = reinterpret_cast<HWND>(wParam);
            wnd->Attach(hwnd);
            wnd->PreSubclassWindow();
            auto old = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
            // If the class already uses AfxWndProc, keeping it as m_pfnSuper would make
            // DefWindowProc call back into this object without end.
            if (old != &AfxWndProc)
                wnd->m_pfnSuper = old;
        }
        return CallNextHookEx(creationHook, code, wParam, lParam);
    }
    static void Begin(CWnd* wnd) {
        // Both hooks are set once per thread and stay installed. While creating is null, the
        // creation hook just passes calls on.
        if (creationHook == nullptr)
            creationHook = SetWindowsHookExA(WH_CBT, Hook, nullptr, GetCurrentThreadId());
        if (filterHook == nullptr)
            filterHook = SetWindowsHookExA(WH_MSGFILTER, MessageFilter, nullptr, GetCurrentThreadId());
        creating = wnd;
    }
    // Creation can fail before the hook has run; without this reset the thread's next window would
    // be attached to the wrong object.
    static void End() { creating = nullptr; }
};

void AfxHookWindowCreate(CWnd* wnd) { AfxCreation::Begin(wnd); }

void AfxUnhookWindowCreate() { AfxCreation::End(); }

LRESULT CALLBACK AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    // This is the case once an object has detached while the window still has this procedure; its
    // messages then get the system's default treatment.
    if (wnd == nullptr)
        return ::DefWindowProcA(hwnd, message, wParam, lParam);
    return AfxCallWndProc(wnd, hwnd, message, wParam, lParam);
}

LRESULT AfxCallWndProc(CWnd* wnd, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto& messages = CurrentMessages();
    messages.push_back(MSG{hwnd, message, wParam, lParam, 0, {}});
    // The destructor pops the entry on an exception as well. It touches only the thread's stack,
    // not wnd, because PostNcDestroy may have deleted the object by then.
    struct Pop {
        ~Pop() { CurrentMessages().pop_back(); }
    } pop;
    return wnd->WindowProc(message, wParam, lParam);
}

const MSG* AfxGetCurrentMessage() {
    const auto& messages = CurrentMessages();
    // The pointer leads into the vector, so a nested dispatch can invalidate it. Callers should
    // read the fields before they call anything that may send messages.
    return messages.empty() ? nullptr : &messages.back();
}

CWnd::~CWnd() {
    // Only an attached object takes its window down with it; a temporary one merely lets go of the
    // handle. Virtual calls made from here on resolve to CWnd's own versions, so overrides in
    // derived classes do not run for the window's last messages.
    if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
    // After a normal destruction OnNcDestroy has already cleared the handle, and this step is
    // skipped.
    if (m_hWnd != nullptr)
        Detach();
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
    auto& permanent = Maps().permanent;
    auto it = permanent.find(hwnd);
    return it == permanent.end() ? nullptr : it->second;
}

CWnd* CWnd::FromHandle(HWND hwnd) {
    if (hwnd == nullptr)
        return nullptr;
    // An attached object takes precedence, so a temporary one is made only for a window without an
    // object on this thread.
    if (CWnd* attached = FromHandlePermanent(hwnd))
        return attached;
    HandleMaps& maps = Maps();
    auto& slot = maps.temporary[hwnd];
    if (!slot) {
        SweepTemporaries(maps);
        slot = std::make_unique<CWnd>();
        slot->m_hWnd = hwnd;
    }
    return slot.get();
}

BOOL CWnd::Attach(HWND hwnd) {
    // Keeps the tie one to one: an object holds at most one window, and a window has at most one
    // attached object per thread.
    if (hwnd == nullptr || m_hWnd != nullptr || FromHandlePermanent(hwnd) != nullptr)
        return FALSE;
    HandleMaps& maps = Maps();
    auto temporary = maps.temporary.find(hwnd);
    // The attached object replaces a temporary one for the same handle, so pointers FromHandle
    // returned earlier for this window must not be used any more.
    if (temporary != maps.temporary.end()) {
        temporary->second->m_hWnd = nullptr;
        maps.temporary.erase(temporary);
    }
    maps.permanent[hwnd] = this;
    m_hWnd = hwnd;
    return TRUE;
}

HWND CWnd::Detach() {
    HWND hwnd = m_hWnd;
    if (hwnd != nullptr) {
        auto& permanent = Maps().permanent;
        auto it = permanent.find(hwnd);
        // A temporary object can hold a handle that belongs to another object's entry, so only an
        // entry naming this object is removed. The window procedure is not touched here;
        // UnsubclassWindow restores it.
        if (it != permanent.end() && it->second == this)
            permanent.erase(it);
    }
    m_hWnd = nullptr;
    return hwnd;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
    // Attaching comes before the procedure is swapped because AfxWndProc finds the object through
    // the map. In the other order, messages arriving in between would bypass the object.
    if (!::IsWindow(hwnd) || !Attach(hwnd))
        return FALSE;
    // At this point m_hWnd is set but the window still runs its old procedure.
    PreSubclassWindow();
    auto old = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    if (old != &AfxWndProc)
        m_pfnSuper = old;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    HWND item = parent != nullptr ? ::GetDlgItem(parent->m_hWnd, static_cast<int>(id)) : nullptr;
    return item != nullptr && SubclassWindow(item);
}

HWND CWnd::UnsubclassWindow() {
    // The old procedure goes back while m_hWnd is still known, since Detach clears it.
    if (m_pfnSuper != nullptr)
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

namespace {

const char* LibraryClass() {
    // The static initializer runs once per process, on first use, even when several threads create
    // windows at the same time.
    static const char* name = [] {
        WNDCLASSA wc{};
        wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        // Messages still reach the object, because the creation hook replaces this procedure with
        // AfxWndProc on the window itself.
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.lpszClassName = "AfxWnd";
        AfxRegisterClass(&wc);
        return "AfxWnd";
    }();
    return name;
}

}  // namespace

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // A derived class can change cs before creation; a null class name that gets this far is
    // filled in here.
    if (cs.lpszClass == nullptr)
        cs.lpszClass = LibraryClass();
    return TRUE;
}

BOOL CWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  CCreateContext*) {
    return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                    UINT id, LPVOID param) {
    // The rectangle's edges become a size: left 10 and right 110 give a width of 100. The child's
    // id travels in the menu parameter, where CreateWindowEx expects it for child windows.
    return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent != nullptr ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), param);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU idOrMenu, LPVOID param) {
    if (m_hWnd != nullptr)
        return FALSE;
    CREATESTRUCT cs{};
    cs.dwExStyle = exStyle;
    cs.lpszClass = className;
    cs.lpszName = windowName;
    cs.style = static_cast<LONG>(style);
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.hwndParent = parent;
    cs.hMenu = idOrMenu;
    cs.lpCreateParams = param;
    if (!PreCreateWindow(cs)) {
        // An object that deletes itself in PostNcDestroy is freed on this path too, so no member
        // may be used after the call.
        PostNcDestroy();
        return FALSE;
    }
    // Started only after PreCreateWindow, so a window created in there does not get attached to
    // this object.
    AfxCreation::Begin(this);
    HWND hwnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                                  cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    AfxCreation::End();
    if (hwnd == nullptr) {
        // The window went again before CreateWindowEx returned (WM_NCCREATE or
        // WM_CREATE refused it); the object holds nothing.
        if (m_hWnd != nullptr)
            Detach();
        return FALSE;
    }
    // A window that exists is not enough for TRUE: the hook must also have attached it to this
    // object, and it must still be attached.
    return m_hWnd == hwnd ? TRUE : FALSE;
}

BOOL CWnd::DestroyWindow() {
    if (m_hWnd == nullptr)
        return FALSE;
    HWND hwnd = m_hWnd;
    // Determined beforehand because the window's end may delete this object through PostNcDestroy.
    // Afterwards members are touched only in the unattached case; an attached object is detached
    // by OnNcDestroy.
    const bool attached = FromHandlePermanent(hwnd) == this;
    const BOOL destroyed = ::DestroyWindow(hwnd);
    // A window not routed through this object leaves it holding nothing.
    if (!attached)
        Detach();
    return destroyed;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    // The default procedure runs only for messages left unhandled; a handler that wants it as well
    // calls Default itself.
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper != nullptr)
        return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

// Passes on the message as it arrived, not the handler's arguments. Changing a by-value argument
// therefore has no effect on the default processing, while changes made through a pointer in
// lParam do. Outside a dispatch the answer is 0.
LRESULT CWnd::Default() {
    const MSG* msg = AfxGetCurrentMessage();
    if (msg == nullptr)
        return 0;
    return DefWindowProc(msg->message, msg->wParam, msg->lParam);
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    LRESULT answer = 0;
    BOOL handled = FALSE;
    if (message == WM_COMMAND) {
        handled = OnCommand(wParam, lParam);
        answer = handled ? 1 : 0;
    } else if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // A notification without a header or sender goes to the default procedure, which lets
        // OnNotify use both without checking.
        handled = header != nullptr && header->hwndFrom != nullptr && OnNotify(wParam, lParam, &answer);
    } else if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        // The colour messages of every control kind go to the one handler.
        const AFX_MSGMAP_ENTRY* entry =
            FindEntry([](const AFX_MSGMAP_ENTRY& e) { return e.nMessage == WM_CTLCOLOR && e.pRegistered == nullptr; });
        // The kind of control is the distance from the first message of the range: WM_CTLCOLOREDIT
        // gives 1 and WM_CTLCOLORSTATIC gives 6.
        UINT type = message - WM_CTLCOLORMSGBOX;
        handled = entry != nullptr && entry->handler(this, *entry, WM_CTLCOLOR, wParam, lParam, &type, &answer);
    } else if (message == WM_REFLECT_BASE + WM_CTLCOLOR) {
        // Here lParam is the structure ReflectChildNotify built. It is unpacked into the device
        // context and window that an ordinary colour message carries, so the handler gets the same
        // arguments either way.
        auto* color = reinterpret_cast<AFX_CTLCOLOR*>(lParam);
        const AFX_MSGMAP_ENTRY* entry = FindEntry(
            [message](const AFX_MSGMAP_ENTRY& e) { return e.nMessage == message && e.pRegistered == nullptr; });
        handled = entry != nullptr && color != nullptr &&
                  entry->handler(this, *entry, message, reinterpret_cast<WPARAM>(color->hDC),
                                 reinterpret_cast<LPARAM>(color->hWnd), &color->nCtlType, &answer);
    } else {
        const AFX_MSGMAP_ENTRY* entry = FindEntry([message](const AFX_MSGMAP_ENTRY& e) {
            // The number of a registered message is known only at run time, so the entry points to
            // a variable holding it.
            if (e.pRegistered != nullptr)
                return *e.pRegistered == message;
            return e.nMessage == message && e.nCode == 0;
        });
        handled = entry != nullptr && entry->handler(this, *entry, message, wParam, lParam, nullptr, &answer);
    }
    // The result is written only for a handled message; otherwise the caller's value stays as it
    // was.
    if (handled && result != nullptr)
        *result = answer;
    return handled;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    HWND control = reinterpret_cast<HWND>(lParam);
    int code = HIWORD(wParam);
    if (control == nullptr) {
        // A menu item or accelerator: not routed while its update disables it.
        if (id == 0)
            return FALSE;
        CCmdUI state;
        state.m_nID = id;
        // The same route that would handle the command is first asked for its state. A disabled
        // command answers TRUE, so it counts as handled and goes no further.
        OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &state, nullptr);
        if (!state.m_bEnabled)
            return TRUE;
        // The high word is 0 for a menu item and 1 for an accelerator; both are routed under the
        // same code.
        code = CN_COMMAND;
    } else {
        // The control is asked before the id is checked, so a control with id 0 can still handle
        // its own notification.
        if (ReflectLastMsg(control))
            return TRUE;  // the control took its own notification
        if (id == 0)
            return FALSE;
    }
    return OnCmdMsg(id, code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    // The id comes from the sending window, not from wParam, and is read before the child's
    // handler gets a chance to destroy that window.
    const UINT id = static_cast<UINT>(::GetDlgCtrlID(header->hwndFrom));
    if (ReflectLastMsg(header->hwndFrom, result))
        return TRUE;
    AFX_NOTIFY notify{result, header};
    // The low word holds the notification code and the high word WM_NOTIFY, which keeps these
    // apart from WM_COMMAND codes. NM_CLICK, which is -2, becomes 0x004EFFFE.
    return OnCmdMsg(id, static_cast<int>(MAKELONG(static_cast<WORD>(header->code), WM_NOTIFY)), &notify, nullptr);
}

BOOL CWnd::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
    return CCmdTarget::OnCmdMsg(id, code, extra, handlerInfo);
}

BOOL CWnd::ReflectLastMsg(HWND child, LRESULT* result) {
    // Only an attached object can take a reflection; for other windows the answer is FALSE and the
    // parent goes on itself.
    CWnd* wnd = FromHandlePermanent(child);
    return wnd != nullptr && wnd->SendChildNotifyLastMsg(result);
}

BOOL CWnd::SendChildNotifyLastMsg(LRESULT* result) {
    // Called on the child, but the message on top of the stack is the one its parent is handling.
    // Reflection is a direct call and pushes no entry of its own.
    const MSG* msg = AfxGetCurrentMessage();
    if (msg == nullptr)
        return FALSE;
    return OnChildNotify(msg->message, msg->wParam, msg->lParam, result);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    return ReflectChildNotify(message, wParam, lParam, result);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_PARENTNOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
        // The added base lets the child's map tell a reflected message from one sent to the child
        // itself. The call is qualified with CWnd, so a derived class's override of OnWndMsg is
        // not run for reflections.
        return CWnd::OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, result);
    case WM_COMMAND:
        // Reflected commands are looked up under id 0, since the child needs no id to recognize
        // itself; the notification code stays in the low word.
        if (CWnd::OnCmdMsg(0, static_cast<int>(MAKELONG(HIWORD(wParam), WM_REFLECT_BASE + WM_COMMAND)), nullptr, nullptr)) {
            if (result != nullptr)
                *result = 1;
            return TRUE;
        }
        return FALSE;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        AFX_NOTIFY notify{result, header};
        return CWnd::OnCmdMsg(0, static_cast<int>(MAKELONG(static_cast<WORD>(header->code), WM_REFLECT_BASE + WM_NOTIFY)),
                              &notify, nullptr);
    }
    default:
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
            // The structure lives on this stack frame, which is enough because OnWndMsg finishes
            // before the function returns. A handler must not keep its address.
            AFX_CTLCOLOR color{m_hWnd, reinterpret_cast<HDC>(wParam), message - WM_CTLCOLORMSGBOX};
            return CWnd::OnWndMsg(WM_REFLECT_BASE + WM_CTLCOLOR, 0, reinterpret_cast<LPARAM>(&color), result);
        }
        return FALSE;
    }
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::WalkPreTranslateTree(HWND stop, MSG* msg) {
    // A thread message has no window, so the loop does not start and the answer is FALSE. With a
    // null stop the walk goes on until GetParent returns null.
    for (HWND hwnd = msg->hwnd; hwnd != nullptr; hwnd = ::GetParent(hwnd)) {
        CWnd* wnd = FromHandlePermanent(hwnd);
        if (wnd != nullptr && wnd->PreTranslateMessage(msg))
            return TRUE;
        if (hwnd == stop)
            break;
    }
    return FALSE;
}

BOOL AfxPreTranslateMessage(MSG* msg) {
    CWinApp* app = AfxGetApp();
    CWnd* main = app != nullptr ? app->m_pMainWnd : nullptr;
    // Without a main window stop is null, and the walk covers the whole chain of parents.
    HWND stop = main != nullptr ? main->m_hWnd : nullptr;
    if (CWnd::WalkPreTranslateTree(stop, msg))
        return TRUE;
    // A window outside the main window's tree still offers it to the main window.
    if (main != nullptr && msg->hwnd != nullptr && ::GetAncestor(msg->hwnd, GA_ROOT) != stop)
        return main->PreTranslateMessage(msg);
    return FALSE;
}

CWnd* CWnd::GetOwner() const { return FromHandle(::GetWindow(m_hWnd, GW_OWNER)); }

// On a top-level window this index sets the owner; a null owner removes it.
void CWnd::SetOwner(CWnd* owner) {
    ::SetWindowLongPtrA(m_hWnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner != nullptr ? owner->m_hWnd : nullptr));
}

namespace {

BOOL ModifyLong(HWND hwnd, int index, DWORD remove, DWORD add, UINT flags) {
    const DWORD style = static_cast<DWORD>(::GetWindowLongA(hwnd, index));
    // Bits are removed first and then added, so a bit in both masks ends up set. Style 5 with
    // remove 1 and add 2 becomes 6.
    const DWORD changed = (style & ~remove) | add;
    // An unchanged style also skips SetWindowPos, even when flags were passed.
    if (style == changed)
        return FALSE;
    ::SetWindowLongA(hwnd, index, static_cast<LONG>(changed));
    if (flags != 0)
        ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

}  // namespace

BOOL CWnd::ModifyStyle(HWND hwnd, DWORD remove, DWORD add, UINT flags) {
    return ModifyLong(hwnd, GWL_STYLE, remove, add, flags);
}

BOOL CWnd::ModifyStyleEx(HWND hwnd, DWORD remove, DWORD add, UINT flags) {
    return ModifyLong(hwnd, GWL_EXSTYLE, remove, add, flags);
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) { return ModifyStyle(m_hWnd, remove, add, flags); }

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags) { return ModifyStyleEx(m_hWnd, remove, add, flags); }

// A RECT has the memory layout of two POINTs, the top left and bottom right corners, hence the
// count of 2. The null window stands for the screen.
void CWnd::ClientToScreen(LPRECT rect) const { ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(rect), 2); }

void CWnd::ScreenToClient(LPRECT rect) const { ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(rect), 2); }

void CWnd::GetWindowText(CString& text) const {
    const int length = ::GetWindowTextLengthA(m_hWnd);
    // The extra byte is for the terminator: "Save" needs a buffer of 5. The string is then built
    // from the count actually copied, which leaves the terminator out and may be less than the
    // announced length.
    std::string buffer(static_cast<std::size_t>(length) + 1, '\0');
    const int got = ::GetWindowTextA(m_hWnd, buffer.data(), length + 1);
    text = CString(buffer.data(), got);
}

// The window does not take over the font, so the caller must keep it alive while the window uses
// it. A null font selects the system font.
void CWnd::SetFont(CFont* font, BOOL redraw) {
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font != nullptr ? static_cast<HFONT>(*font) : nullptr), redraw);
}

CFont* CWnd::GetFont() const {
    HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    return font != nullptr ? CFont::FromHandle(font) : nullptr;
}

BOOL CWnd::RedrawWindow(LPCRECT rect, CRgn* region, UINT flags) {
    return ::RedrawWindow(m_hWnd, rect, region != nullptr ? static_cast<HRGN>(*region) : nullptr, flags);
}

BOOL CWnd::GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask) {
    // Size and mask are filled in here, so whatever the caller put in those two fields is
    // overwritten.
    info->cbSize = sizeof(SCROLLINFO);
    info->fMask = mask;
    return ::GetScrollInfo(m_hWnd, bar, info);
}

// The default handlers: the message goes on unchanged.
int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnNcPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcMouseMove(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnMouseLeave() { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysChar(UINT, UINT, UINT) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
void CWnd::OnWindowPosChanging(WINDOWPOS*) { Default(); }
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return static_cast<int>(Default()); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnCancelMode() { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }

// Children get their own notifications first, reflected.
void CWnd::OnHScroll(UINT, UINT, CScrollBar* bar) {
    CWnd* sender = reinterpret_cast<CWnd*>(bar);  // any control, not only a scroll bar
    // A null sender means that the window's own scroll bar moved, so there is no control to ask.
    if (sender != nullptr && sender->SendChildNotifyLastMsg())
        return;
    Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar* bar) {
    CWnd* sender = reinterpret_cast<CWnd*>(bar);  // any control, not only a scroll bar
    if (sender != nullptr && sender->SendChildNotifyLastMsg())
        return;
    Default();
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd* wnd, UINT) {
    LRESULT result = 0;
    // The brush the child's handler chose comes back through result.
    if (wnd != nullptr && wnd->SendChildNotifyLastMsg(&result))
        return reinterpret_cast<HBRUSH>(result);
    return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT item) {
    // A menu item has no child window to reflect to.
    if (item != nullptr && item->CtlType != ODT_MENU && ReflectLastMsg(item->hwndItem))
        return;
    Default();
}

void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT item) {
    // The measure structure carries no window handle, so the control is looked up by its id.
    if (item != nullptr && item->CtlType != ODT_MENU &&
        ReflectLastMsg(::GetDlgItem(m_hWnd, static_cast<int>(item->CtlID))))
        return;
    Default();
}

void CWnd::OnParentNotify(UINT message, LPARAM lParam) {
    // Only for these two events is lParam the child's handle; for mouse clicks it holds
    // coordinates.
    if ((LOWORD(message) == WM_CREATE || LOWORD(message) == WM_DESTROY) &&
        ReflectLastMsg(reinterpret_cast<HWND>(lParam)))
        return;
    Default();
}

void CWnd::OnNcDestroy() {
    // The main window's end ends the application's loop.
    if (CWinApp* app = AfxGetApp()) {
        if (app->m_pMainWnd == this) {
            ::PostQuitMessage(0);
            // Cleared so that AfxGetMainWnd and the pre-translation no longer reach the ending
            // window.
            app->m_pMainWnd = nullptr;
        }
    }
    // The procedure is compared before and after the default processing. If it changed meanwhile,
    // the earlier procedure has already removed itself and the newer value is left in place;
    // otherwise m_pfnSuper is restored.
    auto procedure = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC));
    Default();
    if (reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC)) == procedure && m_pfnSuper != nullptr)
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    Detach();
    // This must stay the last step, because an override may delete the object. The handle is
    // already null by then, so the destructor does not try to destroy the window again.
    PostNcDestroy();
}

// The forwarding handlers above are not listed: an unmapped message reaches the default procedure
// through WindowProc anyway. They serve derived classes, whose own handlers call them to continue.
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
    ON_WM_CTLCOLOR()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_NCDESTROY()
    ON_WM_PARENTNOTIFY()
END_MESSAGE_MAP()

namespace {

std::mutex classNamesMutex;
std::set<std::string>& ClassNames() {
    // The set is never destroyed, so class names handed out stay valid even while the process
    // shuts down.
    static auto* names = new std::set<std::string>;
    return *names;
}

}  // namespace

LPCSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
    char name[96];
    // The name is built from the settings, so equal settings give the same name and share one
    // class, while a different cursor or style leads to a new one.
    std::snprintf(name, sizeof name, "Afx:%p:%x:%p:%p:%p", static_cast<void*>(nullptr), classStyle,
                  static_cast<void*>(cursor), static_cast<void*>(background), static_cast<void*>(icon));
    // Held across both the lookup and the registration, so two threads cannot try to register the
    // same name at once.
    std::lock_guard<std::mutex> lock(classNamesMutex);
    // An insert that finds the name present returns the existing element. Set elements do not
    // move, so its c_str() stays valid as more names are added.
    const std::string& stable = *ClassNames().insert(name).first;
    WNDCLASSA wc{};
    if (!::GetClassInfoA(nullptr, stable.c_str(), &wc)) {
        wc.style = classStyle;
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hCursor = cursor;
        wc.hbrBackground = background;
        wc.hIcon = icon;
        wc.lpszClassName = stable.c_str();
        if (!::RegisterClassA(&wc))
            AfxThrowResourceException();
    }
    return stable.c_str();
}

BOOL AfxRegisterClass(WNDCLASSA* windowClass) {
    if (windowClass == nullptr)
        return FALSE;
    WNDCLASSA existing{};
    // Only the name is compared: an existing class counts as success even if its settings differ
    // from those passed in.
    if (::GetClassInfoA(windowClass->hInstance, windowClass->lpszClassName, &existing))
        return TRUE;
    return ::RegisterClassA(windowClass) != 0 ? TRUE : FALSE;
}
