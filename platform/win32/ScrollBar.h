#pragma once
// The standard scroll bars of a window (WS_HSCROLL, WS_VSCROLL).
#include "platform/win32/Types.h"

enum : int {
    SB_HORZ = 0,
    SB_VERT = 1,
    SB_CTL = 2,
    SB_BOTH = 3,
};

// WM_HSCROLL and WM_VSCROLL codes
enum : WORD {
    SB_LINEUP = 0,
    SB_LINELEFT = 0,
    SB_LINEDOWN = 1,
    SB_LINERIGHT = 1,
    SB_PAGEUP = 2,
    SB_PAGELEFT = 2,
    SB_PAGEDOWN = 3,
    SB_PAGERIGHT = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_TOP = 6,
    SB_LEFT = 6,
    SB_BOTTOM = 7,
    SB_RIGHT = 7,
    SB_ENDSCROLL = 8,
};

// SCROLLINFO masks
enum : UINT {
    SIF_RANGE = 0x0001,
    SIF_PAGE = 0x0002,
    SIF_POS = 0x0004,
    SIF_DISABLENOSCROLL = 0x0008,
    SIF_TRACKPOS = 0x0010,
    SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS,
};

// EnableScrollBar
enum : UINT {
    ESB_ENABLE_BOTH = 0x0000,
    ESB_DISABLE_LEFT = 0x0001,
    ESB_DISABLE_UP = 0x0001,
    ESB_DISABLE_RIGHT = 0x0002,
    ESB_DISABLE_DOWN = 0x0002,
    ESB_DISABLE_BOTH = 0x0003,
};

struct SCROLLINFO {
    UINT cbSize;
    UINT fMask;
    int nMin;
    int nMax;
    UINT nPage;
    int nPos;
    int nTrackPos;
};
using LPSCROLLINFO = SCROLLINFO*;
using LPCSCROLLINFO = const SCROLLINFO*;

// The largest position is nMax - nPage + 1 (with a page of 0 or 1: nMax).
// Setting a range or page that leaves nothing to scroll hides the bar
// (SIF_DISABLENOSCROLL disables it instead); one that leaves something shows
// it. Answers the position.
int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw);
// FALSE when the window has no such bar yet.
BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info);
// Answers the previous position.
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);
int GetScrollPos(HWND hwnd, int bar);
BOOL SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw);
BOOL GetScrollRange(HWND hwnd, int bar, int* min, int* max);
// Adds or removes the bar (WS_HSCROLL, WS_VSCROLL) and lays the frame out again.
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show);
// FALSE when the arrows already were so.
BOOL EnableScrollBar(HWND hwnd, int bar, UINT arrows);
