// Messages that carry pointers between windows of one thread. Any program
// may post or send any message number to our windows, so a handler that
// reads a pointer out of a message first makes sure that this thread sent
// that very message itself. Messages that other threads and processes send
// by design (the notification area's mouse reports, a worker's result, a
// second start's command) carry numbers only, and their handlers read them
// as numbers.
#pragma once

#include <windows.h>

namespace kit {

// SendMessageW, with the message marked as this thread's own while the
// receiver handles it.
LRESULT SendOwnMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// True while the message being handled is the one that the innermost
// SendOwnMessage of this thread is delivering: not a copy that someone
// posted, nor one sent from another thread or process.
bool IsOwnMessage(UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace kit
