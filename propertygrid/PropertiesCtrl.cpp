/*
 * Builds and runs the property-grid window: it creates the list child, keeps the named feels,
 * paints the toolbar and description pane, and turns mouse input into view changes and splitter
 * drags. Row calls pass straight to the list, while its own work is sharing the client area
 * between toolbar, list and pane. Two shown flags and one pane height drive that layout, so
 * whatever changes them must also move the list and repaint. Value factories sit in a registry
 * shared by all controls in the process; each control takes references when constructed and gives
 * them back when destroyed.
 */
#include "propertygrid/PropertiesCtrl.h"

#include <cstdio>
#include <set>

#include "platform/mfc/CException.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/Input.h"
#include "platform/win32/Module.h"
#include "platform/win32/controls/CommonControls.h"
#include "platform/win32/gdi/Icon.h"
#include "propertygrid/DrawManager.h"
#include "propertygrid/Factories.h"
#include "propertygrid/Feels.h"
#include "propertygrid/GWCMessages.h"
#include "propertygrid/PropertyValue.h"

namespace {

constexpr int kToolbarHeight = 28;
// The splitter is the top strip of the description pane, not extra space: a pane 40 high has 6 for
// the splitter and 34 for its background.
constexpr int kSplitterHeight = 6;
// Serves twice: as the smallest pane height that can be requested, and as the height kept free for
// the list when the pane is capped.
constexpr int kMinDescription = 25;
// Client coordinates with exclusive right and bottom edges, so each button is 23 wide and 22 high.
// DrawToolbar repeats those sizes and the icon offsets as plain numbers; change them together.
const CRect kCategorizedButton(3, 2, 26, 24);
const CRect kSortedButton(29, 2, 52, 24);
const char kClassName[] = "PropertiesCtrl";

bool g_commonControlsInitialised = false;

// The factories are a set ordered by pointer, so walking them does not follow registration order.
// nextTypeId only grows; removing a factory does not free its ids.
struct FactoryRegistry {
    std::set<GWCPropertiesFactoryBase*> factories;
    int nextTypeId = 0;
};

// A function-local static is built on first use, so a control constructed during static
// initialisation still finds a ready registry.
FactoryRegistry& Registry() {
    static FactoryRegistry registry;
    return registry;
}

// The static array is refilled through the accessors on each call, so the result never holds a
// pointer from an earlier call.
GWCPropertiesFactoryBase* const* BuiltInFactories() {
    static GWCPropertiesFactoryBase* factories[5];
    factories[0] = GWCBasicPropertiesFactory::Instance();
    factories[1] = GWCRgbPropertiesFactory::Instance();
    factories[2] = GWCFontPropertiesFactory::Instance();
    factories[3] = GWCDateTimePropertiesFactory::Instance();
    factories[4] = GWCHotKeyPropertiesFactory::Instance();
    return factories;
}

}  // namespace

BEGIN_MESSAGE_MAP(GWCPropertiesCtrl, CWnd)
ON_WM_CREATE()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_SETCURSOR()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_SETFOCUS()
ON_WM_RBUTTONDOWN()
ON_REGISTERED_MESSAGE(WM_GWCHOTLINK_CLICKED, OnHotLinkClickedMessage)
ON_REGISTERED_MESSAGE(WM_GWCREQUESTLISTBOX, OnRequestListBoxMessage)
END_MESSAGE_MAP()

