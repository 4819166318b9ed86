/*
 * Checks what SettingsStore reads from a store, how it converts it and what it writes back, with
 * an InMemoryStore in place of a file. Several tests put a text in the store, build a Start and
 * compare the key after loading, since LoadSettings saves everything again at once. The tables
 * separate three outcomes: a text converted or kept, a number held to a limit, and an unusable
 * text that gives way to the key's default. Other tests check that a second start changes nothing
 * and that a failed commit reaches the caller.
 */
#include "model/SettingsStore.h"

#include "model/SettingsKeys.h"
#include "tests/support/DesignClockWindow.h"
#include "tests/support/InMemoryStore.h"

#include <QtTest>

class tst_SettingsStore : public QObject {
    Q_OBJECT

private slots:
    void firstStartGivesDefaultsAndWritesEveryKey();
    void storedTextsConvert_data();
    void storedTextsConvert();
    void shadowOffsetsArePixelsInTheStore_data();
    void shadowOffsetsArePixelsInTheStore();
    void shadowOffsetsConvertAlongTheirOwnAxis();
    void handEditedNumbersStayAfterASave_data();
    void handEditedNumbersStayAfterASave();
    void unusableTextTakesTheKeysDefault_data();
    void unusableTextTakesTheKeysDefault();
    void failedCommitIsReported();
};

namespace {

// Every key in the order the store writes it, with what a first start writes.
const std::pair<const char*, const char*> FirstStartKeys[] = {
    {"Font/Size", "14"}, {"Font/Name", "Arial"}, {"Font/Color", "16776960"},
    {"Font/ShadowColor", "8421376"}, {"Font/Bold", "0"}, {"Font/Italic", "0"},
    {"Alarm/Set0", "1"}, {"Alarm/Time0", "11:55:00"}, {"Alarm/Message0", "お昼になりま～す！！"}, {"Alarm/Wave0", ""},
    {"Alarm/Set1", "0"}, {"Alarm/Time1", "12:00:00"}, {"Alarm/Message1", ""}, {"Alarm/Wave1", ""},
    {"Alarm/Set2", "0"}, {"Alarm/Time2", "12:00:00"}, {"Alarm/Message2", ""}, {"Alarm/Wave2", ""},
    {"Alarm/Set3", "0"}, {"Alarm/Time3", "12:00:00"}, {"Alarm/Message3", ""}, {"Alarm/Wave3", ""},
    {"Alarm/Set4", "0"}, {"Alarm/Time4", "12:00:00"}, {"Alarm/Message4", ""}, {"Alarm/Wave4", ""},
    {"Color/1", "10"}, {"Color/2", "10"}, {"Color/3", "10"}, {"Color/4", "10"}, {"Color/5", "10"},
    {"Start/Top", "80"}, {"Start/Left", "80"}, {"Start/ShadowX", "2"}, {"Start/ShadowY", "2"},
    {"Other/3D", "1"}, {"Other/Format", "4"}, {"Other/Exit", "1"}, {"Other/Signal", "1"},
    {"Other/SignalMessage", "0"},
};

// One start of the program on a store: load (which writes back) at the given
// twips per pixel.
struct Start {
    // The members below are already built when this body runs, so LoadSettings fills complete
    // objects. The SettingsStore is gone after the statement; its effect stays in `settings`,
    // `window` and the store.
    explicit Start(InMemoryStore& store, double twipsPerPixelX = 15, double twipsPerPixelY = 15)
    {
        SettingsStore(store, twipsPerPixelX, twipsPerPixelY).LoadSettings(settings, window);
    }
    Settings settings;
    DesignClockWindow window;
};

} // namespace

