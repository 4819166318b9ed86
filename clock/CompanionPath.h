#pragma once

#include <QString>

// The full path of a companion file (chronel.wav, chronel.hlp) in `directory`:
// one "/" between them, none added when the directory already ends in one
// (the root).
QString CompanionPath(const QString& directory, const QString& fileName);
