#pragma once
// Ending the process. The fatal paths end at once, without unload steps; tests install a hook that
// throws instead, so a fatal end can be observed.
#include <functional>
#include <stdexcept>

namespace Process {

// Thrown by the test hook in place of ending the process.
struct Ended : std::runtime_error {
    int code;
    explicit Ended(int c) : std::runtime_error("process ended"), code(c) {}
};

[[noreturn]] void End(int code = 0);
// The hook must not return (it throws or exits); an empty hook restores the real end.
void SetEndHook(std::function<void(int)> hook);
// Test helper: End() throws Process::Ended.
void ThrowOnEnd();

} // namespace Process
