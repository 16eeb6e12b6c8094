#pragma once
// The HTML page engine's programming interface, shaped as the page windows
// and their handlers call it: element handles, selection, attributes and
// styles, control values, event handlers, load-data answers and the
// notifications a page raises to its host. Wide text is UTF-16.
#include <string>
#include <variant>
#include <vector>

#include "platform/win32/Messages.h"
#include "platform/win32/Types.h"

using WCHAR = char16_t;
using LPCWSTR = const WCHAR*;
using LPWSTR = WCHAR*;
using LPCBYTE = const BYTE*;


struct ElementHandle;
using HELEMENT = ElementHandle*;

enum HLDOM_RESULT : int {
    HLDOM_OK = 0,
    HLDOM_INVALID_HWND = 1,
    HLDOM_INVALID_HANDLE = 2,
    HLDOM_PASSIVE_HANDLE = 3,  // the element left its document
    HLDOM_INVALID_PARAMETER = 4,
    HLDOM_OPERATION_FAILED = 5,
    HLDOM_OK_NOT_HANDLED = -1,
};

// Notification codes of the page callback (NMHDR::code).
enum : UINT {
    HLN_CREATE_CONTROL = 2816,
    HLN_LOAD_DATA = 2817,
    HLN_CONTROL_CREATED = 2818,
    HLN_DATA_LOADED = 2819,
    HLN_DOCUMENT_COMPLETE = 2820,
    HLN_UPDATE_UI = 2821,
    HLN_DESTROY_CONTROL = 2822,
    HLN_ATTACH_BEHAVIOR = 2823,
};

// Answers to HLN_LOAD_DATA.
enum : LRESULT { LOAD_OK = 0, LOAD_DISCARD = 1 };

// What a load-data request asks for.
enum : UINT { HLRT_DATA_HTML = 0, HLRT_DATA_IMAGE = 1, HLRT_DATA_STYLE = 2, HLRT_DATA_CURSOR = 3, HLRT_DATA_SCRIPT = 4 };

// The message the page's behaviours send to their host window, and its codes.
constexpr UINT WM_BEHAVIOR_NOTIFY = 0x0400 + 100;
enum : UINT { BEHAVIOR_COMMAND_CLICK = 1, BEHAVIOR_HYPERLINK = 2 };
enum : DWORD { HYPERLINK_ENTER = 1, HYPERLINK_LEAVE = 2, HYPERLINK_CLICK = 3 };

struct NMHL_CREATE_CONTROL {
    NMHDR hdr{};
    HELEMENT helement = nullptr;
    HWND inHwndParent = nullptr;
    HWND outControlHwnd = nullptr;  // the window to embed at the element, or none
};
using NMHL_CONTROL_CREATED = NMHL_CREATE_CONTROL;

struct NMHL_DESTROY_CONTROL {
    NMHDR hdr{};
    HELEMENT helement = nullptr;
    HWND inoutControlHwnd = nullptr;
};

struct NMHL_LOAD_DATA {
    NMHDR hdr{};
    LPCWSTR uri = nullptr;  // absolute
    LPVOID outData = nullptr;  // the host may answer with bytes here instead of HTMLayoutDataReady
    DWORD outDataSize = 0;
    UINT dataType = HLRT_DATA_HTML;
    HELEMENT principal = nullptr;
    HELEMENT initiator = nullptr;
};

struct NMHL_DATA_LOADED {
    NMHDR hdr{};
    LPCWSTR uri = nullptr;
    LPCBYTE data = nullptr;
    DWORD dataSize = 0;
    UINT dataType = HLRT_DATA_HTML;
    UINT status = 0;  // 0 loaded, 1 not found
};

using ElementEventProc = BOOL (*)(LPVOID tag, HELEMENT he, UINT evtg, LPVOID prms);

struct NMHL_ATTACH_BEHAVIOR {
    NMHDR hdr{};
    HELEMENT element = nullptr;
    const char* behaviorName = nullptr;
    ElementEventProc elementProc = nullptr;  // set by the host to attach
    LPVOID elementTag = nullptr;
    UINT elementEvents = 0;
};

// Sent with WM_BEHAVIOR_NOTIFY, code BEHAVIOR_COMMAND_CLICK.
struct NMHL_COMMAND_CLICK {
    NMHDR hdr{};
    LPCWSTR szElementID = nullptr;  // the element's "id", empty when it has none
    HELEMENT he = nullptr;
};

// Sent with WM_BEHAVIOR_NOTIFY, code BEHAVIOR_HYPERLINK.
struct NMHL_HYPERLINK {
    NMHDR hdr{};
    DWORD action = 0;  // HYPERLINK_ENTER, _LEAVE or _CLICK
    LPCWSTR szHREF = nullptr;  // the link's target as written
    LPCWSTR szTarget = nullptr;  // its "target" attribute, empty when none
    HELEMENT he = nullptr;
};

