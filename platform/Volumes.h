#pragma once

#include "platform/Platform.h"

// The mounted volumes the user can read, the home folder's first.
QList<Volume> Volumes();

// Whether the volume can be listed now: it is mounted (or is the home
// folder) and the user may list it.
bool VolumeReady(const QString& rootPath);
