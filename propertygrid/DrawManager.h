/*
 * Declares a painter interface whose virtual methods a grid control calls for its separate parts,
 * together with a run-time wrapper for visual styles. The base manager draws texts, buttons and
 * lines but leaves most fills empty; the default manager supplies these in system colours. Both
 * share one control pointer and one theme object, so SetCtrl and SetThemeWindow belong before the
 * first painting. Without a control, colours fall back to system ones and grid lines are left out.
 */
#pragma once
// The painters of a grid: the draw manager every part of a control is
// painted through, the theme wrapper it asks first for buttons and glyphs,
// and the default manager a control installs.
#include "platform/mfc/CDC.h"
#include "platform/mfc/CRect.h"
#include "platform/win32/Module.h"
#include "propertygrid/PropertyItem.h"

class GWCPropertiesCtrl;

// The system's visual styles, loaded at run time. Where the theme library
// or a manifest is missing every operation answers false (classic drawing).
class GWCUxTheme {
public:
    GWCUxTheme();
    ~GWCUxTheme();
    // The destructor closes theme handles and frees the library, so a copy would release them a
    // second time.
    GWCUxTheme(const GWCUxTheme&) = delete;
    GWCUxTheme& operator=(const GWCUxTheme&) = delete;

    void SetWindow(HWND hwnd);
    // This and the four draws below answer false when they painted nothing, which is the caller's
    // cue for classic drawing.
    bool DrawExpandGlyph(CDC* dc, const CRect& rect, bool collapsed);
    bool DrawCheckBox(CDC* dc, const CRect& rect, bool checked, bool enabled);
    bool DrawRadioButton(CDC* dc, const CRect& rect, bool checked, bool enabled);
    bool DrawPushButton(CDC* dc, const CRect& rect, bool pressed);
    bool DrawComboButton(CDC* dc, const CRect& rect, bool pressed);
    BYTE IsThemingPossible() const;
    bool IsLoaded() const { return module_ != nullptr; }
    bool HasManifest() const { return hasManifest_; }

private:
    using HTHEME = void*;
    bool CanTheme() const;
    // The handle is passed by reference because a first use fills the member slot it refers to.
    HTHEME Theme(HTHEME& handle, const wchar_t* className);
    bool DrawPart(HTHEME& handle, const wchar_t* className, int part, int state, CDC* dc, const CRect& rect);
    void CloseAll();
    FARPROC Function(const char* name) const;

    HMODULE module_ = nullptr;
    // Opened on demand, one for each theme class, and null until then; SetWindow resets them.
    HTHEME treeView_ = nullptr;
    HTHEME comboBox_ = nullptr;
    HTHEME button_ = nullptr;
    HWND window_ = nullptr;
    bool hasManifest_ = false;
    bool version51_ = false;
};

// Base painter. Methods with an empty body are optional hooks: a derived manager that leaves one
// alone simply paints nothing for that part.
class GWCCustomDrawManager {
public:
    GWCCustomDrawManager() = default;
    virtual ~GWCCustomDrawManager() = default;
    GWCCustomDrawManager(const GWCCustomDrawManager&) = delete;
    GWCCustomDrawManager& operator=(const GWCCustomDrawManager&) = delete;

