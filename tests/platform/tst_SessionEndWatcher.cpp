#include "platform/SessionEndWatcher.h"

#include <QtTest>

#include <csignal>

// Stop requests reach the program on its event loop.
class tst_SessionEndWatcher : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void signalClosesTheProgram_data();
    void signalClosesTheProgram();

private:
    SessionEndWatcher watcher_;
    int closings_ = 0;
};

void tst_SessionEndWatcher::initTestCase()
{
    watcher_.OnSessionEnd([this] { ++closings_; });
}

void tst_SessionEndWatcher::signalClosesTheProgram_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

void tst_SessionEndWatcher::signalClosesTheProgram()
{
    QFETCH(int, signal);
    const int before = closings_;
    ::raise(signal);
    // The handler only wakes the event loop; the closing runs there.
    QCOMPARE(closings_, before);
    QTRY_COMPARE(closings_, before + 1);
}

QTEST_MAIN(tst_SessionEndWatcher)
#include "tst_SessionEndWatcher.moc"