void tst_SettingsStore::firstStartGivesDefaultsAndWritesEveryKey()
{
    InMemoryStore store;
    const Start start(store);
    const Settings& s = start.settings;

    QCOMPARE(s.Show3D, 1);
    QCOMPARE(s.FontSize, 14);
    QCOMPARE(s.FontName, QStringLiteral("Arial"));
    QCOMPARE(s.FontColor, 16776960.0);
    QCOMPARE(s.ShadowColor, 8421376.0);
    // Held in twips: the stored 2 pixels times 15 twips per pixel.
    QCOMPARE(s.ShadowX, 30);
    QCOMPARE(s.ShadowY, 30);
    QCOMPARE(s.Bold, 0);
    QCOMPARE(s.Italic, 0);
    QCOMPARE(s.FormatCode, 4);
    QCOMPARE(s.ExitEnabled, 1);
    // The outer parentheses keep the commas in the braces from splitting the macro's arguments.
    QCOMPARE(s.AlarmSet, (std::array<qint16, AlarmCount>{1, 0, 0, 0, 0}));
    QCOMPARE(s.AlarmTime[0], QStringLiteral("11:55:00"));
    QCOMPARE(s.AlarmMessage[0], QStringLiteral("お昼になりま～す！！"));
    for (int i = 1; i < AlarmCount; ++i) {
        QCOMPARE(s.AlarmTime[i], QStringLiteral("12:00:00"));
        QVERIFY(s.AlarmMessage[i].isEmpty());
    }
    for (const QString& wave : s.AlarmWave)
        QVERIFY(wave.isEmpty());
    QCOMPARE(s.Signal, 1);
    QCOMPARE(s.SignalMessage, 0);
    QCOMPARE(s.CustomColor, (std::array<double, CustomColorCount>{10, 10, 10, 10, 10}));
    QCOMPARE(start.window.top, 80.0);
    QCOMPARE(start.window.left, 80.0);

    // Written back at once, every key, in the table's order, in one commit.
    QStringList order;
    for (const auto& [path, text] : FirstStartKeys) {
        order << QString::fromUtf8(path);
        // The fallback text tells an absent key from one stored empty; without it both would
        // compare equal to "".
        QCOMPARE(store.values.value(order.back(), QStringLiteral("<missing>")), QString::fromUtf8(text));
    }
    // Comparing the whole list also catches a key saved twice or one that is not in
    // FirstStartKeys, so a new key has to be added there at its place.
    QCOMPARE(store.saveOrder, order);
    QCOMPARE(store.values.size(), qsizetype(StoreKeys().size()));
    QCOMPARE(store.commits, 1);

    // A second start reads what the first wrote and writes the same again.
    const Start second(store);
    // saveOrder keeps growing, so the part past the first start's keys is what the second one
    // saved. Unchanged keys are written again too.
    QCOMPARE(store.saveOrder.mid(order.size()), order);
    for (const auto& [path, text] : FirstStartKeys)
        QCOMPARE(store.values.value(QString::fromUtf8(path)), QString::fromUtf8(text));
}