    // The control is not owned, so it has to outlive its use here or be replaced with null.
    virtual void SetCtrl(GWCPropertiesCtrl* ctrl) { ctrl_ = ctrl; }
    virtual COLORREF GetBackColor();
    virtual void FillBackground(CDC* dc, const CRect* rect) {}
    virtual void DrawBorder(CDC* dc, const CRect* rect) {}
    virtual void FillMargin(CDC* dc, const CRect* rect) {}
    virtual void FillDescriptionBackground(CDC* dc, const CRect* rect) {}
    virtual void DrawSplitter(CDC* dc, CRect rect) {}
    virtual void DrawDescription(CDC* dc, CRect rect, GWCDeepIterator* row);
    virtual void FillCategoryBackground(CDC* dc, CRect rect, GWCDeepIterator* row) {}
    virtual void DrawCategoryName(CDC* dc, const CRect* rect, GWCDeepIterator* row);
    virtual void DrawCategoryValue(CDC* dc, const CRect* rect, GWCDeepIterator* row);
    virtual void FillSubCategoryBackground(CDC* dc, CRect rect, GWCDeepIterator* row) {}
    virtual void DrawSubCategoryName(CDC* dc, const CRect* rect, GWCDeepIterator* row);
    // Calls the virtual category version, so overriding that one changes both.
    virtual void DrawSubCategoryValue(CDC* dc, const CRect* rect, GWCDeepIterator* row) {
        DrawCategoryValue(dc, rect, row);
    }
    virtual void DrawName(CDC* dc, const CRect* rect, GWCDeepIterator* row);
    virtual void FillNameBackground(CDC* dc, const CRect* rect, GWCDeepIterator* row);
    virtual void DrawExpandBox(CDC* dc, const CRect* rowRect, GWCDeepIterator* row);
    virtual void DrawGridLines(CDC* dc, const CRect* rowRect, const CRect* nameRect, GWCDeepIterator* row);
    virtual void DrawCheckBox(CDC* dc, const CRect* rect, bool checked, bool enabled);
    virtual void DrawRadioButton(CDC* dc, const CRect* rect, bool checked, bool enabled);
    virtual void DrawPushButton(CDC* dc, const CRect* rect, bool pressed);
    virtual void DrawComboButton(CDC* dc, const CRect* rect, bool pressed);
    // Returning the rectangle unchanged reserves no border; a manager that paints one in
    // DrawBorder can shrink it here.
    virtual CRect CalcClientRect(CRect windowRect) { return windowRect; }
    virtual CRect GetListRect();
    // The argument is ignored here, and the answer is the same as that of GetListRect.
    virtual CRect GetListRectFor(void*) { return GetListRect(); }
    // When this is false, DrawGridLines leaves out the column divider on rows at indent level 0.
    virtual bool ShowCategoryColumns() { return true; }
    virtual void FillToolbarBackground(CDC* dc, CRect rect) {}
    virtual void DrawToolbarBorder(CDC* dc, CRect rect) {}
    virtual BYTE IsThemed() { return theme_.IsThemingPossible(); }

    // Call this again when the window changes, since cached theme handles belong to the old one.
    void SetThemeWindow(HWND hwnd) { theme_.SetWindow(hwnd); }
    GWCPropertiesCtrl* GetCtrl() const { return ctrl_; }

protected:
    // The focus is on the control or a window inside it.
    bool CtrlFocused() const;
    // Draws text in the control's font made bold.
    void DrawBold(CDC* dc, const CString& text, CRect rect, UINT format);

    GWCPropertiesCtrl* ctrl_ = nullptr;
    GWCUxTheme theme_;
};

// Adds fills, splitter and toolbar edge in the control's and the system's colours; texts, glyphs
// and grid lines stay those of the base class.
class GWCDefaultDrawManager : public GWCCustomDrawManager {
public:
    void FillBackground(CDC* dc, const CRect* rect) override;
    void FillMargin(CDC* dc, const CRect* rect) override;
    void FillDescriptionBackground(CDC* dc, const CRect* rect) override;
    void DrawSplitter(CDC* dc, CRect rect) override;
    void FillCategoryBackground(CDC* dc, CRect rect, GWCDeepIterator* row) override;
    void FillSubCategoryBackground(CDC* dc, CRect rect, GWCDeepIterator* row) override;
    void FillToolbarBackground(CDC* dc, CRect rect) override;
    void DrawToolbarBorder(CDC* dc, CRect rect) override;

private:
    void Line(CDC* dc, int x1, int y, int x2, COLORREF color);
    void FillSolid(CDC* dc, const CRect& rect, COLORREF color);
};
