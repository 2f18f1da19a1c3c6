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
    // Not InSendMessageEx: it keeps telling of a message that another thread
    // sent for as long as its handler runs, own messages sent from inside
    // that handler included.
    const InFlight& f = t_inFlight;
    return f.active && f.msg == msg && f.wParam == wParam && f.lParam == lParam;
}

}  // namespace kit