void tst_SettingsStore::storedTextsConvert_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("writtenBack");
    // Halves go to the even neighbour: 10.5 gives 10 where rounding up would give 11, and 11.5
    // gives 12.
    QTest::newRow("Size 10.5 to even 10") << "Font/Size" << "10.5" << "10";
    QTest::newRow("Size 11.5 to even 12") << "Font/Size" << "11.5" << "12";
    QTest::newRow("Size with spaces") << "Font/Size" << " 12 " << "12";
    QTest::newRow("Format -0") << "Other/Format" << "-0" << "0";
    QTest::newRow("Bold 1") << "Font/Bold" << "1" << "1";
    QTest::newRow("colour with fraction zero") << "Font/Color" << "16776960.0" << "16776960";
    // Colours are doubles with no upper limit at 24 bits, and come back as plain digits without an
    // exponent.
    QTest::newRow("colour beyond 24 bits is kept") << "Color/3" << "1e10" << "10000000000";
    QTest::newRow("position with a fraction") << "Start/Top" << "1275.5" << "1275.5";
    QTest::newRow("negative position") << "Start/Left" << "-1590" << "-1590";
    // Positions are written with seven significant digits, so 123456789 becomes 123456800.
    QTest::newRow("position to seven digits") << "Start/Left" << "123456789" << "123456800";
    QTest::newRow("empty Wave3 stays empty") << "Alarm/Wave3" << "" << "";
    QTest::newRow("empty Message0 stays empty") << "Alarm/Message0" << "" << "";
    QTest::newRow("empty font name stays empty") << "Font/Name" << "" << "";
    QTest::newRow("Japanese text") << "Alarm/Message2" << "起きて！" << "起きて！";
    // Alarm times are kept as text without a check of their form; the row of 255 nines below
    // passes too.
    QTest::newRow("one-digit hour kept as written") << "Alarm/Time1" << "9:05:00" << "9:05:00";
    // Hand-edited values that the windows cannot show are held to what they
    // can; every value the dialogs give, and large fonts, stay.
    QTest::newRow("Size 32767 held to the largest font") << "Font/Size" << "32767" << "1000";
    // A size that fits 16 bits is held to 1 to 1000. One that does not, such as 70000, counts as
    // unusable and takes the default 14 instead.
    QTest::newRow("Size 3000 held to the largest font") << "Font/Size" << "3000" << "1000";
    QTest::newRow("Size 1000 kept") << "Font/Size" << "1000" << "1000";
    QTest::newRow("Size 8 kept") << "Font/Size" << "8" << "8";
    QTest::newRow("Size 99 kept") << "Font/Size" << "99" << "99";
    QTest::newRow("Size 1 kept") << "Font/Size" << "1" << "1";
    QTest::newRow("Size 0 held to 1") << "Font/Size" << "0" << "1";
    QTest::newRow("Size -12 held to 1") << "Font/Size" << "-12" << "1";
    QTest::newRow("ShadowX -2000 held to 0") << "Start/ShadowX" << "-2000" << "0";
    QTest::newRow("ShadowX 0 kept") << "Start/ShadowX" << "0" << "0";
    QTest::newRow("ShadowY 12 kept") << "Start/ShadowY" << "12" << "12";
    // 2000 pixels make 30000 twips at 15 per pixel, which still fits 16 bits; 3000 would make
    // 45000 and is refused in the table of unusable texts.
    QTest::newRow("ShadowX 2000 kept") << "Start/ShadowX" << "2000" << "2000";
    // Limits count UTF-16 units, not bytes: 255 of these characters take 765 bytes in UTF-8 and
    // are kept.
    QTest::newRow("font name of 255 characters kept") << "Font/Name" << QString(255, u'フ') << QString(255, u'フ');
    QTest::newRow("time of 255 characters kept") << "Alarm/Time4" << QString(255, u'9') << QString(255, u'9');
    QTest::newRow("message of 32767 characters kept")
        << "Alarm/Message1" << QString(32767, u'鐘') << QString(32767, u'鐘');
    QTest::newRow("sound path of 4096 characters kept")
        << "Alarm/Wave2" << QString(4096, u'w') << QString(4096, u'w');
}

void tst_SettingsStore::storedTextsConvert()
{
    QFETCH(QString, path);
    QFETCH(QString, stored);
    QFETCH(QString, writtenBack);
    InMemoryStore store;
    store.values.insert(path, stored);
    const Start start(store);
    QCOMPARE(store.values.value(path), writtenBack);
}

