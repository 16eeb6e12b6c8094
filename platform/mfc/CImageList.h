/*
 * Holds at most one image list handle; Create fills it, DeleteImageList and the destructor empty
 * it, and the remaining calls forward it to the ImageList functions.
 */
#pragma once
// CImageList: an image list that the object owns.
#include "platform/mfc/Afx.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/win32/gdi/ImageList.h"

class CImageList : public CObject {
public:
    CImageList() = default;
    ~CImageList() override { DeleteImageList(); }

    HIMAGELIST m_hImageList = nullptr;

    operator HIMAGELIST() const { return m_hImageList; }
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }
    BOOL Create(int cx, int cy, UINT flags, int initial, int grow) {
        // Releases the previous list first, so Create can be repeated; if it then fails, the
        // object is left empty.
        DeleteImageList();
        m_hImageList = ImageList_Create(cx, cy, flags, initial, grow);
        return m_hImageList != nullptr;
    }
    BOOL DeleteImageList() {
        if (!m_hImageList) return FALSE;
        const BOOL done = ImageList_Destroy(m_hImageList);
        // Cleared even when the destroy call fails, so the handle is not destroyed twice.
        m_hImageList = nullptr;
        return done;
    }
    int Add(CBitmap* image, CBitmap* mask) {
        // The mask may be null, but the image is dereferenced and must exist.
        return ImageList_Add(m_hImageList, *image, mask ? static_cast<HBITMAP>(*mask) : nullptr);
    }
    int Add(CBitmap* image, COLORREF mask) { return ImageList_AddMasked(m_hImageList, *image, mask); }
    int GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
    BOOL Draw(CDC* dc, int image, POINT point, UINT style) {
        return ImageList_Draw(m_hImageList, image, dc->m_hDC, point.x, point.y, style);
    }
};
