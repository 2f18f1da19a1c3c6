// Option bits, command-line bits, switcher command codes and the other
// numbers that the subsystems share. Platform-free: no <windows.h> here.
#pragma once

#include <cstdint>

namespace qv {

// Options word ("Flags" in the registry).
constexpr uint32_t FLAG_AUTOSTART = 0x1;
constexpr uint32_t FLAG_CHECK_UPDATES = 0x2;
constexpr uint32_t FLAG_SHOW_WELCOME = 0x4;
constexpr uint32_t FLAG_DARK_THEME = 0x8;
constexpr uint32_t FLAG_LARGE_ICONS = 0x40;
constexpr uint32_t FLAG_DESKTOP_PREVIEW = 0x80;
constexpr uint32_t FLAG_COMPACT_MODE = 0x100;
constexpr uint32_t FLAG_SIZE_MEDIUM = 0x200;
constexpr uint32_t FLAG_SIZE_LARGE = 0x400;
constexpr uint32_t FLAG_FULL_SCREEN = 0x800;
constexpr uint32_t FLAG_REPLACE_ALT_TAB = 0x1000;
constexpr uint32_t FLAG_REPLACE_WIN_TAB = 0x2000;
constexpr uint32_t FLAG_STAY_OPEN = 0x4000;
constexpr uint32_t FLAG_SHADOW = 0x10000;
constexpr uint32_t FLAG_BLUR = 0x20000;
constexpr uint32_t FLAG_NO_HOTKEY_ERROR = 0x80000000;
constexpr uint32_t FLAGS_DEFAULT = 0x132CD;

// Hotkey word: bits 0-7 virtual key, 8-15 modifiers, run-time bits 30 and 31.
constexpr uint32_t HOTKEY_REGISTERED = 0x40000000;
constexpr uint32_t HOTKEY_FAILED = 0x80000000;
constexpr uint32_t HOTKEY_STORED_MASK = 0xFFFF;
constexpr int ID_HOTKEY1 = 8084;
constexpr int ID_HOTKEY2 = 8085;

// Command-line bits, forwarded whole to a running copy.
constexpr uint32_t CMDLINE_INSTALL = 0x100;
constexpr uint32_t CMDLINE_SETTINGS = 0x1000;
constexpr uint32_t CMDLINE_NOCHECKVER = 0x10000;
constexpr uint32_t CMDLINE_NOCHECKRUN = 0x20000;
constexpr uint32_t CMDLINE_STARTUP = 0x40000;
constexpr uint32_t CMDLINE_ESCAPE = 0x80000;
constexpr uint32_t CMDLINE_EXIT = 0x100000;
constexpr uint32_t CMDLINE_WAIT = 0x400000;
// `next` / `prev` ask a running copy to show the switcher on the next or
// previous task. They use bits no other word uses, so that neither starts a
// second copy nor is swallowed like `startup`.
constexpr uint32_t CMDLINE_NEXT = 0x1000000;
constexpr uint32_t CMDLINE_PREV = 0x2000000;

// The private switcher message (WM_APP + 1212) and its codes.
constexpr unsigned WM_SWITCHER = 0x8000 + 1212;
constexpr unsigned SWITCH_REMOTE = 0;
constexpr unsigned SWITCH_NEXT = 8184;
constexpr unsigned SWITCH_PREV = 8185;
constexpr unsigned SWITCH_NEXT_WIN = 8186;
constexpr unsigned SWITCH_PREV_WIN = 8187;
constexpr unsigned SWITCH_ACTIVATE = 8188;
constexpr unsigned SWITCH_CANCEL = 8189;
constexpr unsigned SWITCH_SHOW = 8190;
// lParam of the step commands that the mouse hook posts: a wheel notch only
// moves the selection of a shown switcher. The hook stays installed for a
// moment after the switcher hides, and its command must not show it again.
constexpr uint32_t SWITCH_FROM_WHEEL = 0x1;

// The keyboard hook's record of modifier keys.
constexpr uint32_t MODSTATE_LALT = 0x1;
constexpr uint32_t MODSTATE_RALT = 0x2;
constexpr uint32_t MODSTATE_LWIN = 0x4;
constexpr uint32_t MODSTATE_RWIN = 0x8;
constexpr uint32_t MODSTATE_KEYS = 0xF;
constexpr uint32_t MODSTATE_TIMER = 0x40000000;

// Timers of the switcher window.
constexpr unsigned TIMER_RESHOW = 1110;
constexpr unsigned TIMER_CLOSE_POLL = 1112;
constexpr unsigned TIMER_UPDATE_CHECK = 1118;
constexpr unsigned TIMER_STARTUP = 1119;
constexpr unsigned TIMER_PREVIEW_REFRESH = 1120;
constexpr unsigned TIMER_KEY_RELEASE = 1212;

// Owner notifications of the task panel.
constexpr unsigned WM_PANEL_NOTIFY = 0x27EC;
constexpr unsigned PANEL_RIGHT_CLICK = 2;
constexpr unsigned PANEL_DOUBLE_CLICK = 8;
constexpr unsigned PANEL_FOCUS_CHANGED = 9;

constexpr unsigned WM_TRAY_NOTIFY = 0x273D;
constexpr unsigned WM_UPDATE_RESULT = 0x5A3;

// The program's key under HKEY_CURRENT_USER, and the time of the last
// completed update check in it (a FILETIME in UTC).
constexpr wchar_t PROGRAM_KEY[] = L"Software\\Pelmorand\\Quorvex\\3.0";
constexpr wchar_t VALUE_LAST_UPDATE[] = L"LastUpdate";

}  // namespace qv
