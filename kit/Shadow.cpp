#include "kit/Shadow.h"

#include <commctrl.h>

#include "kit/DibSection.h"
#include "kit/Geometry.h"
#include "kit/Handle.h"
#include "kit/ResourceManager.h"

namespace kit {

class FrameShadow {
public:
    FrameShadow(HWND owner, const qv::ShadowSettings* settings) : m_owner(owner), m_settings(settings) {}
    ~FrameShadow() {
        if (m_subclassed) ::RemoveWindowSubclass(m_owner, SubclassProc, kSubclassId);
    }
    FrameShadow(const FrameShadow&) = delete;
    FrameShadow& operator=(const FrameShadow&) = delete;

    bool Create();
    HWND hwnd() const { return m_wnd.get(); }
    // Rebuilds the bitmap (when `redraw` or the size changed) and follows
    // the owner.
    void Update(bool redraw);

private:
    static constexpr UINT_PTR kSubclassId = 0x534844;  // "SHD"
    static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                         DWORD_PTR self);

    HWND m_owner;
    const qv::ShadowSettings* m_settings;
    UniqueWindow m_wnd;
    DibSection m_bitmap;
    bool m_subclassed = false;
    qv::Size m_drawnFor{-1, -1};
};

namespace {

constexpr wchar_t kShadowClass[] = L"QuorvexFrameShadow";

bool RegisterShadowClass() {
    static const bool registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.hInstance = ResourceModule();
        wc.lpszClassName = kShadowClass;
        return ::RegisterClassExW(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    return registered;
}

}  // namespace

bool FrameShadow::Create() {
    if (!RegisterShadowClass()) return false;
    // A tool window, so it never shows in the taskbar, and click-through,
    // so the mouse reaches whatever lies below. It has no owner: the system
    // keeps owned windows above their owner, and the shadow must lie below
    // its window (and not between the window and popups of its own).
    m_wnd.reset(::CreateWindowExW(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE |
                                      WS_EX_TOPMOST,
                                  kShadowClass, nullptr, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, ResourceModule(),
                                  nullptr));
    if (!m_wnd) return false;
    PrimeLayeredWindow(m_wnd.get());
    m_subclassed = ::SetWindowSubclass(m_owner, SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
    Update(true);
    return true;
}

void FrameShadow::Update(bool redraw) {
    if (!m_wnd) return;
    if (!::IsWindowVisible(m_owner) || ::IsIconic(m_owner)) {
        ::SetWindowPos(m_wnd.get(), nullptr, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW | SWP_NOOWNERZORDER);
        return;
    }
    RECT rc;
    ::GetWindowRect(m_owner, &rc);
    const qv::Rect window = ToCoreRect(rc);
    const qv::Rect shadow = qv::ShadowRect(window, *m_settings);
    const qv::Size size{window.Width(), window.Height()};
    if (redraw || size != m_drawnFor || !m_bitmap.m_hBitmap) {
        if (m_bitmap.Create(shadow.Width(), shadow.Height())) {
            qv::PaintShadow(m_bitmap.Pixels(), size, *m_settings);
            m_drawnFor = size;
        } else {
            m_drawnFor = {-1, -1};
        }
        // Nothing of the shadow lies over its window, not even transparent
        // pixels: a display server without composition stacks and hit-tests
        // the shadow as the rectangle it is.
        HRGN frame = ::CreateRectRgn(0, 0, shadow.Width(), shadow.Height());
        HRGN hole = ::CreateRectRgn(window.left - shadow.left, window.top - shadow.top, window.right - shadow.left,
                                    window.bottom - shadow.top);
        if (frame && hole && ::CombineRgn(frame, frame, hole, RGN_DIFF) != ERROR &&
            ::SetWindowRgn(m_wnd.get(), frame, FALSE))
            frame = nullptr;  // the window owns it now
        if (frame) ::DeleteObject(frame);
        if (hole) ::DeleteObject(hole);
    }
    // Directly behind the owner, so that it never covers it.
    ::SetWindowPos(m_wnd.get(), m_owner, shadow.left, shadow.top, shadow.Width(), shadow.Height(),
                   SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER);
    ShowLayeredBitmap(m_wnd.get(), {shadow.left, shadow.top}, {shadow.Width(), shadow.Height()}, m_bitmap);
}

LRESULT CALLBACK FrameShadow::SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                           DWORD_PTR ref) {
    auto* self = reinterpret_cast<FrameShadow*>(ref);
    const LRESULT result = ::DefSubclassProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_WINDOWPOSCHANGED: {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        // The shadow's own placement behind the owner moves the owner in
        // nothing; every other change of the owner is followed.
        if ((pos->flags & (SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW | SWP_HIDEWINDOW)) !=
            (SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER))
            self->Update(false);
        break;
    }
    case WM_DESTROY:
        FrameShadowManager::Instance().Detach(hwnd);  // deletes self and its window
        break;
    default:
        break;
    }
    return result;
}

FrameShadowManager& FrameShadowManager::Instance() {
    static FrameShadowManager manager;
    return manager;
}

void FrameShadowManager::SetExtent(int extent) { Change(m_settings.extent, extent); }

void FrameShadowManager::SetCornerExtent(int extent) { Change(m_settings.cornerExtent, extent); }

void FrameShadowManager::SetOffset(POINT offset) { Change(m_settings.offset, qv::Size{offset.x, offset.y}); }

void FrameShadowManager::SetColor(COLORREF colour) { Change(m_settings.colour, static_cast<uint32_t>(colour)); }

void FrameShadowManager::SetTransparency(int alpha) { Change(m_settings.transparency, alpha); }

void FrameShadowManager::SetProfile(const qv::ShadowProfile& profile) { Change(m_settings.profile, profile); }

bool FrameShadowManager::Attach(HWND owner) {
    if (!owner || !::IsWindow(owner)) return false;
    if (m_shadows.count(owner)) return true;
    auto shadow = std::make_unique<FrameShadow>(owner, &m_settings);
    if (!shadow->Create()) return false;
    m_shadows.emplace(owner, std::move(shadow));
    return true;
}

void FrameShadowManager::Detach(HWND owner) { m_shadows.erase(owner); }

HWND FrameShadowManager::ShadowOf(HWND owner) const {
    auto it = m_shadows.find(owner);
    return it == m_shadows.end() ? nullptr : it->second->hwnd();
}

void FrameShadowManager::Refresh() {
    for (auto& [owner, shadow] : m_shadows) shadow->Update(true);
}

}  // namespace kit
