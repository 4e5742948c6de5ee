#pragma once
// Event handlers without error handling of their own: a fault ends the program at once and quietly,
// instead of escaping into the event loop.
#include "platform/Process.h"

template <class F> void EndOnFault(F&& fn) {
    try {
        fn();
    } catch (const Process::Ended&) {
        throw;
    } catch (...) {
        Process::End(1);
    }
}
