#pragma once

#include <QString>

// A directory path followed by "/" unless it already ends in one, ready for
// a name to be appended: "/snd" gives "/snd/", the root "/" stays "/".
QString WithSeparator(const QString& directory);