GWCPropertiesCtrl::GWCPropertiesCtrl() {
    if (!g_commonControlsInitialised) {
        // The first member is the structure's own size in bytes: two 4-byte fields make 8.
        INITCOMMONCONTROLSEX init{8, 0xFF};
        InitCommonControlsEx(&init);
        g_commonControlsInitialised = true;
    }
    // Comes before the first allocation, because it can throw and the destructor does not run for
    // a half-constructed object.
    RegisterWindowClass();
    m_list = new GWCPropertyListWnd;
    m_list->SetCtrl(this);

    // Feels are looked up by these strings. Registering another feel under the same name later
    // replaces and deletes the one made here, which is how a built-in feel can be swapped.
    RegisterFeel("list", new GWCPropertyListFeel(this, false, false));
    RegisterFeel("editlist", new GWCPropertyListFeel(this, true, false));
    RegisterFeel("customlist", new GWCPropertyListFeel(this, false, true));
    RegisterFeel("edit", new GWCPropertyEditFeel(this, false));
    RegisterFeel("editspin", new GWCPropertySpinEditFeel(this));
    RegisterFeel("editpwd", new GWCPropertyEditFeel(this, true));
    RegisterFeel("button", new GWCPropertyButtonFeel(this, false, false));
    RegisterFeel("editbutton", new GWCPropertyButtonFeel(this, true, false));
    RegisterFeel("popup", new GWCPropertyButtonFeel(this, false, true));
    RegisterFeel("editpopup", new GWCPropertyButtonFeel(this, true, true));
    RegisterFeel("fontbutton", new GWCPropertyFontButtonFeel(this));
    RegisterFeel("datetime", new GWCPropertyDateTimeFeel(this));
    RegisterFeel("hotkey", new GWCPropertyHotKeyFeel(this));
    RegisterFeel("checkbox", new GWCPropertyCheckBoxFeel(this));
    RegisterFeel("multicheckbox", new GWCPropertyMultiCheckBoxFeel(this));
    RegisterFeel("radiobutton", new GWCPropertyRadioButtonFeel(this));
    RegisterFeel("slider", new GWCPropertySliderFeel(this, false));
    RegisterFeel("slideredit", new GWCPropertySliderFeel(this, true));
    RegisterFeel("multilineedit", new GWCPropertyMultilineEditFeel(this));

    // Each control registers the same five factories; repeats add a reference but no new type ids.
    GWCPropertiesFactoryBase* const* factories = BuiltInFactories();
    for (int i = 0; i < 5; ++i)
        RegisterFactory(factories[i]);

    m_list->SetHighlightColor(::GetSysColor(COLOR_HIGHLIGHT));
    m_list->SetBackColor(::GetSysColor(COLOR_WINDOW));
    SetDrawManager(new GWCDefaultDrawManager);
}

GWCPropertiesCtrl::~GWCPropertiesCtrl() {
    // The window goes first, while the list window and the feels still exist.
    if (m_hWnd)
        DestroyWindow();
    delete m_list;
    m_list = nullptr;
    // The map holds the only owning pointers to the feels; they go after the list, which has just
    // been deleted.
    for (auto& entry : m_feels)
        delete entry.second;
    m_feels.clear();
    // Releasing may delete a factory; the accessors would make new ones.
    GWCPropertiesFactoryBase* factories[] = {GWCBasicPropertiesFactory::Instance(), GWCRgbPropertiesFactory::Instance(),
                                             GWCFontPropertiesFactory::Instance(),
                                             GWCDateTimePropertiesFactory::Instance(),
                                             GWCHotKeyPropertiesFactory::Instance()};
    // Gives back the one reference per built-in factory that the constructor took. Factories an
    // application registered itself are not released here.
    for (GWCPropertiesFactoryBase* factory : factories)
        UnregisterFactory(factory);
    m_categorizedBitmap.DeleteObject();
    m_sortedBitmap.DeleteObject();
}

void GWCPropertiesCtrl::RegisterWindowClass() {
    WNDCLASSA existing{};
    // The class is registered once per module. Later controls find it and return, since
    // registering the same name again would fail.
    if (::GetClassInfoA(::GetModuleHandleA(nullptr), kClassName, &existing))
        return;
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS | CS_SAVEBITS;
    // The class itself has only default behaviour; MFC puts its own window procedure in place when
    // a C++ object is attached. A dialog template can therefore name this class and be subclassed
    // afterwards.
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    if (!AfxRegisterClass(&wc))
        AfxThrowResourceException();
}

BOOL GWCPropertiesCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    // Must be set before CreateEx, because PreSubclassWindow runs inside that call and reads it.
    m_createdByCreate = true;
    m_list->GetFont();
    return CWnd::CreateEx(0, kClassName, nullptr, style, rect, parent, id);
}

void GWCPropertiesCtrl::PreSubclassWindow() {
    CWnd::PreSubclassWindow();
    // Keeps the control's own painting out of the area covered by the list child.
    ModifyStyle(0, WS_CLIPCHILDREN);
    m_list->GetFont();
    // A window that is subclassed after creation has already had its WM_CREATE, so OnCreate will
    // not run and the list must be made here. On the Create path this is skipped and OnCreate
    // makes it, once WM_CREATE arrives.
    if (!m_createdByCreate && m_list->GetSafeHwnd() == nullptr)
        CreateListWindow();
    OnInitControl();
}

