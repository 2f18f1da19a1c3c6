// Drop shadows around top-level windows: each shadow is a layered,
// click-through popup of its own that follows its window's place, size,
// visibility and z-order. One manager per process holds the settings that
// every shadow is drawn with.
#pragma once

#include <windows.h>

#include <map>
#include <memory>

#include "core/Shadow.h"

namespace kit {

class FrameShadow;

class FrameShadowManager {
public:
    static FrameShadowManager& Instance();

    // Each change redraws the shadows already attached.
    void SetExtent(int extent);
    void SetCornerExtent(int extent);
    void SetOffset(POINT offset);
    void SetColor(COLORREF colour);
    void SetTransparency(int alpha);
    void SetProfile(const qv::ShadowProfile& profile);
    const qv::ShadowSettings& Settings() const { return m_settings; }

    // Gives owner a shadow with the manager's settings; an owner that has
    // one keeps it. False when no shadow could be made.
    bool Attach(HWND owner);
    // Removes the owner's shadow; nothing when it has none.
    void Detach(HWND owner);
    // The shadow window of owner, or NULL.
    HWND ShadowOf(HWND owner) const;

private:
    FrameShadowManager() = default;
    void Refresh();
    // Sets one of the settings; a real change redraws the shadows.
    template <class T>
    void Change(T& setting, const T& value) {
        if (setting == value) return;
        setting = value;
        Refresh();
    }

    qv::ShadowSettings m_settings;
    std::map<HWND, std::unique_ptr<FrameShadow>> m_shadows;
};

}  // namespace kit
