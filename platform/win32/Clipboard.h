#pragma once
// The clipboard, for text (CF_TEXT, in the ANSI code page). Its content lives
// with the back end: in the process without a display.
#include "platform/win32/Types.h"

enum : UINT {
    CF_TEXT = 1,
};

// One thread at a time may have it open; FALSE while another thread has.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
// Empties it; the window that opened it becomes its owner.
BOOL EmptyClipboard();
// The clipboard takes the block (a NUL-ended text) and frees it later.
// Null for another format, or when the clipboard is not open.
HANDLE SetClipboardData(UINT format, HANDLE data);
// The clipboard's own block, valid until it is closed; null when there is
// no text or the clipboard is not open.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
HWND GetClipboardOwner();
