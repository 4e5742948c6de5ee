#include "platform/Process.h"

#include <cstdlib>

namespace {
std::function<void(int)> g_endHook;
}

namespace Process {

void End(int code) {
    if (g_endHook) g_endHook(code);
    // No destructors run, only the few steps registered with at_quick_exit (the advert helper's end).
    std::quick_exit(code);
}

void SetEndHook(std::function<void(int)> hook) {
    g_endHook = std::move(hook);
}

void ThrowOnEnd() {
    g_endHook = [](int code) { throw Ended(code); };
}

} // namespace Process
