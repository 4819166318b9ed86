#pragma once

#include <QString>

// The per-user lock that keeps a second instance from starting: a kernel
// lock (flock) on a file in a folder of the user's alone, held while the
// program runs. The kernel lets go of it however the holder ends (closed,
// killed, crashed, its X server gone), so a lock refuses only while its
// holder lives; the empty file stays behind and blocks nothing.
class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when another instance holds the lock; otherwise takes it. When
    // the lock cannot be made at all (no folder of the user's own) the clock
    // starts: refusing it would be worse than a rare second clock.
    bool PreviousInstance();

    // The folder of the lock: $XDG_RUNTIME_DIR when it is a folder of the
    // user's that no one else may write to; else "chronel-<uid>" in the
    // temporary folder, made for the user alone (a folder there of another
    // owner, a link or one others may write to is not used). Empty when
    // neither serves.
    static QString LockFolder();

    // LockFolder()/chronel.lock; empty without a folder.
    static QString LockPath();

private:
    int descriptor_ = -1; // the locked file, open while the lock is held
};
