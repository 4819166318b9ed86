/*
 * Builds the list of font names to offer and the table of Japanese names it draws on.
 * JapaneseFamilyNames asks fontconfig for the installed families and keys each Japanese name by
 * the family's first name; UserFontNames strips a trailing bracketed tag, looks the rest up in
 * such a table and drops repeats.
 */
#include "platform/FontNames.h"

#include <QRegularExpression>
#include <QSet>

#include <fontconfig/fontconfig.h>

#include <memory>

QStringList UserFontNames(const QStringList& families, const QHash<QString, QString>& japaneseNames)
{
    // Only the last bracket pair goes: "A [b] [c]" becomes "A [b]".
    static const QRegularExpression foundryTag(QStringLiteral(R"(^(.+) \[[^\[\]]*\]$)"));
    QStringList names;
    QSet<QString> seen;
    for (const QString& family : families) {
        const QRegularExpressionMatch tagged = foundryTag.match(family);
        const QString plain = tagged.hasMatch() ? tagged.captured(1) : family;
        const QString name = japaneseNames.value(plain, plain);
        // Compared after both conversions, so two foundries' versions of a family collapse into
        // one entry.
        if (!seen.contains(name)) {
            seen.insert(name);
            names << name;
        }
    }
    return names;
}

QHash<QString, QString> JapaneseFamilyNames()
{
    // An empty pattern matches every font.
    const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> all(FcPatternCreate(), &FcPatternDestroy);
    const std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> asked(
        FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, nullptr), &FcObjectSetDestroy);
    const std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> fonts(
        FcFontList(nullptr, all.get(), asked.get()), &FcFontSetDestroy);
    QHash<QString, QString> japanese;
    if (!fonts)
        return japanese;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcPattern* font = fonts->fonts[i];
        FcChar8* first = nullptr;
        if (FcPatternGetString(font, FC_FAMILY, 0, &first) != FcResultMatch)
            continue;
        // The family names and their languages are parallel lists.
        FcChar8* name = nullptr;
        FcChar8* language = nullptr;
        // Starts at 1 because name 0 is the key; a family whose only Japanese name comes first
        // gets no entry and keeps that name.
        for (int k = 1; FcPatternGetString(font, FC_FAMILY, k, &name) == FcResultMatch
             && FcPatternGetString(font, FC_FAMILYLANG, k, &language) == FcResultMatch;
             ++k) {
            if (QByteArray(reinterpret_cast<const char*>(language)).startsWith("ja")) {
                japanese.insert(QString::fromUtf8(reinterpret_cast<const char*>(first)),
                                QString::fromUtf8(reinterpret_cast<const char*>(name)));
                break;
            }
        }
    }
    return japanese;
}
