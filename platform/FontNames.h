#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The names the font list offers a user.

// Qt's font families, each once by the name a user knows it by: without the
// foundry Qt appends where two foundries ship the same family ("Nimbus Sans
// [urw]"), and by its Japanese name where the font has one ("IPAGothic" is
// "IPAゴシック"). `japaneseNames` maps a family to its Japanese name. The
// order of first appearance is kept. Every name given renders that family.
QStringList UserFontNames(const QStringList& families, const QHash<QString, QString>& japaneseNames);

// The Japanese names of the installed families, as fontconfig knows them,
// keyed by each family's first (Qt's) name.
QHash<QString, QString> JapaneseFamilyNames();
