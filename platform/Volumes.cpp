#include "platform/Volumes.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

QList<Volume> Volumes()
{
    // The home folder comes first, as the place a user keeps sounds; after
    // it every mounted file system the user may list. Qt leaves out the
    // pseudo file systems (proc, sysfs, cgroup and the like).
    const QString home = QDir::homePath();
    QList<Volume> volumes{{home, home}};
    for (const QStorageInfo& storage : QStorageInfo::mountedVolumes()) {
        const QString root = storage.rootPath();
        if (root == home || !storage.isValid() || !storage.isReady() || !VolumeReady(root))
            continue;
        volumes.append({root, root});
    }
    return volumes;
}

bool VolumeReady(const QString& rootPath)
{
    const QFileInfo root(rootPath);
    if (!root.isDir() || !root.isReadable() || !root.isExecutable())
        return false;
    // A mount point whose medium has gone is an empty folder of the volume
    // above it: the volume itself is not there. The home folder is no mount
    // point of its own, as a rule.
    const QStorageInfo storage(rootPath);
    return storage.isReady()
        && (storage.rootPath() == QDir::cleanPath(rootPath) || QDir::cleanPath(rootPath) == QDir::homePath());
}
