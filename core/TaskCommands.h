// The task commands of the switcher that reach beyond its own window: the
// window commands are posted to the task, and Terminate ends its process,
// except that the shell's own process only ever gets a close request.
// The Win32 side carries the calls out; tests record them.
#pragma once

#include <cstdint>

#include "core/Geometry.h"

namespace qv {

// WM_SYSCOMMAND codes, with their Windows values.
constexpr uint32_t SYSCMD_MINIMIZE = 0xF020;
constexpr uint32_t SYSCMD_MAXIMIZE = 0xF030;
constexpr uint32_t SYSCMD_CLOSE = 0xF060;
constexpr uint32_t SYSCMD_RESTORE = 0xF120;

class TaskActions {
public:
    virtual ~TaskActions() = default;
    // Posted, never sent: a hung task cannot block the switcher.
    virtual void PostSysCommand(WindowId window, uint32_t code) = 0;
    // The process of the shell's desktop window; 0 when there is none.
    virtual uint32_t ShellProcessId() = 0;
    // Ends the process with exit code 0xFFFFFFFF; false when it could not be
    // opened for that (higher integrity, already gone) or would not end.
    virtual bool TerminateProcess(uint32_t processId) = 0;
};

// Terminate on the task whose owner root is `owner`, of process `processId`.
// Failures are not reported.
void TerminateTask(TaskActions& actions, WindowId owner, uint32_t processId);

}  // namespace qv
