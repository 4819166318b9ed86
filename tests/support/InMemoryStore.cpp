/*
 * Keeps the settings in a map under "section/key": a save shows in the next read at once, while
 * commit just counts calls and returns a preset result.
 */
#include "tests/support/InMemoryStore.h"

QString InMemoryStore::get(const QString& section, const QString& key, const QString& defaultValue)
{
    return values.value(section + QLatin1Char('/') + key, defaultValue);
}

void InMemoryStore::save(const QString& section, const QString& key, const QString& text)
{
    const QString path = section + QLatin1Char('/') + key;
    values.insert(path, text);
    saveOrder.append(path);
}

bool InMemoryStore::commit()
{
    ++commits;
    return commitSucceeds;
}
