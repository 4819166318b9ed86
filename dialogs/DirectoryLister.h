#pragma once

#include <QDir>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>

// Lists the entries of a directory in a thread of its own, so that a folder
// of many thousands of files (or a slow volume) never stalls the clock's tick
// on the event thread. Only the answer to the latest request is delivered.
class DirectoryLister : public QObject {
    Q_OBJECT

public:
    // `filters` chooses the kind of entry: QDir::Files for the plain files,
    // QDir::Dirs | QDir::NoDotAndDotDot for the subdirectories. Hidden
    // entries are left out.
    explicit DirectoryLister(QDir::Filters filters, QObject* parent = nullptr);
    ~DirectoryLister() override;

    // Starts listing the entries of `directory` whose names match `pattern`
    // without regard to case, as "*.wav" matches A.WAV on the file systems
    // sounds come from; "*.*" matches every name, also one without a dot.
    // Listed follows on the event thread.
    void List(const QString& directory, const QString& pattern = QStringLiteral("*.*"));

signals:
    // The names, sorted as a user reads them; empty for a directory that
    // cannot be read.
    void Listed(const QString& directory, const QStringList& names);

private:
    const QDir::Filters filters_;
    QThread thread_;
    QObject* worker_;   // lives in thread_
    quint64 latest_ = 0;
};
