#include "kit/OwnMessage.h"

namespace kit {
namespace {

struct InFlight {
    bool active;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

thread_local InFlight t_inFlight{};

}  // namespace

LRESULT SendOwnMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    const InFlight outer = t_inFlight;
    t_inFlight = {true, msg, wParam, lParam};
    const LRESULT result = ::SendMessageW(hwnd, msg, wParam, lParam);
    t_inFlight = outer;
    return result;
}

bool IsOwnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    // A handler that runs a modal loop (a popup menu) may be handed a message
    // from another thread meanwhile, with the same numbers.
    if (::InSendMessageEx(nullptr) != ISMEX_NOSEND) return false;
    const InFlight& f = t_inFlight;
    return f.active && f.msg == msg && f.wParam == wParam && f.lParam == lParam;
}

}  // namespace kit
