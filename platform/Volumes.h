#pragma once

#include "platform/Platform.h"

// The mounted volumes the user can read, the home folder's first.
QList<Volume> ReadableVolumes();

// Whether the volume can be listed now.
bool IsVolumeReady(const QString& rootPath);
