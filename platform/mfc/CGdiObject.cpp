#include "platform/mfc/CGdiObject.h"

#include <map>
#include <memory>
#include <typeindex>
#include <utility>

#include "platform/mfc/CDC.h"

namespace {

// Per thread, as the class library keeps its handle maps: the wrapper each
// handle is attached to, and the temporary wrappers FromHandle made. Never
// freed, so wrappers destroyed late in the thread's or process's exit still
// find them.
struct HandleMaps {
    std::map<HGDIOBJ, CGdiObject*> permanent;
    std::map<std::pair<HGDIOBJ, std::type_index>, std::unique_ptr<CGdiObject>> temporary;
};

HandleMaps& Maps() {
    thread_local HandleMaps* maps = new HandleMaps;
    return *maps;
}

}  // namespace

template <typename T>
T* CGdiObject::TypedFromHandle(HGDIOBJ handle) {
    if (!handle) return nullptr;
    HandleMaps& maps = Maps();
    auto attached = maps.permanent.find(handle);
    if (attached != maps.permanent.end())
        if (T* typed = dynamic_cast<T*>(attached->second)) return typed;
    auto& slot = maps.temporary[{handle, std::type_index(typeid(T))}];
    if (!slot) {
        auto wrapper = std::make_unique<T>();
        wrapper->m_hObject = handle;  // not attached: never deletes the handle
        slot = std::move(wrapper);
    }
    return static_cast<T*>(slot.get());
}

CGdiObject::~CGdiObject() {
    // A temporary wrapper is not in the map: its handle belongs to someone else.
    auto& permanent = Maps().permanent;
    auto it = m_hObject ? permanent.find(m_hObject) : permanent.end();
    if (it != permanent.end() && it->second == this) DeleteObject();
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ handle) { return TypedFromHandle<CGdiObject>(handle); }
CPen* CPen::FromHandle(HPEN pen) { return TypedFromHandle<CPen>(reinterpret_cast<HGDIOBJ>(pen)); }
CBrush* CBrush::FromHandle(HBRUSH brush) {
    return TypedFromHandle<CBrush>(reinterpret_cast<HGDIOBJ>(brush));
}
CFont* CFont::FromHandle(HFONT font) { return TypedFromHandle<CFont>(reinterpret_cast<HGDIOBJ>(font)); }
CBitmap* CBitmap::FromHandle(HBITMAP bitmap) {
    return TypedFromHandle<CBitmap>(reinterpret_cast<HGDIOBJ>(bitmap));
}
CRgn* CRgn::FromHandle(HRGN region) { return TypedFromHandle<CRgn>(reinterpret_cast<HGDIOBJ>(region)); }

BOOL CGdiObject::Attach(HGDIOBJ handle) {
    if (!handle) return FALSE;
    m_hObject = handle;
    Maps().permanent[handle] = this;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ handle = m_hObject;
    if (handle) {
        HandleMaps& maps = Maps();
        auto it = maps.permanent.find(handle);
        if (it != maps.permanent.end() && it->second == this) maps.permanent.erase(it);
    }
    m_hObject = nullptr;
    return handle;
}

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject) return FALSE;
    return ::DeleteObject(Detach());
}

BOOL CGdiObject::CreateStockObject(int index) { return Attach(::GetStockObject(index)); }

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
    return Attach(reinterpret_cast<HGDIOBJ>(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height)));
}
