// Creates top-level windows on command, for the task list's tests and the
// refresh benchmark. Commands arrive one per line on standard input; each is
// answered by one line on standard output:
//   window <Main|Ghost> <style hex> <exstyle hex> <owner hex> <title>
//       -> the new window's handle in hex
//   many <count> <title prefix>
//       -> the handles of count visible windows titled "<prefix> <i>"
//   hang
//       -> "ok", then the window thread stops pumping messages for good
//   quit
//       -> no answer; the process ends
// End of input ends the process too, also while hung.
//
// Started without a pipe on standard input (by hand, or by the shell as a
// new copy of a program), it opens one window titled kStandaloneTitle and
// runs until it is ended.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr UINT WM_COMMAND_LINE = WM_APP + 1;
const wchar_t kMainClass[] = L"QuorvexTestMain";
const wchar_t kGhostClass[] = L"Ghost";
const wchar_t kStandaloneTitle[] = L"task_windows standalone";

DWORD g_mainThread = 0;
int g_windowCount = 0;

void Reply(const std::string& line) {
    std::string text = line + "\n";
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

std::wstring Widen(const std::string& text) {
    int n = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(n, L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

std::string Hex(HWND hwnd) {
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(hwnd)));
    return buffer;
}

HWND MakeWindow(const wchar_t* className, DWORD style, DWORD exStyle, HWND owner, const std::wstring& title) {
    int offset = 20 * (g_windowCount++ % 20);
    return ::CreateWindowExW(exStyle, className, title.c_str(), style, 40 + offset, 40 + offset, 320, 200, owner,
                             nullptr, ::GetModuleHandleW(nullptr), nullptr);
}

// Runs one command line on the window thread.
void RunCommand(const std::string& line) {
    char verb[16] = {};
    int used = 0;
    std::sscanf(line.c_str(), "%15s %n", verb, &used);
    std::string rest = line.substr(used);
    if (std::string(verb) == "window") {
        char cls[16] = {};
        unsigned long style = 0, exStyle = 0;
        unsigned long long owner = 0;
        int n = 0;
        std::sscanf(rest.c_str(), "%15s %lx %lx %llx %n", cls, &style, &exStyle, &owner, &n);
        const wchar_t* className = std::string(cls) == "Ghost" ? kGhostClass : kMainClass;
        HWND hwnd = MakeWindow(className, style, exStyle, reinterpret_cast<HWND>(static_cast<uintptr_t>(owner)),
                               Widen(rest.substr(n)));
        Reply(Hex(hwnd));
    } else if (std::string(verb) == "many") {
        int count = 0, n = 0;
        std::sscanf(rest.c_str(), "%d %n", &count, &n);
        std::wstring prefix = Widen(rest.substr(n));
        std::string handles;
        for (int i = 0; i < count; ++i) {
            HWND hwnd = MakeWindow(kMainClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, nullptr,
                                   prefix + L" " + std::to_wstring(i));
            handles += (i ? " " : "") + Hex(hwnd);
        }
        Reply(handles);
    } else if (std::string(verb) == "hang") {
        Reply("ok");
        for (;;) ::Sleep(INFINITE);
    } else if (std::string(verb) == "quit") {
        ::ExitProcess(0);
    } else {
        Reply("error");
    }
}

// Reads standard input on its own thread so that the window thread can stop
// pumping while the process still notices that its driver has gone.
DWORD WINAPI ReadCommands(void*) {
    std::string line;
    char c;
    DWORD read = 0;
    while (::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), &c, 1, &read, nullptr) && read == 1) {
        if (c == '\r') continue;
        if (c != '\n') {
            line += c;
            continue;
        }
        ::PostThreadMessageW(g_mainThread, WM_COMMAND_LINE, 0, reinterpret_cast<LPARAM>(new std::string(line)));
        line.clear();
    }
    ::ExitProcess(0);
}

}  // namespace

int main() {
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = instance;
    wc.hIcon = ::LoadIconW(nullptr, IDI_APPLICATION);
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kMainClass;
    ::RegisterClassExW(&wc);
    wc.lpszClassName = kGhostClass;
    ::RegisterClassExW(&wc);

    MSG msg;
    if (::GetFileType(::GetStdHandle(STD_INPUT_HANDLE)) != FILE_TYPE_PIPE) {
        MakeWindow(kMainClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, nullptr, kStandaloneTitle);
        while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        return 0;
    }

    // The queue must exist before the reader posts to it.
    ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
    g_mainThread = ::GetCurrentThreadId();
    HANDLE reader = ::CreateThread(nullptr, 0, ReadCommands, nullptr, 0, nullptr);
    if (!reader) return 1;
    ::CloseHandle(reader);

    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (!msg.hwnd && msg.message == WM_COMMAND_LINE) {
            std::string* line = reinterpret_cast<std::string*>(msg.lParam);
            RunCommand(*line);
            delete line;
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return 0;
}
