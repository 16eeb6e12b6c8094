/*
 * Makes font handles from logical font descriptions. CreateFont packs its arguments into a
 * LOGFONTA and passes it to CreateFontIndirect, which registers a copy; no face is looked up or
 * measured at this point.
 */
#include "platform/win32/gdi/Font.h"

#include <cstring>

#include "platform/win32/gdi/Internal.h"

using namespace platform::win32::gdi;

HFONT CreateFontIndirect(const LOGFONTA* logFont) {
    if (!logFont) return nullptr;
    auto font = std::make_shared<Font>();
    font->logFont = *logFont;
    // The caller's array may be full without a terminator; this cuts the name to 31 characters.
    font->logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
    return Add<HFONT>(font);
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                 DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR faceName) {
    // Zeroing gives strncpy its terminator and leaves the name empty when faceName is null.
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    // Only the low byte of each DWORD is kept.
    lf.lfItalic = static_cast<BYTE>(italic);
    lf.lfUnderline = static_cast<BYTE>(underline);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    if (faceName) std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}
