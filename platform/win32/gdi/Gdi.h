#pragma once
// The drawing calls of the window system, all of them.
#include "platform/win32/gdi/Bitmap.h"
#include "platform/win32/gdi/Brush.h"
#include "platform/win32/gdi/DC.h"
#include "platform/win32/gdi/Edges.h"
#include "platform/win32/gdi/Font.h"
#include "platform/win32/gdi/FrameControl.h"
#include "platform/win32/gdi/Objects.h"
#include "platform/win32/gdi/Pen.h"
#include "platform/win32/gdi/Rect.h"
#include "platform/win32/gdi/Region.h"
#include "platform/win32/gdi/SysColor.h"
#include "platform/win32/gdi/Text.h"