int GWCPropertiesCtrl::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    // The handle test keeps the list from being created twice, whichever of the two paths gets
    // here first.
    if (m_list->GetSafeHwnd() == nullptr)
        CreateListWindow();
    return 0;
}

void GWCPropertiesCtrl::CreateListWindow() {
    LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS);
    // Taken from the current layout flags, so a toolbar or pane switched on before the window
    // existed is already allowed for.
    const CRect rect = GetListRect();
    m_list->Create(cls, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, rect, this, 1);
}

BOOL GWCPropertiesCtrl::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
    // The list sees commands first, and the base class routes only what the list leaves unhandled.
    // Without a list window the command goes straight to the base.
    if (m_list && m_list->GetSafeHwnd() && m_list->OnCmdMsg(id, code, extra, handlerInfo))
        return TRUE;
    return CWnd::OnCmdMsg(id, code, extra, handlerInfo);
}

// ---- Feels and factories

void GWCPropertiesCtrl::RegisterFeel(const char* name, GWCPropertyFeel* feel) {
    // An id is used up on each call, even when an existing name is replaced, so ids are not reused
    // within a control. The first feel gets 1.
    feel->SetId(static_cast<UINT>(m_nextFeelId++));
    feel->SetName(name);
    auto it = m_feels.find(CString(name));
    if (it != m_feels.end()) {
        // Registering the same object again under its name must not delete it, hence the pointer
        // comparison. Otherwise the old feel is freed, and pointers obtained earlier from GetFeel
        // become invalid.
        if (it->second != feel)
            delete it->second;
        it->second = feel;
    } else {
        m_feels.emplace(CString(name), feel);
    }
}

GWCPropertyFeel* GWCPropertiesCtrl::GetFeel(const CString& name) const {
    auto it = m_feels.find(name);
    return it == m_feels.end() ? nullptr : it->second;
}

void GWCPropertiesCtrl::RegisterFactory(GWCPropertiesFactoryBase* factory) {
    FactoryRegistry& registry = Registry();
    // Comes before the duplicate test on purpose: each control adds its own reference, and
    // UnregisterFactory gives back one per call.
    factory->AddRef();
    if (!registry.factories.insert(factory).second)
        return;
    // The factory receives the first free id and returns how many it used. If nextTypeId is 10 and
    // it returns 3, the next new factory starts at 13.
    registry.nextTypeId += factory->RegisterTypes(static_cast<unsigned>(registry.nextTypeId));
}

void GWCPropertiesCtrl::UnregisterFactory(GWCPropertiesFactoryBase* factory) {
    FactoryRegistry& registry = Registry();
    auto it = registry.factories.find(factory);
    if (it == registry.factories.end())
        return;
    // The entry is erased only when Release returns true; until then other controls can go on
    // creating values from this factory. An unknown factory is ignored without a Release.
    if (factory->Release())
        registry.factories.erase(it);
}

int GWCPropertiesCtrl::GetNextTypeId() { return Registry().nextTypeId; }

GWCPropertyValue* GWCPropertiesCtrl::CreateValue(int id, int typeId, void* bound) {
    // Asks each factory in turn and takes the first non-null result, so type ids must not overlap
    // between factories. The value learns its owning control before the caller sees it.
    for (GWCPropertiesFactoryBase* factory : Registry().factories) {
        if (GWCPropertyValue* value = factory->Create(id, typeId, bound)) {
            value->SetOwner(this);
            return value;
        }
    }
    return nullptr;
}

// ---- Rows

GWCDeepIterator GWCPropertiesCtrl::AddCategory(int id, const CString& name, int flag) {
    return m_list->AddCategory(id, name, flag);
}

GWCDeepIterator GWCPropertiesCtrl::AddSubCategory(GWCDeepIterator* parent, int id, const CString& name, int flag) {
    // The parent is dereferenced unchecked and must not be null, unlike in AddProperty, where null
    // stands for the list's end iterator.
    return m_list->AddSubCategory(*parent, id, name, flag);
}

GWCDeepIterator GWCPropertiesCtrl::AddProperty(GWCDeepIterator* parent, int id, const CString& name, int typeId,
                                               void* bound, const char* description) {
    return m_list->AddProperty(parent ? *parent : m_list->GetEnd(), id, name, typeId, bound, description);
}

