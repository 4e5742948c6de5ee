#pragma once
// Second-instance check: a lock file in the program folder, held for the life of the process.
#include <QString>

namespace SingleInstance {

// True when this process now holds the lock (no other instance runs from that folder).
bool Acquire(const QString& folder);
void Release();

} // namespace SingleInstance
