/*
 * Reads the names of plain files on a worker thread and emits them from the lister's own thread,
 * with a request number carried there and back.
 */
#include "dialogs/FileLister.h"

#include <QDir>

FileLister::FileLister(QObject* parent) : QObject(parent), worker_(new QObject)
{
    worker_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_.start();
}

FileLister::~FileLister()
{
    // quit does not interrupt a running entryList, so wait can block until that directory is read.
    thread_.quit();
    thread_.wait();
}

void FileLister::List(const QString& directory, const QString& pattern)
{
    const quint64 request = ++latest_;
    // Qt's wildcard takes the dot literally, so "*.*" would miss README; an empty list filters
    // nothing.
    const QStringList filters = pattern == QStringLiteral("*.*") ? QStringList() : QStringList{pattern};
    QMetaObject::invokeMethod(worker_, [this, request, directory, filters] {
        const QStringList names = QDir(directory).entryList(
            filters, QDir::Files, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
        // Back on the event thread, where latest_ lives; the destructor waits
        // for this thread, so `this` outlives the call.
        QMetaObject::invokeMethod(this, [this, request, directory, names] {
            if (request == latest_)
                emit Listed(directory, names);
        }, Qt::QueuedConnection);
    });
}