void GWCPropertiesCtrl::OnPropertyUpDown(GWCDeepIterator row, int delta) {
    GWCPropertyItem* item = row.GetItem();
    GWCPropertyValue* v = item ? item->GetValue() : nullptr;
    if (!v)
        return;
    const CString t = v->GetText(nullptr);
    const int type = v->GetType();
    // Bool is left out so that it reaches its own branch below even when it offers options.
    const bool hasOptions = v->GetOptionCount() > 0 && type != GWCType_Bool;
    CString out;
    // Plain integers step arithmetically: "7" with delta -1 becomes "6". Text that does not parse
    // leaves n at 0, so the result is delta itself. An integer with options moves through those
    // options instead.
    if (type == GWCType_Int && !hasOptions) {
        int n = 0;
        std::sscanf(t.GetString(), "%d", &n);
        out.Format("%d", n + delta);
    } else if (type == GWCType_Double) {
        double d = 0;
        std::sscanf(t.GetString(), "%lf", &d);
        // The format writes six decimals, so "1.5" with delta 1 is set as "2.500000".
        out.Format("%lf", d + delta);
    } else if (type == GWCType_Float) {
        float f = 0;
        std::sscanf(t.GetString(), "%f", &f);
        out.Format("%f", static_cast<double>(f + static_cast<float>(delta)));
    } else if (type == GWCType_Bool) {
        if (delta == 0)
            return;
        // The direction alone decides, not the current value: a positive delta gives False and a
        // negative one True, so repeating the same step changes nothing more.
        out = delta > 0 ? "False" : "True";
    } else if (hasOptions && (type == GWCType_CString || type == GWCType_Int || type == GWCType_Enum)) {
        const int count = v->GetOptionCount();
        // Finds the current option by comparing its text exactly. If no option matches, for
        // example after free typing, there is no position to step from and the value stays as it
        // is.
        int found = -1;
        for (int i = 0; i < count && found < 0; ++i)
            if (v->GetOption(i)->GetText(nullptr).Compare(t) == 0)
                found = i;
        if (found < 0)
            return;
        int index = found + delta;
        // Stops at the ends instead of wrapping round: with 3 options, index 2 and delta 1 give 3,
        // which is cut back to 2.
        index = index < 0 ? 0 : index > count - 1 ? count - 1 : index;
        out = v->GetOption(index)->GetText(nullptr);
    } else {
        return;
    }
    // All branches meet here with text, so the value's own parser decides how the new content is
    // stored.
    v->SetValueText(out);
}

// ---- Layout

CRect GWCPropertiesCtrl::GetToolbarRect() {
    CRect client;
    GetClientRect(&client);
    return CRect(client.left, client.top, client.right, client.top + kToolbarHeight);
}

CRect GWCPropertiesCtrl::GetListRect() {
    CRect client;
    if (m_hWnd)
        GetClientRect(&client);
    CRect rect = client;
    // With a client 300 high, the toolbar shown and a pane of 40, the list runs from 28 to 260. A
    // hidden part gives its space to the list.
    rect.top = m_toolbarShown ? kToolbarHeight : client.top;
    rect.bottom = m_descriptionShown ? client.bottom - m_descriptionHeight : client.bottom;
    return rect;
}

CRect GWCPropertiesCtrl::GetDescriptionRect() {
    CRect client;
    GetClientRect(&client);
    return CRect(client.left, client.bottom - m_descriptionHeight, client.right, client.bottom);
}

void GWCPropertiesCtrl::MoveList() {
    if (m_list->GetSafeHwnd()) {
        const CRect rect = GetListRect();
        m_list->MoveWindow(&rect);
    }
}

void GWCPropertiesCtrl::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    // A zero height, as when a window is minimised, leaves the list where it was instead of
    // squeezing it to an empty rectangle.
    if (cy == 0)
        return;
    MoveList();
    Invalidate();
}

void GWCPropertiesCtrl::ShowToolbar(bool show) {
    m_toolbarShown = show;
    // Without a window only the flag is stored; the list takes it into account when it is created.
    if (m_hWnd) {
        Invalidate();
        MoveList();
    }
}

void GWCPropertiesCtrl::ShowDescription(bool show) {
    m_descriptionShown = show;
    if (m_hWnd) {
        Invalidate();
        MoveList();
    }
}

int GWCPropertiesCtrl::CapDescriptionHeight(int height) {
    CRect client;
    GetClientRect(&client);
    // Leaves room for the toolbar and 25 pixels of list: a client 300 high with the toolbar shown
    // gives 300 - 28 - 0 - 25 = 247.
    const int cap = client.bottom - (m_toolbarShown ? kToolbarHeight : 0) - client.top - kMinDescription;
    return height > cap ? cap : height;
}

