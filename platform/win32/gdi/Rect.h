#pragma once
// The rectangle and point helpers. Right and bottom lie outside a rectangle, so
// a rectangle whose right is not past its left (or bottom past top) is empty.
#include "platform/win32/Types.h"

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(RECT* rect);
BOOL CopyRect(RECT* target, const RECT* source);
BOOL InflateRect(RECT* rect, int dx, int dy);
BOOL OffsetRect(RECT* rect, int dx, int dy);
BOOL IsRectEmpty(const RECT* rect);
BOOL EqualRect(const RECT* a, const RECT* b);
BOOL PtInRect(const RECT* rect, POINT point);
// The common part; an empty result is all zero and answers FALSE.
BOOL IntersectRect(RECT* result, const RECT* a, const RECT* b);
// The smallest rectangle holding both; empty rectangles do not count.
BOOL UnionRect(RECT* result, const RECT* a, const RECT* b);
