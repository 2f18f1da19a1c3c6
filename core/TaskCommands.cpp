#include "core/TaskCommands.h"

namespace qv {

void TerminateTask(TaskActions& actions, WindowId owner, uint32_t processId) {
    // Ending the shell would take the taskbar and the desktop with it; its
    // window is asked to close like any other.
    if (processId == actions.ShellProcessId()) {
        actions.PostSysCommand(owner, SYSCMD_CLOSE);
        return;
    }
    actions.TerminateProcess(processId);
}

}  // namespace qv
