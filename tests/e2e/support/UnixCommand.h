// Linux commands started from the driver. Wine runs a Linux binary given by
// its path on drive Z:, but hands back no process to wait on: the shell
// around the command writes the command's exit status to a file when it is
// done, and the driver waits for that file.
//
// The command runs in a process group of its own, so that the driver can end
// it with everything it started. That matters: the shell that Wine starts
// keeps the driver's Unix stderr, which is the test runner's output pipe, and
// ctest waits for that pipe to close, so a command left running would hold
// the test until ctest's time-out.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "tests/e2e/support/Wait.h"

namespace e2e {

class UnixCommand {
public:
    UnixCommand() = default;
    // Ends the command when it still runs (see End) and removes its files.
    ~UnixCommand();
    UnixCommand(const UnixCommand&) = delete;
    UnixCommand& operator=(const UnixCommand&) = delete;

    // Starts `script` with /bin/sh -c; it must hold no double quote. False
    // when it could not be started. A command started before is ended first.
    bool Start(const std::string& script);
    // The exit status once the command has ended; nothing while it runs.
    std::optional<int> Status() const;
    // Waits for the end and gives the exit status; nothing on time-out.
    std::optional<int> Wait(std::chrono::milliseconds timeout = kTimeout) const;
    // Ends the command and every process it started that is still in its
    // process group: SIGTERM, then SIGKILL to whatever did not end. True when
    // it has ended (or had already).
    bool End();

private:
    std::optional<int> GroupId() const;
    // Ends the command and removes its files.
    void Forget();

    std::string m_statusFile;  // Linux paths
    std::string m_groupFile;
};

// Runs `script` to its end: its exit status, or nothing on time-out (the
// command is then ended).
std::optional<int> RunUnixCommand(const std::string& script, std::chrono::milliseconds timeout = kTimeout);

// A path in /tmp that no other run can take: "/tmp/quorvex-e2e-<what>-<GUID>".
// Process ids will not do, since drivers in other Wine prefixes (other
// clones' suites on the same machine) get the same small ones.
std::string UniqueTempPath(const std::string& what);

// The Linux path of a path on Wine's drive Z: ("Z:\tmp\x" is "/tmp/x");
// empty for any other drive.
std::string UnixPath(const std::wstring& windowsPath);
// The path on drive Z: of a Linux path ("/tmp/x" is "Z:\tmp\x").
std::wstring WindowsPath(const std::string& unixPath);

}  // namespace e2e
