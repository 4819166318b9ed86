// The zone is changed through TZ, which the C library compares at each time
// it reads the zone again, as it compares /etc/localtime's file status when
// TZ is not set.

#include "platform/LocalZone.h"

#include <QDateTime>
#include <QtTest>

namespace {

constexpr int BerlinWinter = 3600;
constexpr int Tokyo = 9 * 3600;

void UseZone(const char* zone)
{
    qputenv("TZ", zone);
}

// 2026-01-15 12:00:30 UTC, half a minute into its minute.
std::time_t MidMinute()
{
    return QDateTime(QDate(2026, 1, 15), QTime(12, 0, 30), Qt::UTC).toSecsSinceEpoch();
}

} // namespace

class tst_LocalZone : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void firstReadingReadsTheZone();
    void zoneChangedMidMinute_data();
    void zoneChangedMidMinute();
    void summerTimeBeginsWithItsMinute();
};

void tst_LocalZone::cleanup()
{
    qunsetenv("TZ");
}

void tst_LocalZone::firstReadingReadsTheZone()
{
    UseZone("Europe/Berlin");
    LocalZone().OffsetAt(MidMinute());
    UseZone("Asia/Tokyo");
    QCOMPARE(LocalZone().OffsetAt(MidMinute()), Tokyo);
}

void tst_LocalZone::zoneChangedMidMinute_data()
{
    QTest::addColumn<int>("secondsLater");
    QTest::addColumn<int>("offset");
    QTest::newRow("later in the same minute: the zone its first reading read") << 20 << BerlinWinter;
    QTest::newRow("the next minute's second 00, where alarms ring") << 30 << Tokyo;
    QTest::newRow("an hour later") << 3600 << Tokyo;
    QTest::newRow("the clock set back a minute") << -60 << Tokyo;
}

void tst_LocalZone::zoneChangedMidMinute()
{
    QFETCH(int, secondsLater);
    QFETCH(int, offset);
    LocalZone zone;
    UseZone("Europe/Berlin");
    QCOMPARE(zone.OffsetAt(MidMinute()), BerlinWinter);
    UseZone("Asia/Tokyo");
    QCOMPARE(zone.OffsetAt(MidMinute() + secondsLater), offset);
}

// The offset a minute's first reading found is kept for that minute only.
void tst_LocalZone::summerTimeBeginsWithItsMinute()
{
    UseZone("Europe/Berlin");
    const std::time_t summerTime = QDateTime(QDate(2026, 3, 29), QTime(1, 0), Qt::UTC).toSecsSinceEpoch();
    LocalZone zone;
    QCOMPARE(zone.OffsetAt(summerTime - 30), BerlinWinter);
    QCOMPARE(zone.OffsetAt(summerTime - 1), BerlinWinter);
    QCOMPARE(zone.OffsetAt(summerTime), BerlinWinter + 3600);
}

QTEST_APPLESS_MAIN(tst_LocalZone)
#include "tst_LocalZone.moc"
