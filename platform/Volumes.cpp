#include "platform/Volumes.h"

QList<Volume> ReadableVolumes()
{
    return {};
}

bool IsVolumeReady(const QString&)
{
    return true;
}
