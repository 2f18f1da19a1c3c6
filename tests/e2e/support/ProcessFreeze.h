// Suspends every thread of another process for the lifetime of the object,
// so a test can show that a sender really waits for that process's answer.
#pragma once

#include <windows.h>

#include <vector>

#include "kit/Handle.h"

namespace e2e {

class ProcessFreeze {
public:
    explicit ProcessFreeze(DWORD pid);
    ~ProcessFreeze() { Thaw(); }
    ProcessFreeze(const ProcessFreeze&) = delete;
    ProcessFreeze& operator=(const ProcessFreeze&) = delete;

    // True when at least one thread was suspended.
    bool Frozen() const { return !m_threads.empty(); }
    void Thaw();

private:
    std::vector<kit::UniqueHandle> m_threads;
};

}  // namespace e2e
