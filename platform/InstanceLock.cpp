#include "platform/InstanceLock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

enum class Links { Follow, Refuse };

// A folder that only the user can put files in or take them out of: a lock
// there cannot be taken or removed by anyone else.
bool IsPrivateFolder(const QString& path, Links links)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info = {};
    const int looked = links == Links::Follow ? ::stat(name.constData(), &info) : ::lstat(name.constData(), &info);
    return looked == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid()
           && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// What one of the two locks says.
enum class Claim {
    Taken,       // this instance holds it now
    Held,        // another instance holds it
    Unavailable, // it cannot be had, and says nothing of another instance
};

void Close(int& descriptor)
{
    if (descriptor >= 0)
        ::close(descriptor);
    descriptor = -1;
}

Claim LockFile(int& descriptor)
{
    const QString path = InstanceLock::LockPath();
    if (path.isEmpty())
        return Claim::Unavailable;
    const int file =
        ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
    if (file < 0)
        return Claim::Unavailable;
    if (::flock(file, LOCK_EX | LOCK_NB) == 0) {
        descriptor = file;
        return Claim::Taken;
    }
    const bool held = errno == EWOULDBLOCK;
    ::close(file);
    return held ? Claim::Held : Claim::Unavailable;
}

sockaddr_un AbstractAddress(const QByteArray& name, socklen_t& length)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // An abstract name starts with a NUL byte and is not NUL-terminated.
    std::memcpy(address.sun_path + 1, name.constData(), name.size());
    length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    return address;
}

// Abstract names are shared by every user of the machine: a name bound by
// someone else says nothing of this user's clocks. The holder listens, so
// that a connection learns who it is; one that cannot be made is taken to
// be a clock's, lest two run.
bool HeldByThisUser(const sockaddr_un& address, socklen_t length)
{
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (probe < 0)
        return true;
    ucred holder{};
    socklen_t size = sizeof holder;
    const bool otherUser = ::connect(probe, reinterpret_cast<const sockaddr*>(&address), length) == 0
                           && ::getsockopt(probe, SOL_SOCKET, SO_PEERCRED, &holder, &size) == 0
                           && holder.uid != ::geteuid();
    ::close(probe);
    return !otherUser;
}

Claim BindSocket(int& descriptor)
{
    socklen_t length = 0;
    const sockaddr_un address = AbstractAddress(InstanceLock::SocketName(), length);
    const int bound = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (bound < 0)
        return Claim::Unavailable;
    if (::bind(bound, reinterpret_cast<const sockaddr*>(&address), length) == 0 && ::listen(bound, 1) == 0) {
        descriptor = bound;
        return Claim::Taken;
    }
    const bool inUse = errno == EADDRINUSE;
    ::close(bound);
    if (!inUse)
        return Claim::Unavailable;
    return HeldByThisUser(address, length) ? Claim::Held : Claim::Unavailable;
}

} // namespace

InstanceLock::~InstanceLock()
{
    Close(descriptor_);
    Close(socket_);
}

QString InstanceLock::LockFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && IsPrivateFolder(runtime, Links::Follow))
        return runtime;
    // Qt gives no temporary folder when $TMPDIR names none.
    const QString temporary = QDir::tempPath();
    if (temporary.isEmpty())
        return {};
    // Made by the user, or already there: whoever made it must be the user.
    const QString own = temporary + QStringLiteral("/chronel-%1").arg(::geteuid());
    ::mkdir(QFile::encodeName(own).constData(), 0700);
    return IsPrivateFolder(own, Links::Refuse) ? own : QString();
}

QString InstanceLock::LockPath()
{
    const QString folder = LockFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/chronel.lock");
}

QByteArray InstanceLock::SocketName()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray place = runtime.isEmpty() ? qgetenv("TMPDIR") : runtime;
    // A path can be longer than the name may be (107 bytes).
    const QByteArray digest = QCryptographicHash::hash(place, QCryptographicHash::Sha256).toHex().left(32);
    return "chronel-" + QByteArray::number(::geteuid()) + '-' + digest;
}

bool InstanceLock::PreviousInstance()
{
    if (descriptor_ >= 0 || socket_ >= 0)
        return false;
    const Claim file = LockFile(descriptor_);
    const Claim socket = BindSocket(socket_);
    if (file != Claim::Held && socket != Claim::Held)
        return false;
    Close(descriptor_);
    Close(socket_);
    return true;
}
