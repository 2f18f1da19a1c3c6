// Which of our objects handles a window, for window procedures that look it
// up on every message. Window properties would do the same, but under Wine
// each GetPropW is a request to the window server, paid for every message;
// this table never leaves the process.
#pragma once

#include <windows.h>

#include <mutex>
#include <unordered_map>

namespace kit {

// One table per kind of object (Dialog, Control), so that a window may be
// in both. Windows of any thread may be listed.
template <typename T>
class WindowObjects {
public:
    static void Set(HWND hwnd, T* object) {
        std::lock_guard<std::mutex> lock(Mutex());
        Map()[hwnd] = object;
    }
    static T* Get(HWND hwnd) {
        std::lock_guard<std::mutex> lock(Mutex());
        auto it = Map().find(hwnd);
        return it == Map().end() ? nullptr : it->second;
    }
    // Only while the window is still listed for this object: a handle the
    // system has given to a newer window may belong to another object.
    static void Remove(HWND hwnd, const T* object) {
        std::lock_guard<std::mutex> lock(Mutex());
        auto it = Map().find(hwnd);
        if (it != Map().end() && it->second == object) Map().erase(it);
    }

private:
    static std::unordered_map<HWND, T*>& Map() {
        static std::unordered_map<HWND, T*> map;
        return map;
    }
    static std::mutex& Mutex() {
        static std::mutex mutex;
        return mutex;
    }
};

}  // namespace kit
