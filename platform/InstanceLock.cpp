#include "platform/InstanceLock.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

} // namespace

InstanceLock::~InstanceLock()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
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

bool InstanceLock::PreviousInstance()
{
    if (descriptor_ >= 0)
        return false;
    const QString path = LockPath();
    if (path.isEmpty())
        return false;
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return false;
    if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
        descriptor_ = descriptor;
        return false;
    }
    const bool held = errno == EWOULDBLOCK;
    ::close(descriptor);
    return held;
}
