/*
 * Injects key presses through SendInput, one event per call, and keeps in m_held the keys pressed
 * and not yet released, without duplicates, so that ReleaseAll can lift them. Wheel sends a single
 * mouse-wheel event the same way.
 */
#include "tests/e2e/support/Keyboard.h"

#include <algorithm>

namespace e2e {

namespace {

// Keys of the extended block: without the flag the system takes them for
// their numeric-keypad twins.
bool IsExtended(WORD vk) {
    switch (vk) {
    case VK_RMENU: case VK_RCONTROL: case VK_LWIN: case VK_RWIN: case VK_APPS:
    case VK_INSERT: case VK_DELETE: case VK_HOME: case VK_END: case VK_PRIOR: case VK_NEXT:
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: case VK_DIVIDE: case VK_NUMLOCK:
        return true;
    default:
        return false;
    }
}

bool SendKey(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = (IsExtended(vk) ? KEYEVENTF_EXTENDEDKEY : 0) | (up ? KEYEVENTF_KEYUP : 0);
    // Both the virtual key and its scan code are filled in; success means SendInput inserted its
    // one event.
    return ::SendInput(1, &in, sizeof in) == 1;
}

}  // namespace

bool Keyboard::Down(WORD vk) {
    // A key pressed twice is listed once, so a single Up clears it.
    if (std::find(m_held.begin(), m_held.end(), vk) == m_held.end()) m_held.push_back(vk);
    return SendKey(vk, false);
}

bool Keyboard::Up(WORD vk) {
    m_held.erase(std::remove(m_held.begin(), m_held.end(), vk), m_held.end());
    return SendKey(vk, true);
}

// Up removes the last key from m_held whatever SendInput returns, so the loop always ends; keys go
// up in the reverse order of pressing.
void Keyboard::ReleaseAll() {
    while (!m_held.empty()) Up(m_held.back());
}

bool Wheel(int delta) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = MOUSEEVENTF_WHEEL;
    // A negative delta keeps its bits through the cast to DWORD, and the system reads mouseData
    // for a wheel event as signed.
    in.mi.mouseData = static_cast<DWORD>(delta);
    return ::SendInput(1, &in, sizeof in) == 1;
}

}  // namespace e2e
