#pragma once
// Feels: the in-place editing behaviours of rows. Each feel owns one editor
// window, made on first use and then moved and re-bound from row to row.
#include "platform/mfc/CWnd.h"
#include "propertygrid/PropertyItem.h"

class GWCPropertiesCtrl;
class GWCPropertyListWnd;
class GWCInPlaceEdit;

class GWCPropertyFeel : public CObject {
public:
    explicit GWCPropertyFeel(GWCPropertiesCtrl* owner);
    ~GWCPropertyFeel() override;

    void SetId(UINT id) { id_ = id; }
    UINT GetId() const { return id_; }
    void SetName(const char* name) { name_ = name; }
    const CString& GetName() const { return name_; }
    CWnd* GetInPlaceWnd() const { return inPlaceWnd_; }

    // The editor over the value rectangle, bound to the row; null when the
    // feel has no editor window.
    virtual CWnd* CreateInPlaceWnd(int left, int top, int right, int bottom, GWCDeepIterator* row);
    virtual void MoveInPlaceWnd(int left, int top, int right, int bottom, GWCDeepIterator* row);
    void SetFont();

protected:
    // The font height (tmHeight) of the control's font in the editor's DC.
    int FontHeight();
    // Keeps a newly made editor window and gives it the control's font.
    void Adopt(CWnd* editor);
    // Tells the list window that the editor is about to show.
    void AnnounceShow();
    // Shows the editor and answers it.
    CWnd* Show();
    // A window of the framework's default class, titled, over nothing yet.
    bool CreateGeneric(CWnd* editor, DWORD style, const char* title);
    // The feel's editor, made the first time as a generic child window.
    template <typename Editor, typename... Args>
    Editor* GenericEditor(DWORD style, const char* title, Args... args) {
        if (inPlaceWnd_ == nullptr) {
            auto* editor = new Editor(args...);
            CreateGeneric(editor, style, title);
            Adopt(editor);
        }
        return static_cast<Editor*>(inPlaceWnd_);
    }
    // Announces, binds to the row, moves over it and shows the editor.
    template <typename Editor>
    CWnd* BindAndShow(Editor* editor, int left, int top, int right, int bottom, GWCDeepIterator* row) {
        AnnounceShow();
        editor->SetRow(*row);
        MoveInPlaceWnd(left, top, right, bottom, row);
        return Show();
    }
    // Moves, binds and fills a text editor (unless it holds the focus) and shows it.
    CWnd* ShowTextEditor(GWCInPlaceEdit* edit, int left, int top, int right, int bottom, GWCDeepIterator* row);

    CWnd* inPlaceWnd_ = nullptr;
    UINT id_ = 0;
    GWCPropertyListWnd* list_;
    GWCPropertiesCtrl* owner_;
    CString name_;
};

class GWCPropertyListFeel : public GWCPropertyFeel {
public:
    GWCPropertyListFeel(GWCPropertiesCtrl* owner, bool editable, bool ownerList)
        : GWCPropertyFeel(owner), editable_(editable), ownerList_(ownerList) {}
    CWnd* CreateInPlaceWnd(int left, int top, int right, int bottom, GWCDeepIterator* row) override;

private:
    bool editable_;
    bool ownerList_;
};

class GWCPropertyEditFeel : public GWCPropertyFeel {
public:
    GWCPropertyEditFeel(GWCPropertiesCtrl* owner, bool password) : GWCPropertyFeel(owner), password_(password) {}
    CWnd* CreateInPlaceWnd(int left, int top, int right, int bottom, GWCDeepIterator* row) override;
    void MoveInPlaceWnd(int left, int top, int right, int bottom, GWCDeepIterator* row) override;

private:
    bool password_;
};

class GWCPropertySpinEditFeel : public GWCPropertyFeel {
public:
    using GWCPropertyFeel::GWCPropertyFeel;
    CWnd* CreateInPlaceWnd(int left, int top, int right, int bottom, GWCDeepIterator* row) override;
};

class GWCPropertyButtonFeel : public GWCPropertyFeel {
public:
    GWCPropertyButtonFeel(GWCPropertiesCtrl* owner, bool editable, bool popup)
        : GWCPropertyFeel(owner), editable_(editable), popup_(popup) {}
    CWnd* CreateInPlaceWnd(int left, int top, int right, int bottom, GWCDeepIterator* row) override;

private:
    bool editable_;
    bool popup_;
};

class GWCPropertyFontButtonFeel : public GWCPropertyFeel {
public:
    using GWCPropertyFeel::GWCPropertyFeel;
    CWnd* CreateInPlaceWnd(int left, int top, int right, int bottom, GWCDeepIterator* row) override;
};

class GWCPropertyDateTimeFeel : public GWCPropertyFeel {
public:
    using GWCPropertyFeel::GWCPropertyFeel;
    CWnd* CreateInPlaceWnd(int left, int top, int right, int bottom, GWCDeepIterator* row) override;
};

class GWCPropertyHotKeyFeel : public GWCPropertyFeel {
public:
    using GWCPropertyFeel::GWCPropertyFeel;
    CWnd* CreateInPlaceWnd(int left, int top, int right, int bottom, GWCDeepIterator* row) override;
    void MoveInPlaceWnd(int left, int top, int right, int bottom, GWCDeepIterator* row) override;
};

class GWCPropertyCheckBoxFeel : public GWCPropertyFeel {
public:
    using GWCPropertyFeel::GWCPropertyFeel;
    CWnd* CreateInPlaceWnd(int left, int top, int right, int bottom, GWCDeepIterator* row) override;
};

class GWCPropertyMultiCheckBoxFeel : public GWCPropertyFeel {
public:
    using GWCPropertyFeel::GWCPropertyFeel;
    CWnd* CreateInPlaceWnd(int left, int top, int right, int bottom, GWCDeepIterator* row) override;
};

class GWCPropertyRadioButtonFeel : public GWCPropertyFeel {
public:
    using GWCPropertyFeel::GWCPropertyFeel;
    CWnd* CreateInPlaceWnd(int left, int top, int right, int bottom, GWCDeepIterator* row) override;
};

class GWCPropertySliderFeel : public GWCPropertyFeel {
public:
    GWCPropertySliderFeel(GWCPropertiesCtrl* owner, bool withEdit) : GWCPropertyFeel(owner), withEdit_(withEdit) {}
    CWnd* CreateInPlaceWnd(int left, int top, int right, int bottom, GWCDeepIterator* row) override;
    void MoveInPlaceWnd(int left, int top, int right, int bottom, GWCDeepIterator* row) override;

private:
    bool withEdit_;
};

class GWCPropertyMultilineEditFeel : public GWCPropertyFeel {
public:
    using GWCPropertyFeel::GWCPropertyFeel;
    CWnd* CreateInPlaceWnd(int left, int top, int right, int bottom, GWCDeepIterator* row) override;
    void MoveInPlaceWnd(int left, int top, int right, int bottom, GWCDeepIterator* row) override;
};
