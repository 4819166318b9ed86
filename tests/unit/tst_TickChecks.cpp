/*
 * Runs the alarm and hourly signal checks for chosen times and compares the sounds, beeps and
 * messages they ask for, in order, with an expected list. A recorder takes the place of real
 * outputs, so nothing is played or shown. The first tests call the checks directly, which carry no
 * state from one call to the next; the last goes through SoundedSeconds, whose memory lasts over a
 * whole sequence of seconds.
 */
#include "model/TickChecks.h"

#include "model/SoundedSeconds.h"

#include <QtTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(Settings)

namespace {

const QString SignalPath = QStringLiteral("/opt/chronel/chronel.wav");

// Writes down every call, in order.
class RecordingOutputs final : public TickOutputs {
public:
    void PlaySoundFile(const QString& path) override { calls << QStringLiteral("PlaySoundFile ") + path; }
    void Beep() override { calls << QStringLiteral("Beep"); }
    void ShowMessage(const QString& text, bool modal) override
    {
        // Both places are filled in one arg call, so a %2 inside the message text would stay as it
        // is.
        calls << QStringLiteral("ShowMessage [%1] %2").arg(text, modal ? u"modal" : u"modeless");
    }

    QStringList calls;
};

// Changes its own copy of the settings and returns it, so calls can be nested to set several
// alarms. An alarm is armed by default; index is not checked here.
Settings Alarm(Settings settings, int index, const QString& time, const QString& wave = {},
               const QString& message = {}, qint16 set = 1)
{
    settings.AlarmSet[index] = set;
    settings.AlarmTime[index] = time;
    settings.AlarmWave[index] = wave;
    settings.AlarmMessage[index] = message;
    return settings;
}

Settings Signal(qint16 signal, qint16 signalMessage)
{
    Settings settings;
    settings.Signal = signal;
    settings.SignalMessage = signalMessage;
    return settings;
}

// The space after the bracket belongs to the expected message.
QString Announcement(const QString& hour)
{
    return QStringLiteral("ShowMessage [ %1時をお知らせします。] modeless").arg(hour);
}

} // namespace

class tst_TickChecks : public QObject {
    Q_OBJECT

private slots:
    void TickChecks_data()
    {
        QTest::addColumn<Settings>("settings");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QStringList>("expected");

        const QString wake = QStringLiteral("起きる時間です");
        QTest::newRow("alarm rings its sound, then shows its message")
            << Alarm({}, 0, u"07:30:00"_s, u"/snd/a.wav"_s, wake) << u"07:30:00"_s
            << QStringList{u"PlaySoundFile /snd/a.wav"_s, u"ShowMessage ["_s + wake + u"] modeless"_s};
        // Both alarms match 07:30:00; the lower index wins and the search ends there, so neither
        // the sound nor the message of 4 may appear.
        QTest::newRow("alarms 2 and 4 at one time: only 2 rings")
            << Alarm(Alarm({}, 2, u"07:30:00"_s, u"/snd/two.wav"_s, u"2"_s), 4, u"07:30:00"_s, u"/snd/four.wav"_s, u"4"_s)
            << u"07:30:00"_s << QStringList{u"PlaySoundFile /snd/two.wav"_s, u"ShowMessage [2] modeless"_s};
        // A matching time does not end the search by itself: alarm 0 is not set, and alarm 1 at
        // the same time still sounds.
        QTest::newRow("an alarm not armed is passed over for the next one")
            << Alarm(Alarm({}, 0, u"07:30:00"_s, u"/snd/off.wav"_s, {}, 0), 1, u"07:30:00"_s, u"/snd/on.wav"_s)
            << u"07:30:00"_s << QStringList{u"PlaySoundFile /snd/on.wav"_s};
        QTest::newRow("no sound and no message: only the beep")
            << Alarm({}, 3, u"07:30:00"_s) << u"07:30:00"_s << QStringList{u"Beep"_s};
        QTest::newRow("no sound: the beep, then the message")
            << Alarm({}, 1, u"07:30:00"_s, {}, wake) << u"07:30:00"_s
            << QStringList{u"Beep"_s, u"ShowMessage ["_s + wake + u"] modeless"_s};
        QTest::newRow("alarm on a second other than 00 never rings")
            << Alarm({}, 0, u"07:30:15"_s, u"/snd/a.wav"_s) << u"07:30:15"_s << QStringList{};
        // Here and at second 50 the time equals the alarm's text and ends in 0, so a check of the
        // last digit alone would ring.
        QTest::newRow("alarm on a second ending in 0 but not 00 never rings")
            << Alarm({}, 0, u"07:30:10"_s, u"/snd/a.wav"_s) << u"07:30:10"_s << QStringList{};
        QTest::newRow("alarm on second 50 never rings")
            << Alarm({}, 0, u"07:30:50"_s, u"/snd/a.wav"_s) << u"07:30:50"_s << QStringList{};
        QTest::newRow("another minute") << Alarm({}, 0, u"07:30:00"_s, u"/snd/a.wav"_s) << u"07:31:00"_s << QStringList{};
        // The two texts name the same moment, but the missing leading zero is enough for no match.
        QTest::newRow("time text compared exactly")
            << Alarm({}, 0, u"7:30:00"_s, u"/snd/a.wav"_s) << u"07:30:00"_s << QStringList{};

        QTest::newRow("signal and announcement at 12:59:57")
            << Signal(1, 1) << u"12:59:57"_s << QStringList{u"PlaySoundFile "_s + SignalPath, Announcement(u"13"_s)};
        // The message names the coming hour, so 23 + 1 has to wrap to 0 and not read 24.
        QTest::newRow("announcement after 23:59:57 names hour 0")
            << Signal(1, 1) << u"23:59:57"_s << QStringList{u"PlaySoundFile "_s + SignalPath, Announcement(u"0"_s)};
        QTest::newRow("announcement without a leading zero at 08:59:57")
            << Signal(1, 1) << u"08:59:57"_s << QStringList{u"PlaySoundFile "_s + SignalPath, Announcement(u"9"_s)};
        QTest::newRow("signal without announcement")
            << Signal(1, 0) << u"12:59:57"_s << QStringList{u"PlaySoundFile "_s + SignalPath};
        QTest::newRow("announcement needs the signal") << Signal(0, 1) << u"12:59:57"_s << QStringList{};
        QTest::newRow("signal only three seconds before the hour")
            << Signal(1, 1) << u"12:59:58"_s << QStringList{};
        QTest::newRow("signal only before a full hour") << Signal(1, 1) << u"12:58:57"_s << QStringList{};
    }