int GWCPropertiesCtrl::SetDescriptionHeight(int height) {
    if (height < kMinDescription)
        height = kMinDescription;
    CRect client;
    if (m_hWnd)
        GetClientRect(&client);
    // With no usable client area there is nothing to cap against, so only the minimum is enforced
    // and the height is stored for later.
    if (!m_hWnd || client.Height() == 0) {
        m_descriptionHeight = height;
        return m_descriptionHeight;
    }
    // The cap comes after the minimum and therefore wins when the client is too small for both.
    height = CapDescriptionHeight(height);
    if (height != m_descriptionHeight) {
        m_descriptionHeight = height;
        Invalidate();
        MoveList();
    }
    return m_descriptionHeight;
}

// ---- Painting

void GWCPropertiesCtrl::OnPaint() {
    PAINTSTRUCT ps;
    HDC screen = ::BeginPaint(m_hWnd, &ps);
    CRect client;
    GetClientRect(&client);
    CDC* target = CDC::FromHandle(screen);
    // Both panes are drawn off-screen and copied over in one step, which avoids flicker as
    // OnEraseBkgnd paints nothing. The list area is not copied, because the child window paints
    // itself.
    CDC memory;
    memory.CreateCompatibleDC(target);
    CBitmap bitmap;
    // A size of at least 1 by 1 keeps the bitmap valid for an empty client area.
    bitmap.CreateCompatibleBitmap(target, client.Width() > 0 ? client.Width() : 1,
                                  client.Height() > 0 ? client.Height() : 1);
    CBitmap* oldBitmap = memory.SelectObject(&bitmap);
    CFont* oldFont = memory.SelectObject(GetFont());
    if (m_toolbarShown) {
        DrawToolbar(&memory);
        const CRect r = GetToolbarRect();
        target->BitBlt(r.left, r.top, r.Width(), r.Height(), &memory, r.left, r.top, SRCCOPY);
    }
    if (m_descriptionShown) {
        DrawDescription(&memory);
        const CRect r(client.left, client.bottom - m_descriptionHeight, client.right, client.bottom);
        target->BitBlt(r.left, r.top, r.Width(), r.Height(), &memory, r.left, r.top, SRCCOPY);
    }
    // The old objects go back in first, because the local bitmap is destroyed before the memory DC
    // and must not be selected in it at that point.
    memory.SelectObject(oldFont);
    memory.SelectObject(oldBitmap);
    ::EndPaint(m_hWnd, &ps);
}

void GWCPropertiesCtrl::DrawIcon(CDC* dc, CBitmap& icon, int x, int y) {
    if (icon.GetSafeHandle() == nullptr)
        return;
    const COLORREF transparent = RGB(255, 0, 255);
    CDC source, maskDC, workDC;
    source.CreateCompatibleDC(dc);
    maskDC.CreateCompatibleDC(dc);
    workDC.CreateCompatibleDC(dc);
    CBitmap mask, work;
    mask.CreateBitmap(16, 16, 1, 1, nullptr);
    work.CreateCompatibleBitmap(dc, 16, 16);
    CBitmap* oldSource = source.SelectObject(&icon);
    CBitmap* oldMask = maskDC.SelectObject(&mask);
    CBitmap* oldWork = workDC.SelectObject(&work);
    // Mask: set where the icon has the transparent colour.
    source.SetBkColor(transparent);
    // Copying colour to monochrome sets a bit where the source pixel equals the source DC's
    // background colour, here magenta, and clears it elsewhere.
    maskDC.BitBlt(0, 0, 16, 16, &source, 0, 0, SRCCOPY);
    workDC.BitBlt(0, 0, 16, 16, &source, 0, 0, SRCCOPY);
    // Clear the transparent pixels of the work copy.
    workDC.SetBkColor(RGB(0, 0, 0));
    // Going from monochrome to colour, clear bits take the text colour and set bits the background
    // colour. White text and black background thus keep the icon's pixels and blacken the rest in
    // the AND.
    workDC.SetTextColor(RGB(255, 255, 255));
    workDC.BitBlt(0, 0, 16, 16, &maskDC, 0, 0, SRCAND);
    // The colours are now the other way round, so the AND cuts a black hole in the icon's shape
    // and leaves its surroundings alone. The OR then fills the hole from the work copy.
    const COLORREF bk = dc->SetBkColor(RGB(255, 255, 255));
    const COLORREF text = dc->SetTextColor(RGB(0, 0, 0));
    dc->BitBlt(x, y, 16, 16, &maskDC, 0, 0, SRCAND);
    dc->BitBlt(x, y, 16, 16, &workDC, 0, 0, SRCPAINT);
    dc->SetBkColor(bk);
    dc->SetTextColor(text);
    source.SelectObject(oldSource);
    maskDC.SelectObject(oldMask);
    workDC.SelectObject(oldWork);
}

