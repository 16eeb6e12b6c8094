/*
 * Declares the font request (LOGFONTA), the metrics record (TEXTMETRICA), their constants and the
 * two calls that turn a request into a handle.
 */
#pragma once
// Logical fonts. Text is drawn through pango; a face name is looked up through
// fontconfig (Windows faces map to installed families of similar metrics).
#include "platform/win32/Types.h"

// Counts the terminator, so a face name has at most 31 characters.
enum : int { LF_FACESIZE = 32 };

struct LOGFONTA {
    // A height of 0 selects the default of 12 pixels per em.
    LONG lfHeight;  // pixels: negative = character height, positive = cell height
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    // 0 is treated as 400 when the font is described; other values are clamped to 100 to 1000.
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[LF_FACESIZE];
};
using LOGFONT = LOGFONTA;
using PLOGFONT = LOGFONTA*;
using LPLOGFONT = LOGFONTA*;

// tmHeight is ascent plus descent, and tmInternalLeading is the part of it beyond the em size.
struct TEXTMETRICA {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};
using TEXTMETRIC = TEXTMETRICA;

enum : LONG {
    FW_DONTCARE = 0,
    FW_THIN = 100,
    FW_LIGHT = 300,
    FW_NORMAL = 400,
    FW_MEDIUM = 500,
    FW_SEMIBOLD = 600,
    FW_BOLD = 700,
    FW_HEAVY = 900,
};

// Several separate sets share this enum, so equal values do not clash. Pitch sits in the low bits
// and family in the high four, to be combined in lfPitchAndFamily: FIXED_PITCH | FF_MODERN is
// 0x31.
enum : BYTE {
    ANSI_CHARSET = 0,
    DEFAULT_CHARSET = 1,
    SYMBOL_CHARSET = 2,
    OUT_DEFAULT_PRECIS = 0,
    CLIP_DEFAULT_PRECIS = 0,
    DEFAULT_QUALITY = 0,
    ANTIALIASED_QUALITY = 4,
    DEFAULT_PITCH = 0,
    FIXED_PITCH = 1,
    VARIABLE_PITCH = 2,
    FF_DONTCARE = 0x00,
    FF_ROMAN = 0x10,
    FF_SWISS = 0x20,
    FF_MODERN = 0x30,
};

HFONT CreateFontIndirect(const LOGFONTA* logFont);
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                 DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR faceName);
