/*
 * Checks how the text of a setting, or its absence, decides whether shared memory is off. Each row
 * pairs a requested value with the expected answer.
 */
#include "platform/XcbSharedMemoryChoice.h"

#include <QtTest>

#include <optional>

Q_DECLARE_METATYPE(std::optional<QByteArray>)

class tst_XcbSharedMemoryChoice : public QObject {
    Q_OBJECT

private slots:
    void sharedMemoryOff_data();
    void sharedMemoryOff();
};

void tst_XcbSharedMemoryChoice::sharedMemoryOff_data()
{
    QTest::addColumn<std::optional<QByteArray>>("requested");
    QTest::addColumn<bool>("off");

    // An empty optional is "not set", a different input from the set but empty text further down,
    // though both must give off.
    QTest::newRow("unset: off, the clock's own choice") << std::optional<QByteArray>() << true;
    QTest::newRow("1: off") << std::optional<QByteArray>("1") << true;
    QTest::newRow("a word for yes: off") << std::optional<QByteArray>("true") << true;
    QTest::newRow("set empty, which Qt counts as set: off") << std::optional<QByteArray>("") << true;
    QTest::newRow("0: the user turns it back on") << std::optional<QByteArray>("0") << false;
    QTest::newRow("false: on") << std::optional<QByteArray>("false") << false;
    // Passes only if surrounding spaces and letter case are ignored before the comparison.
    QTest::newRow("No, with spaces: on") << std::optional<QByteArray>(" No ") << false;
    QTest::newRow("OFF: on") << std::optional<QByteArray>("OFF") << false;
}

void tst_XcbSharedMemoryChoice::sharedMemoryOff()
{
    QFETCH(std::optional<QByteArray>, requested);
    QFETCH(bool, off);
    QCOMPARE(XcbSharedMemoryOff(requested), off);
}

QTEST_APPLESS_MAIN(tst_XcbSharedMemoryChoice)
#include "tst_XcbSharedMemoryChoice.moc"