void GWCPropertiesCtrl::LoadToolbarBitmaps() {
    if (m_toolbarBitmapsLoaded)
        return;
    // Set before loading, so a failed load is not retried on each paint. DrawIcon skips a bitmap
    // that has no handle.
    m_toolbarBitmapsLoaded = true;
    HINSTANCE module = ::GetModuleHandleA(nullptr);
    if (HBITMAP bitmap = ::LoadBitmapA(module, MAKEINTRESOURCEA(2004)))
        m_categorizedBitmap.Attach(reinterpret_cast<HGDIOBJ>(bitmap));
    if (HBITMAP bitmap = ::LoadBitmapA(module, MAKEINTRESOURCEA(2002)))
        m_sortedBitmap.Attach(reinterpret_cast<HGDIOBJ>(bitmap));
}

void GWCPropertiesCtrl::DrawToolbar(CDC* dc) {
    LoadToolbarBitmaps();
    GWCCustomDrawManager* dm = GetDrawManager();
    const CRect bar = GetToolbarRect();
    dm->FillToolbarBackground(dc, bar);
    dm->DrawToolbarBorder(dc, bar);
    // FillSolidRect and Draw3dRect change the DC's background colour, so it is saved here and
    // restored at the end.
    const COLORREF bk = dc->GetBkColor();
    const bool categorized = GetViewMode() == GWC_VIEW_CATEGORIZED;
    const CRect& current = categorized ? kCategorizedButton : kSortedButton;
    const CRect& other = categorized ? kSortedButton : kCategorizedButton;
    const bool currentHot = categorized ? m_categorizedHot : m_sortedHot;
    const bool otherHot = categorized ? m_sortedHot : m_categorizedHot;
    if (!currentHot)
        dc->FillSolidRect(&current, ::GetSysColor(COLOR_ACTIVEBORDER));
    // Each 16-pixel icon sits 3 pixels inside its button: 3 + 3 = 6 and 29 + 3 = 32 across, 2 + 3
    // = 5 down.
    DrawIcon(dc, m_categorizedBitmap, 6, 5);
    DrawIcon(dc, m_sortedBitmap, 32, 5);
    // Shadow at the top left and white at the bottom right make the active mode look pressed; the
    // hovered other button swaps the colours and looks raised.
    dc->Draw3dRect(current.left, current.top, 23, 22, ::GetSysColor(COLOR_BTNSHADOW), RGB(255, 255, 255));
    if (otherHot)
        dc->Draw3dRect(other.left, other.top, 23, 22, RGB(255, 255, 255), ::GetSysColor(COLOR_BTNSHADOW));
    dc->SetBkColor(bk);
}

void GWCPropertiesCtrl::DrawDescription(CDC* dc) {
    GWCCustomDrawManager* dm = GetDrawManager();
    const CRect r = GetDescriptionRect();
    dm->DrawSplitter(dc, CRect(r.left, r.top, r.right, r.top + kSplitterHeight));
    CRect back(r.left, r.top + kSplitterHeight, r.right, r.bottom);
    dm->FillDescriptionBackground(dc, &back);
    GWCDeepIterator selection = GetSelection();
    // Text starts 8 below the pane's top, 2 pixels under the splitter. With no selection the pane
    // keeps just its background.
    if (!selection.IsEnd())
        dm->DrawDescription(dc, CRect(r.left + 4, r.top + 8, r.right - 4, r.bottom), &selection);
}

// ---- Mouse

BOOL GWCPropertiesCtrl::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    if (m_descriptionShown) {
        CPoint point;
        ::GetCursorPos(&point);
        ScreenToClient(&point);
        CRect splitter = GetDescriptionRect();
        splitter.bottom = splitter.top + kSplitterHeight;
        if (splitter.PtInRect(point)) {
            // Loaded on first use and kept for the life of the process. Returning TRUE afterwards
            // stops further handling that would set another cursor.
            static const HCURSOR splitter = ::LoadCursorA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(11002));
            ::SetCursor(splitter);
            return TRUE;
        }
    }
    return CWnd::OnSetCursor(wnd, hitTest, message);
}

