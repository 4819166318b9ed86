/*
 * Queues each listing on a worker object in a private thread, which runs them one after another,
 * then posts the names back to the lister's thread, where the request number decides whether they
 * are emitted.
 */
#include "dialogs/DirectoryLister.h"

DirectoryLister::DirectoryLister(QDir::Filters filters, QObject* parent)
    : QObject(parent), filters_(filters), worker_(new QObject)
{
    // moveToThread refuses an object that has a parent, so worker_ has none and finished must free
    // it.
    worker_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_.start();
}

DirectoryLister::~DirectoryLister()
{
    thread_.quit();
    thread_.wait();
}

void DirectoryLister::List(const QString& directory, const QString& pattern)
{
    const quint64 request = ++latest_;
    const QStringList nameFilters = pattern == QStringLiteral("*.*") ? QStringList() : QStringList{pattern};
    const QDir::Filters filters = filters_;
    QMetaObject::invokeMethod(worker_, [this, request, directory, nameFilters, filters] {
        const QStringList names = QDir(directory).entryList(
            nameFilters, filters, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
        // Back on the event thread, where latest_ lives; the destructor waits
        // for this thread, so `this` outlives the call.
        QMetaObject::invokeMethod(this, [this, request, directory, names] {
            // After two quick calls, answer 1 finds latest_ at 2 and is dropped.
            if (request == latest_)
                emit Listed(directory, names);
        }, Qt::QueuedConnection);
    });
}