// The page callback: (WM_NOTIFY, control id, NMHDR*, the registered parameter).
using LPHTMLAYOUT_NOTIFY = LRESULT (*)(UINT uMsg, WPARAM wParam, LPARAM lParam, LPVOID vParam);

// Event groups (subscription bits; also the evtg of an ElementEventProc call).
enum : UINT {
    HANDLE_INITIALIZATION = 0x0000,
    HANDLE_MOUSE = 0x0001,
    HANDLE_KEY = 0x0002,
    HANDLE_FOCUS = 0x0004,
    HANDLE_SCROLL = 0x0008,
    HANDLE_TIMER = 0x0010,
    HANDLE_SIZE = 0x0020,
    HANDLE_DRAW = 0x0040,
    HANDLE_DATA_ARRIVED = 0x0080,
    HANDLE_BEHAVIOR_EVENT = 0x0100,
    HANDLE_METHOD_CALL = 0x0200,
    HANDLE_ALL = 0x03FF,
    DISABLE_INITIALIZATION = 0x80000000,
};

// Phase flags in an event's cmd: sinking runs from the root down to the
// target first, then bubbling from the target up.
enum : UINT { SINKING = 0x08000, HANDLED = 0x10000 };

enum : UINT { BEHAVIOR_DETACH = 0, BEHAVIOR_ATTACH = 1 };
struct INITIALIZATION_PARAMS {
    UINT cmd;
};

enum : UINT {
    MOUSE_ENTER = 0,
    MOUSE_LEAVE = 1,
    MOUSE_MOVE = 2,
    MOUSE_UP = 3,
    MOUSE_DOWN = 4,
    MOUSE_DCLICK = 5,
    MOUSE_WHEEL = 6,
    MOUSE_CLICK = 0xFF,
};
enum : UINT { MAIN_MOUSE_BUTTON = 1, PROP_MOUSE_BUTTON = 2, MIDDLE_MOUSE_BUTTON = 4 };
enum : UINT { CONTROL_KEY_PRESSED = 1, SHIFT_KEY_PRESSED = 2, ALT_KEY_PRESSED = 4 };

struct MOUSE_PARAMS {
    UINT cmd = 0;
    HELEMENT target = nullptr;
    POINT pos;  // relative to the element whose handler is called
    POINT pos_document;
    UINT button_state = 0;  // MAIN_MOUSE_BUTTON ...; the wheel's steps (+ up) on MOUSE_WHEEL
    UINT alt_state = 0;  // CONTROL_KEY_PRESSED ...
    UINT cursor_type = 0;
    BOOL is_on_icon = FALSE;
    HELEMENT dragging = nullptr;
    UINT dragging_mode = 0;
};

enum : UINT { KEY_DOWN = 0, KEY_UP = 1, KEY_CHAR = 2 };
struct KEY_PARAMS {
    UINT cmd = 0;
    HELEMENT target = nullptr;
    UINT key_code = 0;  // virtual key code, or the character for KEY_CHAR
    UINT alt_state = 0;
};

enum : UINT { FOCUS_LOST = 0, FOCUS_GOT = 1 };
struct FOCUS_PARAMS {
    UINT cmd = 0;
    HELEMENT target = nullptr;
    BOOL by_mouse_click = FALSE;
    BOOL cancel = FALSE;
};

enum : UINT {
    BUTTON_CLICK = 0,
    BUTTON_PRESS = 1,
    BUTTON_STATE_CHANGED = 2,
    EDIT_VALUE_CHANGING = 3,
    EDIT_VALUE_CHANGED = 4,
    POPUP_READY = 8,
    POPUP_DISMISSED = 9,
};
struct BEHAVIOR_EVENT_PARAMS {
    UINT cmd = 0;
    HELEMENT heTarget = nullptr;
    HELEMENT he = nullptr;
    UINT_PTR reason = 0;
};

// Element states (HTMLayoutGetElementState / SetElementState).
enum : UINT {
    STATE_LINK = 0x0001,
    STATE_HOVER = 0x0002,
    STATE_ACTIVE = 0x0004,
    STATE_FOCUS = 0x0008,
    STATE_VISITED = 0x0010,
    STATE_CURRENT = 0x0020,
    STATE_CHECKED = 0x0040,
    STATE_DISABLED = 0x0080,
    STATE_READONLY = 0x0100,
    STATE_POPUP = 0x0800,
};

// A control's value. Text values are UTF-16.
class VALUE {
public:
    VALUE() = default;
    explicit VALUE(bool b) : v_(b) {}
    explicit VALUE(int i) : v_(i) {}
    explicit VALUE(double d) : v_(d) {}
    explicit VALUE(std::u16string s) : v_(std::move(s)) {}
    explicit VALUE(std::vector<VALUE> list) : v_(std::move(list)) {}