    void TickChecks()
    {
        QFETCH(Settings, settings);
        QFETCH(QString, time);
        QFETCH(QStringList, expected);
        // A new recorder for each row starts with an empty list. The call below needs its leading
        // ::, since inside the class the plain name finds the slot of the same name.
        RecordingOutputs outputs;
        ::TickChecks(time, settings, SignalPath, outputs);
        QCOMPARE(outputs.calls, expected);
    }

    // The checks remember nothing: run again for a second, they ring again.
    // Running them once a second is the clock's part.
    void EveryRunActsAgain()
    {
        Settings settings = Alarm({}, 0, u"07:30:00"_s, u"/snd/a.wav"_s, u"alarm"_s);
        settings.Signal = 1;
        settings.SignalMessage = 1;
        RecordingOutputs outputs;
        QStringList expected;
        for (int tick = 0; tick < 10; ++tick) {
            ::TickChecks(QStringLiteral("07:30:00"), settings, SignalPath, outputs);
            ::TickChecks(QStringLiteral("07:59:57"), settings, SignalPath, outputs);
            // Each round adds four calls, so ten rounds must leave forty; a check that skipped a
            // repeated time would leave the list short.
            expected << u"PlaySoundFile /snd/a.wav"_s << u"ShowMessage [alarm] modeless"_s
                     << u"PlaySoundFile "_s + SignalPath << Announcement(u"8"_s);
        }
        QCOMPARE(outputs.calls, expected);
    }

    // The clock's part: a second read again, as after a step back of the
    // wall clock, sounds nothing twice.
    void SoundedSecondsSoundOnce_data()
    {
        QTest::addColumn<QList<qint64>>("read"); // the seconds the ticks read, in order
        QTest::addColumn<QStringList>("expected");
        // Taken in UTC because the test turns the seconds back into text in UTC, so the machine's
        // time zone does not matter. The signal lies 29 * 60 + 57 = 1797 seconds after 07:30:00,
        // at 07:59:57.
        const qint64 alarm = QDateTime(QDate(2026, 3, 2), QTime(7, 30), Qt::UTC).toSecsSinceEpoch();
        const qint64 signal = alarm + 29 * 60 + 57;
        const QStringList rings{u"PlaySoundFile /snd/a.wav"_s, u"ShowMessage [alarm] modeless"_s};
        const QStringList hourly{u"PlaySoundFile "_s + SignalPath};
        QTest::newRow("stepped back a second after the alarm: once")
            << QList<qint64>{alarm - 1, alarm, alarm - 1, alarm, alarm + 1} << rings;
        QTest::newRow("stepped back a minute after the alarm: once")
            << QList<qint64>{alarm, alarm + 5, alarm - 55, alarm, alarm + 1} << rings;
        QTest::newRow("stepped back a second after the signal: once")
            << QList<qint64>{signal - 1, signal, signal - 1, signal, signal + 1} << hourly;
        QTest::newRow("each in its turn, then both again after a step back: once each")
            << QList<qint64>{alarm, signal, alarm, signal} << rings + hourly;
        // Both reads give the text 07:30:00, so what has sounded must be told apart by the
        // absolute second, not by the time of day.
        QTest::newRow("the same time the next day: rings again")
            << QList<qint64>{alarm, alarm + 24 * 3600} << rings + rings;
        // The fourth read is the first alarm's second again, after a later one has rung. Testing
        // for equality with just the latest sounded second would ring it a third time.
        QTest::newRow("set back a day to the first alarm's second: still once for it")
            << QList<qint64>{alarm, alarm + 24 * 3600, alarm + 24 * 3600 + 1, alarm} << rings + rings;
    }

    void SoundedSecondsSoundOnce()
    {
        QFETCH(QList<qint64>, read);
        QFETCH(QStringList, expected);
        Settings settings = Alarm({}, 0, u"07:30:00"_s, u"/snd/a.wav"_s, u"alarm"_s);
        settings.Signal = 1;
        // One object serves the whole row, as it has to remember from read to read what has
        // sounded; a new one for each second would ring the repeats.
        SoundedSeconds sounded;
        RecordingOutputs outputs;
        for (const qint64 second : read) {
            const QDateTime utc = QDateTime::fromSecsSinceEpoch(second, Qt::UTC);
            sounded.Check(second, utc.time().toString(u"HH:mm:ss"_s), settings, SignalPath, outputs);
        }
        QCOMPARE(outputs.calls, expected);
    }
};

QTEST_APPLESS_MAIN(tst_TickChecks)
#include "tst_TickChecks.moc"
