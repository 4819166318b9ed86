#pragma once

#include "model/SettingsBackend.h"

#include <QMap>
#include <QString>
#include <QStringList>

// A settings store in memory that remembers the order of its saves.
class InMemoryStore final : public SettingsBackend {
public:
    QString get(const QString& section, const QString& key, const QString& defaultValue) override;
    void save(const QString& section, const QString& key, const QString& text) override;
    bool commit() override;

    // "Section/Key" -> text.
    QMap<QString, QString> values;
    // "Section/Key" of every save, in order.
    QStringList saveOrder;
    int commits = 0;
    bool commitSucceeds = true;
};
