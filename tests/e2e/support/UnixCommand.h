// Linux commands started from the driver. Wine runs a Linux binary given by
// its path on drive Z:, but hands back no process to wait on: the shell
// around the command writes the command's exit status to a file when it is
// done, and the driver waits for that file.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "tests/e2e/support/Wait.h"

namespace e2e {

class UnixCommand {
public:
    UnixCommand() = default;
    ~UnixCommand();
    UnixCommand(const UnixCommand&) = delete;
    UnixCommand& operator=(const UnixCommand&) = delete;

    // Starts `script` with /bin/sh -c; it must hold no double quote. False
    // when it could not be started.
    bool Start(const std::string& script);
    // The exit status once the command has ended; nothing while it runs.
    std::optional<int> Status() const;
    // Waits for the end and gives the exit status; nothing on time-out.
    std::optional<int> Wait(std::chrono::milliseconds timeout = kTimeout) const;

private:
    std::wstring m_statusFile;
};

// Runs `script` to its end: its exit status, or nothing on time-out.
std::optional<int> RunUnixCommand(const std::string& script, std::chrono::milliseconds timeout = kTimeout);

// The Linux path of a path on Wine's drive Z: ("Z:\tmp\x" is "/tmp/x");
// empty for any other drive.
std::string UnixPath(const std::wstring& windowsPath);

}  // namespace e2e
