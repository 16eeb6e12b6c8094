#pragma once
// Dialogs: windows of the dialog class made from an in-memory template, the
// default dialog procedure (WM_INITDIALOG, the default button, IDOK and
// IDCANCEL, WM_NEXTDLGCTL) and the keyboard of dialogs (IsDialogMessage:
// Tab, arrows, Return, Escape as each control's WM_GETDLGCODE allows). A
// modal dialog runs its own loop with its owner disabled.
#include "platform/win32/Types.h"

using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

enum : DWORD {
    DS_SETFONT = 0x40,
    DS_MODALFRAME = 0x80,
    DS_CONTROL = 0x0400,
    DS_CENTER = 0x0800,
};

// WM_GETDLGCODE answers
enum : LRESULT {
    DLGC_WANTARROWS = 0x0001,
    DLGC_WANTTAB = 0x0002,
    DLGC_WANTALLKEYS = 0x0004,
    DLGC_WANTMESSAGE = 0x0004,
    DLGC_HASSETSEL = 0x0008,
    DLGC_DEFPUSHBUTTON = 0x0010,
    DLGC_UNDEFPUSHBUTTON = 0x0020,
    DLGC_RADIOBUTTON = 0x0040,
    DLGC_WANTCHARS = 0x0080,
    DLGC_STATIC = 0x0100,
    DLGC_BUTTON = 0x2000,
};

enum : UINT {
    DM_GETDEFID = 0x0400,  // WM_USER
    DM_SETDEFID = 0x0401,
};
constexpr WORD DC_HASDEFID = 0x534B;

// Offsets of the dialog's own longs: the answer of the last message, the
// dialog procedure, and one for the program.
enum : int {
    DWLP_DLGPROC = static_cast<int>(sizeof(LRESULT)),
    DWLP_USER = static_cast<int>(2 * sizeof(LRESULT)),
};
constexpr int DLGWINDOWEXTRA = static_cast<int>(3 * sizeof(LRESULT));

// The template's binary layout, packed to two bytes, as the resource format
// has it: the header, then menu, class and title (each 0, 0xFFFF + number,
// or a UTF-16 string), with DS_SETFONT a point size and a face name, then each
// item (aligned to four bytes) with its class, title and extra data.
#pragma pack(push, 2)
struct DLGTEMPLATE {
    DWORD style;
    DWORD dwExtendedStyle;
    WORD cdit;
    short x;
    short y;
    short cx;
    short cy;
};
struct DLGITEMTEMPLATE {
    DWORD style;
    DWORD dwExtendedStyle;
    short x;
    short y;
    short cx;
    short cy;
    WORD id;
};
#pragma pack(pop)
using LPCDLGTEMPLATE = const DLGTEMPLATE*;

// A dialog (modeless) from a template; null when a control's class is unknown
// or the template cannot be read.
HWND CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATE dialog, HWND parent, DLGPROC proc, LPARAM param);
// A modal dialog: answers what EndDialog was given, -1 when it could not be made.
INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATE dialog, HWND parent, DLGPROC proc, LPARAM param);
BOOL EndDialog(HWND dialog, INT_PTR result);
LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// TRUE when the message belongs to the dialog or its controls; it has been
// handled (dialog keys) or dispatched then.
BOOL IsDialogMessageA(HWND dialog, MSG* msg);
inline BOOL IsDialogMessage(HWND dialog, MSG* msg) { return IsDialogMessageA(dialog, msg); }
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size);
BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text);
// Converts dialog units to pixels with the dialog's font.
BOOL MapDialogRect(HWND dialog, RECT* rect);
