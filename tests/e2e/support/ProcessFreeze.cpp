/*
 * Suspends, at construction, each thread of the given process that a thread snapshot lists, and
 * keeps handles to those it managed to suspend. Thaw resumes each of them once and drops the
 * handles.
 */
#include "tests/e2e/support/ProcessFreeze.h"

#include <tlhelp32.h>

namespace e2e {

ProcessFreeze::ProcessFreeze(DWORD pid) {
    kit::UniqueFile snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    if (!snapshot) return;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Thread32First(snapshot.get(), &entry); more; more = ::Thread32Next(snapshot.get(), &entry)) {
        if (entry.th32OwnerProcessID != pid) continue;
        kit::UniqueHandle thread(::OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID));
        // Threads that cannot be opened or suspended are skipped, so Frozen can be true with only
        // some threads stopped.
        if (thread && ::SuspendThread(thread.get()) != static_cast<DWORD>(-1)) m_threads.push_back(std::move(thread));
    }
}

void ProcessFreeze::Thaw() {
    for (const kit::UniqueHandle& thread : m_threads) ::ResumeThread(thread.get());
    m_threads.clear();
}

}  // namespace e2e