void tst_SettingsStore::shadowOffsetsArePixelsInTheStore_data()
{
    QTest::addColumn<double>("twipsPerPixel");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("twips");
    QTest::addColumn<QString>("writtenBack");
    QTest::newRow("3 px at 15") << 15.0 << "3" << 45 << "3";
    QTest::newRow("3 px at 12") << 12.0 << "3" << 36 << "3";
    // 1.333333 times 15 is 19.999995, which rounds to 20 twips, and 20 / 15 to seven digits is the
    // same text again.
    QTest::newRow("20 twips at 15") << 15.0 << "1.333333" << 20 << "1.333333";
    // 0.1 times 15 is 1.5 twips, rounded to 2, and 2 / 15 is written as 0.1333333. The stored text
    // changes once and is then stable.
    QTest::newRow("fraction of a twip rounds") << 15.0 << "0.1" << 2 << "0.1333333";
    // 0.875 times 12 is 10.5, which goes to the even 10; 10 / 12 is 0.8333333.
    QTest::newRow("half twip to even") << 12.0 << "0.875" << 10 << "0.8333333";
    QTest::newRow("negative held to 0") << 15.0 << "-2" << 0 << "0";
}

void tst_SettingsStore::shadowOffsetsArePixelsInTheStore()
{
    QFETCH(double, twipsPerPixel);
    QFETCH(QString, stored);
    QFETCH(int, twips);
    QFETCH(QString, writtenBack);
    InMemoryStore store;
    store.values.insert(QStringLiteral("Start/ShadowX"), stored);
    store.values.insert(QStringLiteral("Start/ShadowY"), stored);
    const Start start(store, twipsPerPixel, twipsPerPixel);
    QCOMPARE(start.settings.ShadowX, twips);
    QCOMPARE(start.settings.ShadowY, twips);
    QCOMPARE(store.values.value(QStringLiteral("Start/ShadowX")), writtenBack);
    QCOMPARE(store.values.value(QStringLiteral("Start/ShadowY")), writtenBack);
}

void tst_SettingsStore::shadowOffsetsConvertAlongTheirOwnAxis()
{
    // Pixels that are not square: 15 twips wide, 12 twips high.
    InMemoryStore store;
    store.values.insert(QStringLiteral("Start/ShadowX"), QStringLiteral("3"));
    store.values.insert(QStringLiteral("Start/ShadowY"), QStringLiteral("3"));
    // Equal pixels give 45 and 36 twips, and below equal twips give 2 and 2.5 pixels, so mixing up
    // the axes fails in either direction.
    Start start(store, 15, 12);
    QCOMPARE(start.settings.ShadowX, 45);
    QCOMPARE(start.settings.ShadowY, 36);

    start.settings.ShadowX = 30;
    start.settings.ShadowY = 30;
    // Writes the changed twips without loading first, which would overwrite them with the stored
    // values.
    QVERIFY(SettingsStore(store, 15, 12).SaveSettings(start.settings, start.window));
    QCOMPARE(store.values.value(QStringLiteral("Start/ShadowX")), QStringLiteral("2"));
    QCOMPARE(store.values.value(QStringLiteral("Start/ShadowY")), QStringLiteral("2.5"));
}

void tst_SettingsStore::handEditedNumbersStayAfterASave_data()
{
    // More digits than the store's seven for a single-precision value.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("stored");
    QTest::newRow("far position") << "Start/Top" << "-666666666666660";
    QTest::newRow("position with a long fraction") << "Start/Left" << "1275.123456";
    // Seven digits turn 16777215 into 16777220. A first start that used the unrounded number would
    // stand five units from where the next one puts the clock.
    QTest::newRow("position of eight digits") << "Start/Top" << "16777215";
    // 1.3333337 times 15 is just over 20 twips, rounded to 20, so the text becomes 1.333333 and
    // the next start gets 20 again.
    QTest::newRow("shadow with a long fraction") << "Start/ShadowX" << "1.3333337";
    QTest::newRow("colour with a long fraction") << "Font/Color" << "16776960.123456789";
    QTest::newRow("size with a long fraction") << "Font/Size" << "13.499999999";
}

