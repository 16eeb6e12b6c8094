#pragma once
// Message boxes. Every box goes to the current answerer (platform/win32/Answerer.h):
// a script in tests, stderr and the default button in batch runs.
#include "platform/win32/Types.h"

enum : UINT {
    // Buttons
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_CANCELTRYCONTINUE = 0x6,
    MB_TYPEMASK = 0xF,
    // Icons
    MB_ICONHAND = 0x10,
    MB_ICONERROR = 0x10,
    MB_ICONSTOP = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONWARNING = 0x30,
    MB_ICONASTERISK = 0x40,
    MB_ICONINFORMATION = 0x40,
    MB_ICONMASK = 0xF0,
    // Default button
    MB_DEFBUTTON1 = 0x000,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
    MB_DEFBUTTON4 = 0x300,
    MB_DEFMASK = 0xF00,
    // Modality and placement
    MB_APPLMODAL = 0x0000,
    MB_SYSTEMMODAL = 0x1000,
    MB_TASKMODAL = 0x2000,
    MB_SETFOREGROUND = 0x10000,
    MB_TOPMOST = 0x40000,
};

// Answers
enum : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDABORT = 3,
    IDRETRY = 4,
    IDIGNORE = 5,
    IDYES = 6,
    IDNO = 7,
    IDTRYAGAIN = 10,
    IDCONTINUE = 11,
};

// Shows the box and answers the button chosen.
int MessageBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type);

namespace platform {
namespace win32 {

// The answer of the box's default button: the one MB_DEFBUTTONn names, the
// first when the box has fewer buttons; 0 for a type that names no buttons.
// Inline so that back ends need no more of this library than its headers.
inline int DefaultMessageBoxAnswer(UINT type) {
    // The buttons of each type from left to right.
    static const int kButtons[][3] = {
        {IDOK, 0, 0},                         // MB_OK
        {IDOK, IDCANCEL, 0},                  // MB_OKCANCEL
        {IDABORT, IDRETRY, IDIGNORE},         // MB_ABORTRETRYIGNORE
        {IDYES, IDNO, IDCANCEL},              // MB_YESNOCANCEL
        {IDYES, IDNO, 0},                     // MB_YESNO
        {IDRETRY, IDCANCEL, 0},               // MB_RETRYCANCEL
        {IDCANCEL, IDTRYAGAIN, IDCONTINUE},   // MB_CANCELTRYCONTINUE
    };
    const UINT buttons = type & MB_TYPEMASK;
    if (buttons > MB_CANCELTRYCONTINUE)
        return 0;
    const UINT index = (type & MB_DEFMASK) >> 8;
    return index < 3 && kButtons[buttons][index] != 0 ? kButtons[buttons][index] : kButtons[buttons][0];
}

}  // namespace win32
}  // namespace platform
