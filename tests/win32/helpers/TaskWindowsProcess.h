// Drives task_windows.exe, the helper that creates windows in a process of
// its own: one command line in, one answer line out.
#pragma once

#include <windows.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "kit/Handle.h"
#include "kit/ModulePath.h"

class TaskWindowsProcess {
public:
    TaskWindowsProcess() = default;
    TaskWindowsProcess(const TaskWindowsProcess&) = delete;
    TaskWindowsProcess& operator=(const TaskWindowsProcess&) = delete;

    // Ending input ends the helper, even while it is hung.
    ~TaskWindowsProcess() {
        m_input.reset();
        if (m_process && ::WaitForSingleObject(m_process.get(), 5000) != WAIT_OBJECT_0)
            ::TerminateProcess(m_process.get(), 1);
    }

    // task_windows.exe in the folder of the running executable.
    static std::wstring DefaultPath() { return GetModuleDirectory() + L"task_windows.exe"; }

    // Starts task_windows.exe, or a copy of it at exe (a program of another
    // name and path).
    bool Start(const std::wstring& exe = DefaultPath()) {

        SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
        kit::UniqueHandle childInput, childOutput;
        if (!::CreatePipe(childInput.put(), m_input.put(), &inherit, 0)) return false;
        if (!::CreatePipe(m_output.put(), childOutput.put(), &inherit, 0)) return false;
        ::SetHandleInformation(m_input.get(), HANDLE_FLAG_INHERIT, 0);
        ::SetHandleInformation(m_output.get(), HANDLE_FLAG_INHERIT, 0);

        STARTUPINFOW si = {};
        si.cb = sizeof(si);
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdInput = childInput.get();
        si.hStdOutput = childOutput.get();
        si.hStdError = childOutput.get();
        PROCESS_INFORMATION pi = {};
        std::wstring commandLine = L"\"" + exe + L"\"";
        if (!::CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                              nullptr, &si, &pi))
            return false;
        m_process.reset(pi.hProcess);
        ::CloseHandle(pi.hThread);
        m_pid = pi.dwProcessId;
        m_path = exe;
        return true;
    }

    DWORD Pid() const { return m_pid; }
    HANDLE Process() const { return m_process.get(); }
    const std::wstring& Path() const { return m_path; }

    // Sends one command and returns its answer; empty when the helper is gone.
    std::string Command(const std::string& line) {
        std::string text = line + "\n";
        DWORD done = 0;
        if (!::WriteFile(m_input.get(), text.data(), static_cast<DWORD>(text.size()), &done, nullptr)) return {};
        std::string answer;
        char c;
        while (::ReadFile(m_output.get(), &c, 1, &done, nullptr) && done == 1 && c != '\n') answer += c;
        return answer;
    }

    HWND Window(const char* className, DWORD style, DWORD exStyle, HWND owner, const std::string& title) {
        char line[128];
        std::snprintf(line, sizeof(line), "window %s %lx %lx %llx ", className, static_cast<unsigned long>(style),
                      static_cast<unsigned long>(exStyle),
                      static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(owner)));
        return ParseHandle(Command(line + title));
    }

    // A plain visible application window.
    HWND Visible(const std::string& title, HWND owner = nullptr) {
        return Window("Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, owner, title);
    }

    std::vector<HWND> Many(int count, const std::string& prefix) {
        std::istringstream answer(Command("many " + std::to_string(count) + " " + prefix));
        std::vector<HWND> windows;
        std::string token;
        while (answer >> token) windows.push_back(ParseHandle(token));
        return windows;
    }

    // The helper's window thread stops pumping messages.
    bool Hang() { return Command("hang") == "ok"; }

private:
    static HWND ParseHandle(const std::string& text) {
        return reinterpret_cast<HWND>(static_cast<uintptr_t>(std::strtoull(text.c_str(), nullptr, 16)));
    }

    kit::UniqueHandle m_process;
    kit::UniqueHandle m_input;
    kit::UniqueHandle m_output;
    DWORD m_pid = 0;
    std::wstring m_path;
};