void tst_SettingsStore::handEditedNumbersStayAfterASave()
{
    QFETCH(QString, path);
    QFETCH(QString, stored);
    InMemoryStore store;
    store.values.insert(path, stored);
    const Start first(store);
    // The next start reads what the first wrote back: the clock stands where
    // the first start put it, with the same settings.
    const Start next(store);
    // The position is read into the window, so it needs the two checks below.
    QVERIFY(next.settings == first.settings);
    QCOMPARE(next.window.top, first.window.top);
    QCOMPARE(next.window.left, first.window.left);
}

void tst_SettingsStore::unusableTextTakesTheKeysDefault_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("stored");
    QTest::newRow("Size not a number") << "Font/Size" << "big";
    QTest::newRow("Size empty") << "Font/Size" << "";
    QTest::newRow("Size 1e10") << "Font/Size" << "1e10";
    QTest::newRow("Size 70000") << "Font/Size" << "70000";
    // 32767.5 rounds to the even 32768, one past the largest signed 16-bit value.
    QTest::newRow("Size just past 16 bits") << "Font/Size" << "32767.5";
    QTest::newRow("Size hexadecimal") << "Font/Size" << "0x10";
    QTest::newRow("Bold empty") << "Font/Bold" << "";
    QTest::newRow("Set0 word") << "Alarm/Set0" << "yes";
    QTest::newRow("Format -70000") << "Other/Format" << "-70000";
    QTest::newRow("3D spaces") << "Other/3D" << "   ";
    QTest::newRow("colour word") << "Font/Color" << "cyan";
    QTest::newRow("shadow colour empty") << "Font/ShadowColor" << "";
    // 1e400 is beyond a double and 1e39, two rows down, beyond a single, so each fails in its own
    // key's type.
    QTest::newRow("custom colour infinite") << "Color/5" << "1e400";
    QTest::newRow("Top not a number") << "Start/Top" << "top";
    QTest::newRow("Left beyond single precision") << "Start/Left" << "1e39";
    QTest::newRow("ShadowX beyond 16 bits of twips") << "Start/ShadowX" << "3000";
    QTest::newRow("ShadowY empty") << "Start/ShadowY" << "";
    QTest::newRow("font name of 10 MB") << "Font/Name" << QString(10 << 20, u'x');
    // One character past the limit drops the whole text for the default; it is not cut to 255.
    QTest::newRow("font name of 256 characters") << "Font/Name" << QString(256, u'フ');
    QTest::newRow("time of 256 characters") << "Alarm/Time0" << QString(256, u'9');
    QTest::newRow("message of 32768 characters") << "Alarm/Message0" << QString(32768, u'鐘');
    QTest::newRow("sound path of 4097 characters") << "Alarm/Wave4" << QString(4097, u'w');
}

void tst_SettingsStore::unusableTextTakesTheKeysDefault()
{
    QFETCH(QString, path);
    QFETCH(QString, stored);
    InMemoryStore fresh;
    // A start on an empty store supplies the expected values, so the defaults are not repeated
    // here.
    const Start defaults(fresh);

    InMemoryStore store;
    store.values.insert(path, stored);
    const Start start(store);
    // The write-back repairs the key with its default text.
    QCOMPARE(store.values.value(path), fresh.values.value(path));
    QCOMPARE(start.window.top, defaults.window.top);
    QCOMPARE(start.window.left, defaults.window.left);
    // Comparing all the keys shows that one bad text leaves the others alone.
    QCOMPARE(store.values, fresh.values);
}

void tst_SettingsStore::failedCommitIsReported()
{
    InMemoryStore store;
    store.commitSucceeds = false;
    Start start(store);
    QVERIFY(!SettingsStore(store, 15, 15).SaveSettings(start.settings, start.window));
    store.commitSucceeds = true;
    // The same settings save once commits succeed; an earlier failure does not stick.
    QVERIFY(SettingsStore(store, 15, 15).SaveSettings(start.settings, start.window));
}

QTEST_APPLESS_MAIN(tst_SettingsStore)
#include "tst_SettingsStore.moc"