void GWCPropertiesCtrl::OnLButtonDown(UINT flags, CPoint point) {
    CWnd::OnLButtonDown(flags, point);
    if (::GetFocus() != m_list->GetSafeHwnd())
        m_list->SetFocus();
    // Only marks the window; painting happens later, so the toolbar is drawn with the view mode
    // chosen below.
    Invalidate();
    CRect splitter = GetDescriptionRect();
    splitter.bottom = splitter.top + kSplitterHeight;
    if (m_descriptionShown && splitter.PtInRect(point)) {
        m_splitterDragging = true;
        // Capture keeps mouse moves coming while the pointer is outside the control during a drag.
        SetCapture();
    } else if (m_categorizedHot) {
        m_list->SetViewMode(GWC_VIEW_CATEGORIZED);
    } else if (m_sortedHot) {
        m_list->SetViewMode(GWC_VIEW_FLAT_SORTED);
    }
}

void GWCPropertiesCtrl::OnLButtonUp(UINT flags, CPoint point) {
    if (m_splitterDragging) {
        m_splitterDragging = false;
        ::ReleaseCapture();
    }
    CWnd::OnLButtonUp(flags, point);
}

void GWCPropertiesCtrl::OnMouseMove(UINT flags, CPoint point) {
    if (m_splitterDragging) {
        CRect client;
        GetClientRect(&client);
        // The pane hangs from the bottom edge, so moving up enlarges it: bottom 300 and y 200 give
        // 100. Under capture y may be negative, and the cap then limits the result.
        int height = client.bottom - point.y;
        if (height < kMinDescription)
            height = kMinDescription;
        height = CapDescriptionHeight(height);
        if (height != m_descriptionHeight)
            SetDescriptionHeight(height);
    } else if (m_toolbarShown) {
        struct Button {
            const CRect& rect;
            bool& hot;
        } buttons[] = {{kCategorizedButton, m_categorizedHot}, {kSortedButton, m_sortedHot}};
        for (Button& button : buttons) {
            const bool inside = button.rect.PtInRect(point) != FALSE;
            if (inside && !button.hot) {
                button.hot = true;
                InvalidateRect(&button.rect, FALSE);
                // A leave notification is delivered once per request, so it is asked for each time
                // the pointer enters a button.
                TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
                ::TrackMouseEvent(&track);
            } else if (!inside && button.hot) {
                button.hot = false;
                InvalidateRect(&button.rect, FALSE);
                TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_CANCEL | TME_LEAVE, m_hWnd, 0};
                ::TrackMouseEvent(&track);
            }
        }
    }
    CWnd::OnMouseMove(flags, point);
}

void GWCPropertiesCtrl::OnMouseLeave() {
    if (m_categorizedHot) {
        m_categorizedHot = false;
        InvalidateRect(&kCategorizedButton, FALSE);
    } else if (m_sortedHot) {
        m_sortedHot = false;
        InvalidateRect(&kSortedButton, FALSE);
    }
}

void GWCPropertiesCtrl::OnSetFocus(CWnd* old) {
    CWnd::OnSetFocus(old);
    // The control takes no keyboard input for itself; focus is handed on to the list.
    if (m_list->GetSafeHwnd())
        m_list->SetFocus();
}

void GWCPropertiesCtrl::OnRButtonDown(UINT flags, CPoint point) { CWnd::OnRButtonDown(flags, point); }

LRESULT GWCPropertiesCtrl::OnHotLinkClickedMessage(WPARAM wParam, LPARAM) {
    // The message carries a pointer to the sender's iterator, which must stay valid until the
    // handler returns, so it has to be sent and not posted.
    if (auto* row = reinterpret_cast<GWCDeepIterator*>(wParam))
        OnHotLinkClicked(*row);
    return 0;
}

LRESULT GWCPropertiesCtrl::OnRequestListBoxMessage(WPARAM wParam, LPARAM) {
    auto* row = reinterpret_cast<GWCDeepIterator*>(wParam);
    // A null row becomes a default iterator, and the list box pointer travels back as the message
    // result; the base hook yields 0.
    return reinterpret_cast<LRESULT>(RequestListBox(row ? *row : GWCDeepIterator()));
}