    bool IsUndefined() const { return v_.index() == 0; }
    bool IsString() const { return std::holds_alternative<std::u16string>(v_); }
    const std::u16string* String() const { return std::get_if<std::u16string>(&v_); }
    // The value as the engine writes it as text: a text as it is, true or
    // false, whole numbers in decimal, other numbers in the shortest general
    // form, list items joined with ",".
    std::u16string ToText() const;

private:
    std::variant<std::monostate, bool, int, double, std::u16string, std::vector<VALUE>> v_;
};

using HTMLayoutElementCallback = BOOL (*)(HELEMENT he, LPVOID param);  // TRUE stops

// --- the page window ---
LPCSTR HTMLayoutClassNameA();
BOOL HTMLayoutLoadHtmlEx(HWND hwnd, LPCBYTE html, UINT size, LPCWSTR baseUrl);
void HTMLayoutSetCallback(HWND hwnd, LPHTMLAYOUT_NOTIFY callback, LPVOID param);
// Answers a load-data request (now, or later for an image) with bytes.
BOOL HTMLayoutDataReady(HWND hwnd, LPCWSTR uri, LPCBYTE data, DWORD dataSize);
HLDOM_RESULT HTMLayoutGetRootElement(HWND hwnd, HELEMENT* root);
HLDOM_RESULT HTMLayoutGetFocusElement(HWND hwnd, HELEMENT* he);

// --- element handles: counted; a held handle stays valid after its element left the page ---
HLDOM_RESULT HTMLayout_UseElement(HELEMENT he);
HLDOM_RESULT HTMLayout_UnuseElement(HELEMENT he);

// --- tree and selection ---
// Every element under `he` that matches the CSS selector, in document order
// (the root's own element included when `he` is the root); the callback
// answers TRUE to stop.
HLDOM_RESULT HTMLayoutSelectElements(HELEMENT he, LPCSTR selector, HTMLayoutElementCallback callback,
                                     LPVOID param);
// Elements under `he` (not `he` itself) with that tag (null: any) whose
// attribute has that value (null name: any element), to `depth` levels (0: all).
HLDOM_RESULT HTMLayoutVisitElements(HELEMENT he, LPCSTR tagName, LPCSTR attributeName, LPCWSTR attributeValue,
                                    HTMLayoutElementCallback callback, LPVOID param, DWORD depth);
HLDOM_RESULT HTMLayoutGetParentElement(HELEMENT he, HELEMENT* parent);
HLDOM_RESULT HTMLayoutGetChildrenCount(HELEMENT he, UINT* count);
HLDOM_RESULT HTMLayoutGetNthChild(HELEMENT he, UINT n, HELEMENT* child);
HLDOM_RESULT HTMLayoutGetElementType(HELEMENT he, LPCSTR* tag);  // valid while the element lives

// --- attributes and styles ---
// The value (valid until the attribute changes), null when absent.
HLDOM_RESULT HTMLayoutGetAttributeByName(HELEMENT he, LPCSTR name, LPCWSTR* value);
// A null value removes the attribute; an empty one sets it empty. Styles follow.
HLDOM_RESULT HTMLayoutSetAttributeByName(HELEMENT he, LPCSTR name, LPCWSTR value);
// An element's own style property, over what the style sheets give; null or
// empty removes it.
HLDOM_RESULT HTMLayoutSetStyleAttribute(HELEMENT he, LPCSTR name, LPCWSTR value);
// The computed value of a style property, UTF-8, valid until the next change.
HLDOM_RESULT HTMLayoutGetStyleAttribute(HELEMENT he, LPCSTR name, LPCSTR* value);

// --- content ---
// Mode 0 replaces the content with the markup (UTF-8).
HLDOM_RESULT HTMLayoutSetElementHtml(HELEMENT he, LPCBYTE html, DWORD htmlLength, UINT where);
HLDOM_RESULT HTMLayoutSetElementInnerText16(HELEMENT he, LPCWSTR text, UINT length);
HLDOM_RESULT HTMLayoutGetElementInnerText16(HELEMENT he, std::u16string* text);
// Redraws the element; with remeasure the page is laid out again first.
HLDOM_RESULT HTMLayoutUpdateElement(HELEMENT he, BOOL remeasure);
// The element's box in the page window's client coordinates.
HLDOM_RESULT HTMLayoutGetElementLocation(HELEMENT he, RECT* box);

// --- controls and states ---
HLDOM_RESULT HTMLayoutControlGetValue(HELEMENT he, VALUE* value);
HLDOM_RESULT HTMLayoutControlSetValue(HELEMENT he, const VALUE* value);
HLDOM_RESULT HTMLayoutGetElementState(HELEMENT he, UINT* state);
HLDOM_RESULT HTMLayoutSetElementState(HELEMENT he, UINT stateToSet, UINT stateToClear, BOOL update);

// --- event handlers ---
HLDOM_RESULT HTMLayoutAttachEventHandlerEx(HELEMENT he, ElementEventProc proc, LPVOID tag, UINT subscription);
HLDOM_RESULT HTMLayoutDetachEventHandler(HELEMENT he, ElementEventProc proc, LPVOID tag);
