#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>

// Lists the files of a directory that match a pattern, in a thread of its
// own, so that a folder of many thousands of files (or a slow volume) never
// stalls the clock's tick on the event thread. Only the answer to the latest
// request is delivered.
class FileLister : public QObject {
    Q_OBJECT

public:
    explicit FileLister(QObject* parent = nullptr);
    ~FileLister() override;

    // Starts listing `directory`: the plain files (no hidden ones) whose names
    // match `pattern` without regard to case, as "*.wav" matches A.WAV on the
    // file systems sounds come from; "*.*" matches every file, also one
    // without a dot. Listed follows on the event thread.
    void List(const QString& directory, const QString& pattern);

signals:
    // The names, sorted as a user reads them; empty for a directory that
    // cannot be read.
    void Listed(const QString& directory, const QStringList& names);

private:
    QThread thread_;
    QObject* worker_;   // lives in thread_
    quint64 latest_ = 0;
};
