#pragma once

#include <QString>

#include <memory>

class QLockFile;

// The per-user lock that keeps a second instance from starting: a lock file
// in the user's runtime folder, held while the program runs. A lock left by
// an instance that crashed or was killed counts as free.
class InstanceLock {
public:
    InstanceLock();
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when another instance holds the lock; otherwise takes it. When
    // the lock cannot be made at all (no writable runtime folder) the clock
    // starts: refusing it would be worse than a rare second clock.
    bool PreviousInstance();

    // $XDG_RUNTIME_DIR/chronel.lock, or Qt's runtime folder without it.
    static QString LockPath();

private:
    std::unique_ptr<QLockFile> lock_;
};
