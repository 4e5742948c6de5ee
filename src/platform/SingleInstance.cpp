#include "platform/SingleInstance.h"

#include <QLockFile>
#include <memory>

namespace {
std::unique_ptr<QLockFile> g_lock;
}

namespace SingleInstance {

bool Acquire(const QString& folder) {
    if (g_lock) return true;
    auto lock = std::make_unique<QLockFile>(folder + QStringLiteral("/tesmor-table.lock"));
    // A lock left by a crashed instance is recognised by its dead process id, never by age.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        g_lock = std::move(lock);
        return true;
    }
    // Only a lock held by a live process means a second instance; a folder we cannot write to does not.
    return lock->error() != QLockFile::LockFailedError;
}

void Release() {
    g_lock.reset();
}

} // namespace SingleInstance
