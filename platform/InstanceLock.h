#pragma once

#include <QByteArray>
#include <QString>

// The per-user lock that keeps a second instance from starting. Two locks
// are taken, and either one held by another instance refuses the start:
// - a kernel lock (flock) on a file in a folder of the user's alone. The
//   kernel lets go of it however the holder ends (closed, killed, crashed,
//   its X server gone), so a lock refuses only while its holder lives; the
//   empty file stays behind and blocks nothing;
// - an abstract Unix socket named for the user, which needs no file at all:
//   it decides where the file cannot be had (no usable folder, a folder or a
//   link in the file's place, no free inodes) or was taken away under a
//   running clock. The kernel frees the name when its holder ends, too.
class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when another instance holds either lock; otherwise takes both
    // (what can be had of them) and keeps them until destroyed.
    bool PreviousInstance();

    // The folder of the lock: $XDG_RUNTIME_DIR when it is a folder of the
    // user's that no one else may write to; else "chronel-<uid>" in the
    // temporary folder, made for the user alone (a folder there of another
    // owner, a link or one others may write to is not used). Empty when
    // neither serves.
    static QString LockFolder();

    // LockFolder()/chronel.lock; empty without a folder.
    static QString LockPath();

    // The abstract socket's name (without its leading NUL): the user's id
    // and the place the user's lock file belongs, so that the clocks of one
    // session meet, whatever state that place is in.
    static QByteArray SocketName();

private:
    int descriptor_ = -1; // the locked file, open while the lock is held
    int socket_ = -1;     // the bound socket, open while its name is held
};
