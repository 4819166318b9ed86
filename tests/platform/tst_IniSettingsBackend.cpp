/*
 * Drives the INI settings store on real files in temporary folders and checks what ends up on
 * disk. Most tests prepare a file with Write, build a Start, which loads it and at once saves it
 * back, and then look at the result twice over: Parsed gives the values as QSettings reads them,
 * Contents the raw bytes. Tests of later saves change the record held in the Start and save again
 * through the same store. The failure cases are made with real obstacles, such as file modes, a
 * process-wide file size limit or a FIFO, so these have to be undone before the final checks and
 * the removal of the folder.
 */
#include "platform/IniSettingsBackend.h"

#include "model/SettingsKeys.h"
#include "model/SettingsStore.h"
#include "tests/support/DesignClockWindow.h"
#include "tests/support/FileModesEnforced.h"

#include <QtTest>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// Qt Test runs the private slots as tests. A slot ending in _data is not a test itself: it fills
// the table for the slot of the same name, which then runs once for each row and takes its columns
// with QFETCH.
class tst_IniSettingsBackend : public QObject {
    Q_OBJECT

private slots:
    void fileLocation();
    void firstStartWritesEveryKeyAsUtf8();
    void textsSurviveTheFile_data();
    void textsSurviveTheFile();
    void damagedFileLoads_data();
    void damagedFileLoads();
    void readerEscapeFormsComeBackFromASave_data();
    void readerEscapeFormsComeBackFromASave();
    void keysThisProgramDoesNotKnowAreKept();
    void fileHoldingTheSavedTextsIsLeftAsItIs();
    void fileKeepsItsPermissions_data();
    void fileKeepsItsPermissions();
    void leftoversOfAKilledSaveGo();
    void linkedStoreIsSavedIntoItsTarget_data();
    void linkedStoreIsSavedIntoItsTarget();
    void unwritableStoreKeepsTheOldFile_data();
    void unwritableStoreKeepsTheOldFile();
};

namespace {

// The cast gives the count the type of QMap::size(), because QCOMPARE wants the same type on both
// sides.
qsizetype KeyCount()
{
    return qsizetype(StoreKeys().size());
}

// Joins section and name with a slash, the form in which QSettings names a key, for example
// "Font/Size", so the results can be looked up in Parsed::values directly.
QStringList KnownKeys()
{
    QStringList keys;
    for (const StoreKey& key : StoreKeys())
        keys << key.section + QLatin1Char('/') + key.name;
    return keys;
}

// A disk that fills up: for its lifetime no file of this process may grow
// beyond `bytes`; a write past it fails instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    // The signal is ignored before the limit drops, since the default action of SIGXFSZ ends the
    // process. Lowering the soft limit alone leaves the hard limit where it was, so the destructor
    // can raise the soft one again without privileges.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        // Undone in the reverse order: the old handler comes back when the old limit already
        // holds.
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    // A copy would put the old limit back at its own end, while the first object still counts on
    // the low one.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

// One start of the program on the INI file at `path`: load (which writes
// back). `saved` tells whether that write-back reached the file.
struct Start {
    // A failed save is not an error here: it is left in `saved`, because some tests expect it.
    explicit Start(const QString& path) : backend(path), store(backend, 15, 15)
    {
        store.LoadSettings(settings, window);
        saved = store.SaveSettings(settings, window);
    }
    // Members are built in the order of declaration, so the backend has to stand before the store
    // that is constructed with it.
    IniSettingsBackend backend;
    SettingsStore store;
    Settings settings;
    DesignClockWindow window;
    bool saved = false;
};

// The file as a fresh reader sees it. QSettings shares what it has read of a
// file among all its readers in a process, so the file is read under a new
// name to be sure that it is the file that is checked.
struct Parsed {
    // A failed QVERIFY leaves only this constructor, not the test that called it. The object then
    // keeps AccessError and an empty map, so the caller's own comparisons fail too.
    explicit Parsed(const QString& path)
    {
        // The counter gives each copy its own name, such as "Chronel32.conf.copy1" and then
        // ".copy2". A name used again could bring back what QSettings remembers of an earlier
        // copy.
        static int copies = 0;
        const QString copy = QStringLiteral("%1.copy%2").arg(path).arg(++copies);
        QVERIFY(QFile::copy(path, copy));
        QSettings settings(copy, QSettings::IniFormat);
        status = settings.status();
        for (const QString& key : settings.allKeys())
            values.insert(key, settings.value(key));
        // The copy lies in the folder under test, where some tests list the files afterwards, so
        // it must be gone by then.
        QFile::remove(copy);
    }
    QSettings::Status status = QSettings::AccessError;
    QMap<QString, QVariant> values;
};

// A file that can't be opened gives the same empty result as an empty file, so a comparison with
// known contents fails in both cases.
QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Overwrites the file in place, so an existing file keeps its mode. The data is flushed when
// `file` closes at the end. As in Parsed, a failed check marks the test as failed but returns only
// from this helper.
void Write(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(contents), contents.size());
}

// Restores an environment variable when it goes.
class EnvironmentVariable {
public:
    // A null value removes the variable, while an empty one that is not null sets it to an empty
    // text. The old state is read in the initialiser list, before the body changes anything. The
    // name is kept as a pointer and must outlive the object, as a string literal does.
    EnvironmentVariable(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~EnvironmentVariable()
    {
        // Tells a variable that was unset from one that was set to an empty text; the two are put
        // back differently.
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

} // namespace

void tst_IniSettingsBackend::fileLocation()
{
    QTemporaryDir home;
    const EnvironmentVariable homeVariable("HOME", home.path().toUtf8());
    {
        // The block ends this override before the next one begins, so the two never overlap and
        // each puts back what it found.
        const EnvironmentVariable config("XDG_CONFIG_HOME", "/srv/config");
        QCOMPARE(IniSettingsBackend::DefaultFilePath(), QStringLiteral("/srv/config/Chronel32/Chronel32.conf"));
    }
    // The null array unsets the variable, which leads to the second case: the path is built from
    // HOME, set above to the temporary folder.
    const EnvironmentVariable config("XDG_CONFIG_HOME", QByteArray());
    QCOMPARE(IniSettingsBackend::DefaultFilePath(), home.path() + QStringLiteral("/.config/Chronel32/Chronel32.conf"));
}

void tst_IniSettingsBackend::firstStartWritesEveryKeyAsUtf8()
{
    QTemporaryDir config;
    // The folder of the file does not exist yet on a first start.
    const QString path = config.filePath(QStringLiteral("Chronel32/Chronel32.conf"));
    const Start start(path);
    QVERIFY(start.saved);

    const Parsed parsed(path);
    QCOMPARE(parsed.status, QSettings::NoError);
    // Equal counts mean that the first save writes no key beyond the known ones.
    QCOMPARE(parsed.values.size(), KeyCount());
    QCOMPARE(parsed.values.value(QStringLiteral("Alarm/Message0")).toString(), QStringLiteral("お昼になりま～す！！"));
    // Readable and editable as it stands: UTF-8, not escaped.
    QVERIFY(Contents(path).contains("\nMessage0=お昼になりま～す！！\n"));
    // QSettings reads escaped and plain text alike, so Parsed can't tell them apart; these checks
    // need the bytes themselves.
    QVERIFY(Contents(path).contains("[Font]\n"));
    // Nothing is left beside the file: no lock, no temporary file.
    QCOMPARE(QDir(config.filePath(QStringLiteral("Chronel32"))).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("Chronel32.conf")});
}

void tst_IniSettingsBackend::textsSurviveTheFile_data()
{
    // Each text holds something the INI reader would take for syntax if it were written raw. An
    // unquoted comma makes a list, outer spaces are trimmed, a line break ends the value, and a
    // leading @ starts the notation of another type.
    QTest::addColumn<QString>("text");
    QTest::newRow("Japanese") << QStringLiteral("お昼になりま～す！！");
    QTest::newRow("commas") << QStringLiteral("a, b,c ,d");
    QTest::newRow("quotes") << QStringLiteral(R"("quoted" and 'single')");
    QTest::newRow("backslashes") << QStringLiteral(R"(C:\WINDOWS\MEDIA\chimes.wav \n \x41)");
    QTest::newRow("spaces around") << QStringLiteral("  padded  ");
    QTest::newRow("INI syntax") << QStringLiteral("[Font]\nSize=99 ; comment = yes");
    QTest::newRow("control characters") << QStringLiteral("tab\there\r\nline\x01\x1f end");
    // The literal is split so that the C++ compiler ends \x01 before "a1F". The INI reader is just
    // as greedy: an escape \x1 followed by a plain "a1F" would be read as one longer number.
    QTest::newRow("control character before hex digits") << QStringLiteral("\x01" "a1F\x7f" "0");
    QTest::newRow("reader notation") << QStringLiteral("@Rect(1 2 3 4)");
    QTest::newRow("at signs") << QStringLiteral("@@x@");
    QTest::newRow("empty") << QString();
    QTest::newRow("path with spaces") << QStringLiteral("/home/user/My Sounds/お知らせ.wav");
    // 1 << 20 is 1048576 characters. This row is about writing alone: Parsed reads the file
    // without the store's loading rules, under which a text of this length gives way to the
    // default.
    QTest::newRow("1 MB") << QString(1 << 20, QLatin1Char('x'));
}

void tst_IniSettingsBackend::textsSurviveTheFile()
{
    QFETCH(QString, text);
    QTemporaryDir config;
    const QString path = config.filePath(QStringLiteral("Chronel32.conf"));
    {
        // The constructor has already written a file of defaults, so the save below replaces an
        // existing file.
        Start start(path);
        start.settings.AlarmMessage[1] = text;
        start.settings.AlarmWave[2] = text;
        QVERIFY(start.store.SaveSettings(start.settings, start.window));
    }
    const Parsed parsed(path);
    QCOMPARE(parsed.status, QSettings::NoError);
    // A value read as a list of several items gives an empty text from toString(), so a missing
    // quote around commas would show here.
    QCOMPARE(parsed.values.value(QStringLiteral("Alarm/Message1")).toString(), text);
    QCOMPARE(parsed.values.value(QStringLiteral("Alarm/Wave2")).toString(), text);
}

void tst_IniSettingsBackend::damagedFileLoads_data()
{
    // `expected` is the value found in the file after the write-back, as text. For input that
    // can't be used it is the key's default, such as 14 for Font/Size and 4 for Other/Format.
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    QTest::newRow("non-numeric") << QByteArray("[Font]\nSize=big\n") << "Font/Size" << "14";
    QTest::newRow("empty") << QByteArray("[Font]\nSize=\n") << "Font/Size" << "14";
    // 10000000000 does not fit into 16 bits, so the default 4 is expected rather than a cut-off
    // number. The colour in the next row does accept it and is written back in plain digits.
    QTest::newRow("1e10 for a 16-bit field") << QByteArray("[Other]\nFormat=1e10\n") << "Other/Format" << "4";
    QTest::newRow("1e10 for a colour") << QByteArray("[Font]\nColor=1e10\n") << "Font/Color" << "10000000000";
    QTest::newRow("-0") << QByteArray("[Other]\nFormat=-0\n") << "Other/Format" << "0";
    // The hexadecimal form is not taken as a number: neither 16 nor the leading 0 comes out, but
    // the default.
    QTest::newRow("0x10") << QByteArray("[Other]\nFormat=0x10\n") << "Other/Format" << "4";
    QTest::newRow("spaces") << QByteArray("[Font]\nSize =   12   \n") << "Font/Size" << "12";
    // The reader keeps spaces inside quotes, so here they reach the number parsing, which has to
    // cope with them.
    QTest::newRow("quoted spaces") << QByteArray("[Font]\nSize=\" 12 \"\n") << "Font/Size" << "12";
    // Wrapped to 16 bits, 70000 would become 4464. The 1 expected here and the 2 in the next row
    // rule that out.
    QTest::newRow("70000 for a 16-bit field") << QByteArray("[Other]\n3D=70000\n") << "Other/3D" << "1";
    QTest::newRow("70000 pixels of shadow") << QByteArray("[Start]\nShadowX=70000\n") << "Start/ShadowX" << "2";
    QTest::newRow("1 MB number") << "[Font]\nSize=" + QByteArray(1 << 20, '7') + "\n" << "Font/Size" << "14";
    QTest::newRow("longest message") << "[Alarm]\nMessage3=" + QByteArray(32767, 'm') + "\n" << "Alarm/Message3"
                                     << QString(32767, QLatin1Char('m'));
    // More than the windows take: the key's default.
    QTest::newRow("1 MB text") << "[Alarm]\nMessage3=" + QByteArray(1 << 20, 'm') + "\n" << "Alarm/Message3"
                               << QString();
    // The two invalid bytes become one replacement character each, and the text around them stays.
    // The literal is split because "cd" would otherwise count as further hex digits of \xfe.
    QTest::newRow("invalid UTF-8") << QByteArray("[Alarm]\nMessage0=ab\xff\xfe" "cd\n") << "Alarm/Message0"
                                   << QStringLiteral("ab\uFFFD\uFFFDcd");
    // The reader sees a list of two items here. The loaded text joins them again, and the save
    // must quote it, or toString() on the saved value would be empty.
    QTest::newRow("unquoted commas") << QByteArray("[Alarm]\nMessage1=Hello, world\n") << "Alarm/Message1"
                                     << "Hello, world";
    QTest::newRow("quotes") << QByteArray("[Alarm]\nMessage1=\"say \\\"hi\\\"\"\n") << "Alarm/Message1"
                            << "say \"hi\"";
    QTest::newRow("escaped control characters") << QByteArray("[Alarm]\nMessage1=a\\tb\\x1c\n") << "Alarm/Message1"
                                                << "a\tb\x1c";
    QTest::newRow("raw control characters") << QByteArray("[Alarm]\nMessage1=a\x01\x7f" "b\n") << "Alarm/Message1"
                                            << "a\x01\x7f" "b";
    // A rectangle is not a text, so the message falls back to its default, the one a first start
    // writes.
    QTest::newRow("another type's notation") << QByteArray("[Alarm]\nMessage0=@Rect(1 2 3 4)\n") << "Alarm/Message0"
                                             << "お昼になりま～す！！";
    QTest::newRow("truncated in a value") << QByteArray("[Font]\nSize=20\nName=Cour") << "Font/Name" << "Cour";
    // The cut spoils the last line alone; the row checks that the key before it still loads.
    QTest::newRow("truncated in a section name") << QByteArray("[Font]\nSize=20\n[Ala") << "Font/Size" << "20";
    QTest::newRow("truncated in quotes") << QByteArray("[Font]\nSize=20\nName=\"Cour") << "Font/Size" << "20";
    // The length has to be given: the data starts with a NUL, at which a plain character pointer
    // would end.
    QTest::newRow("binary garbage") << QByteArray("\x00\x01\x02[\xff]]=\n\x7f", 10) << "Font/Size" << "14";
    QTest::newRow("empty file") << QByteArray() << "Other/Format" << "4";
}

void tst_IniSettingsBackend::damagedFileLoads()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QTemporaryDir config;
    const QString path = config.filePath(QStringLiteral("Chronel32.conf"));
    Write(path, contents);

    const Start start(path);
    QVERIFY(start.saved);
    // The write-back has repaired the file: it parses and holds every key.
    const Parsed parsed(path);
    // The damage may make the first reading report a format error; the file written back must not.
    QCOMPARE(parsed.status, QSettings::NoError);
    for (const QString& known : KnownKeys())
        QVERIFY2(parsed.values.contains(known), qPrintable(known));
    QCOMPARE(parsed.values.value(key).toString(), expected);
}

void tst_IniSettingsBackend::readerEscapeFormsComeBackFromASave_data()
{
    // A hand-written value in one of the INI reader's forms, and the text the
    // clock loads from it.
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("loaded");

    const QString message = QStringLiteral("Alarm/Message1");
    // Octal 101 is 65, the letter A, and octal 60 is 48, the digit 0. In the next row, octal
    // 555555 is 0x2DB6D; its low 16 bits are 0xDB6D, a lone half of a pair, which comes back as
    // "?".
    QTest::newRow("octal") << QByteArray(R"([Alarm]
Message1=\101\60x
)") << message << "A0x";
    // An escape beyond 16 bits leaves half of a UTF-16 pair, which no UTF-8
    // file holds.
    QTest::newRow("octal beyond 16 bits, section unclosed") << QByteArray(R"([Alarm
Time4=\555555
)") << "Alarm/Time4" << "?";
    // The escape takes as many hex digits as follow: \x1F600 is cut to its low 16 bits, U+F600,
    // while \xd800 ends at the z and is a lone half of a pair, hence "?".
    QTest::newRow("hexadecimal") << QByteArray(R"([Alarm]
Message1=\x41\x1F600\xd800z
)") << message << QStringLiteral("A\uF600?z");
    // The length 3 is given because fromUtf16 would otherwise stop at the NUL in the middle.
    QTest::newRow("NUL") << QByteArray(R"([Alarm]
Message1=a\0b
)") << message << QString::fromUtf16(u"a\0b", 3);
    // Escapes the reader does not know, here \; \, \e and \q, vanish together with their letter;
    // \? \' \a and \t give their characters.
    QTest::newRow("named and unknown escapes") << QByteArray(R"([Alarm]
Message1=\;\,\e\q\?\'\a\t
)") << message << "?'\a\t";
    QTest::newRow("trailing backslash") << QByteArray("[Alarm]\nMessage1=abc\\\n") << message << "abc";
    // The backslash joins the two lines, so "Wave1=x" becomes part of the message instead of a key
    // of its own.
    QTest::newRow("backslash before a line break") << QByteArray("[Alarm]\nMessage1=abc\\\nWave1=x\n") << message
                                                   << "abcWave1=x";
    // Both CR and LF go with the backslash, but the spaces that begin the next line stay in the
    // text.
    QTest::newRow("backslash before CR LF") << QByteArray("[Alarm]\r\nMessage1=a\\\r\n  b\r\n") << message << "a  b";
    QTest::newRow("quoted pieces") << QByteArray(R"([Alarm]
Message1="a" "b" c
)") << message << "abc";
    QTest::newRow("escaped quote") << QByteArray(R"([Alarm]
Message1=say \"hi\"
)") << message << R"(say "hi")";
    QTest::newRow("quote left open") << QByteArray("[Alarm]\nMessage1=\"unclosed\n") << message << "unclosed\n";
    // The items are trimmed and joined again with a comma and a space; the empty third item leaves
    // the two commas with a space between them.
    QTest::newRow("list with empty items") << QByteArray("[Alarm]\nMessage1=a,b ,, c\n") << message << "a, b, , c";
    QTest::newRow("quoted comma in a list") << QByteArray("[Alarm]\nMessage1=\"a,b\",c\n") << message << "a,b, c";
    QTest::newRow("comment after spaces") << QByteArray("[Alarm]\nMessage1= x ;comment\n") << message << "x";
    QTest::newRow("@@") << QByteArray("[Alarm]\nMessage1=@@at\n") << message << "@at";
    QTest::newRow("@String") << QByteArray("[Alarm]\nMessage1=@String(str)\n") << message << "str";
    QTest::newRow("@Variant holding a text") << QByteArray(R"([Alarm]
Message1=@Variant(\0\0\0\n\0\0\0\x2\0\x41)
)") << message << "A";
    QTest::newRow("@ByteArray is no text") << QByteArray("[Alarm]\nMessage1=@ByteArray(bytes)\n") << message << "";
}

void tst_IniSettingsBackend::readerEscapeFormsComeBackFromASave()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, key);
    QFETCH(QString, loaded);
    QTemporaryDir config;
    const QString path = config.filePath(QStringLiteral("Chronel32.conf"));
    Write(path, contents);

    const Start first(path);
    QVERIFY(first.saved);
    QCOMPARE(Parsed(path).values.value(key).toString(), loaded);
    // Kept as bytes, so that the second start can be held to the very same file and not just to
    // equal values.
    const QByteArray written = Contents(path);

    // The next start loads the same record and writes the same file.
    const Start next(path);
    // Whatever the first load had to replace, such as a lone half of a pair by "?", is settled by
    // then; a second round must not change the record further.
    QVERIFY(next.settings == first.settings);
    QCOMPARE(Contents(path), written);
}

void tst_IniSettingsBackend::keysThisProgramDoesNotKnowAreKept()
{
    QTemporaryDir config;
    const QString path = config.filePath(QStringLiteral("Chronel32.conf"));
    Write(path, "[Font]\nSize=20\nOutline=3\n"
                "[Later]\nTheme=dark\nColors=red, green\nArea=@Rect(1 2 3 4)\nText=\"a, b\"\n");
    Start start(path);
    QVERIFY(start.saved);
    {
        const Parsed parsed(path);
        // The five are Outline in the known section Font, and Theme, Colors, Area and Text in
        // Later.
        QCOMPARE(parsed.values.size(), KeyCount() + 5);
        QCOMPARE(parsed.values.value(QStringLiteral("Font/Size")).toString(), QStringLiteral("20"));
        QCOMPARE(parsed.values.value(QStringLiteral("Font/Outline")).toString(), QStringLiteral("3"));
        QCOMPARE(parsed.values.value(QStringLiteral("Later/Theme")).toString(), QStringLiteral("dark"));
        // Values of foreign keys keep their type: Colors is still a list of two, Area a rectangle,
        // and the quoted Text one text in spite of its comma.
        QCOMPARE(parsed.values.value(QStringLiteral("Later/Colors")).toStringList(),
                 (QStringList{QStringLiteral("red"), QStringLiteral("green")}));
        QCOMPARE(parsed.values.value(QStringLiteral("Later/Area")).toRect(), QRect(1, 2, 3, 4));
        QCOMPARE(parsed.values.value(QStringLiteral("Later/Text")).toString(), QStringLiteral("a, b"));
    }

    // A key added by hand while the clock runs survives its next save; the
    // clock's own keys take the clock's values.
    Write(path, Contents(path).replace("[Later]\n", "[Later]\nAdded=yes\n").replace("Size=20", "Size=30"));
    start.settings.AlarmMessage[2] = QStringLiteral("起きて");
    // "Added" reached the file after this Start had loaded it, so it can survive only if the save
    // takes the foreign keys from the file as it is now.
    QVERIFY(start.store.SaveSettings(start.settings, start.window));
    const Parsed parsed(path);
    QCOMPARE(parsed.values.size(), KeyCount() + 6);
    QCOMPARE(parsed.values.value(QStringLiteral("Later/Added")).toString(), QStringLiteral("yes"));
    QCOMPARE(parsed.values.value(QStringLiteral("Later/Theme")).toString(), QStringLiteral("dark"));
    // The 30 written by hand loses, because the running record still holds the 20 it loaded.
    QCOMPARE(parsed.values.value(QStringLiteral("Font/Size")).toString(), QStringLiteral("20"));
    QCOMPARE(parsed.values.value(QStringLiteral("Alarm/Message2")).toString(), QStringLiteral("起きて"));
}

void tst_IniSettingsBackend::fileHoldingTheSavedTextsIsLeftAsItIs()
{
    QTemporaryDir config;
    const QString path = config.filePath(QStringLiteral("Chronel32.conf"));
    // The temporary Start creates the file with the defaults and is gone before the file is
    // edited.
    QVERIFY(Start(path).saved);
    // The user's comment and layout, around the clock's own values.
    const QByteArray edited = "; my clock\n" + Contents(path).replace("Size=", "Size = ");
    Write(path, edited);

    Start start(path);
    QVERIFY(start.saved);
    // The spaces around "=" don't change the values, so the load gives what the file already says.
    // Comparing bytes shows that nothing was written, as a rewrite would drop the comment.
    QCOMPARE(Contents(path), edited);
    // A text that differs is written, and with it the whole file.
    start.settings.AlarmMessage[2] = QStringLiteral("起きて");
    QVERIFY(start.store.SaveSettings(start.settings, start.window));
    QVERIFY(!Contents(path).contains("; my clock"));
    QCOMPARE(Parsed(path).values.value(QStringLiteral("Alarm/Message2")).toString(), QStringLiteral("起きて"));
}

// A save writes a new file, which starts with the owner's access alone;
// modes it never gives show that the user's own are put back.
void tst_IniSettingsBackend::fileKeepsItsPermissions_data()
{
    QTest::addColumn<QFile::Permissions>("mode");
    // QFile::permissions reports the owner's bits and, separately, those of the current user. For
    // a file this process owns both are set, so both belong in the expected value.
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    QTest::newRow("0600") << ownerOnly;
    QTest::newRow("0640, the group reads") << (ownerOnly | QFile::ReadGroup);
    QTest::newRow("0604, others read") << (ownerOnly | QFile::ReadOther);
}

void tst_IniSettingsBackend::fileKeepsItsPermissions()
{
    QFETCH(QFile::Permissions, mode);
    QTemporaryDir config;
    const QString path = config.filePath(QStringLiteral("Chronel32.conf"));
    Write(path, "[Font]\nSize=20\n");
    QVERIFY(QFile::setPermissions(path, mode));
    QVERIFY(Start(path).saved);
    QCOMPARE(QFile::permissions(path), mode);
}

void tst_IniSettingsBackend::leftoversOfAKilledSaveGo()
{
    QTemporaryDir config;
    const QString path = config.filePath(QStringLiteral("Chronel32.conf"));
    Write(path, "[Font]\nSize=20\n");
    // What a save killed at different moments leaves beside the file.
    for (const char* leftover : {".saving", ".saving.lock", ".saving.Xy12Ab", ".saving-Qw34Er"})
        Write(path + QLatin1String(leftover), "[Font]\nSize=99\n");
    // The name does not begin with that of the store, so the clean-up has to leave it alone.
    Write(config.filePath(QStringLiteral("notes.txt")), "the user's own file");

    const Start start(path);
    QVERIFY(start.saved);
    // The leftovers hold 99, so 20 shows that the load took the real file and none of them.
    QCOMPARE(start.settings.FontSize, 20);
    QCOMPARE(QDir(config.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{QStringLiteral("Chronel32.conf"), QStringLiteral("notes.txt")}));
}

// Dotfile managers keep the store as a link into a folder of their own: the
// saves reach the user's own file, and the link stays.
void tst_IniSettingsBackend::linkedStoreIsSavedIntoItsTarget_data()
{
    // The values select the branch in the test; "chain" is what its last branch stands for.
    QTest::addColumn<QString>("link");
    QTest::newRow("absolute link") << "absolute";
    QTest::newRow("relative link") << "relative";
    QTest::newRow("link to a link") << "chain";
}

void tst_IniSettingsBackend::linkedStoreIsSavedIntoItsTarget()
{
    QFETCH(QString, link);
    QTemporaryDir home;
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral("dotfiles")));
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral("config")));
    const QString target = home.filePath(QStringLiteral("dotfiles/chronel.conf"));
    const QString path = home.filePath(QStringLiteral("config/Chronel32.conf"));
    Write(target, "[Font]\nSize=20\n");
    if (link == u"absolute") {
        QVERIFY(QFile::link(target, path));
    } else if (link == u"relative") {
        // A relative target is resolved from the folder that holds the link, here "config", which
        // is why it starts with "..". The plain call stores the text exactly as given.
        QVERIFY(::symlink("../dotfiles/chronel.conf", QFile::encodeName(path).constData()) == 0);
    } else {
        // The path leads to current.conf and from there to chronel.conf. A save that followed one
        // link alone would put its file in place of current.conf.
        QVERIFY(QFile::link(target, home.filePath(QStringLiteral("dotfiles/current.conf"))));
        QVERIFY(QFile::link(home.filePath(QStringLiteral("dotfiles/current.conf")), path));
    }
    // Listed before the first save, since the chain has one entry more than the other rows.
    // QDir::System also brings up links that lead nowhere.
    const QStringList dotfiles = QDir(home.filePath(QStringLiteral("dotfiles"))).entryList(QDir::Files | QDir::Hidden | QDir::System);

    {
        Start start(path);
        QVERIFY(start.saved);
        QCOMPARE(start.settings.FontSize, 20);
        QCOMPARE(Parsed(target).values.size(), KeyCount());
        start.settings.AlarmMessage[3] = QStringLiteral("ゴミの日");
        QVERIFY(start.store.SaveSettings(start.settings, start.window));
    }
    // Renaming a new file onto the path itself would have replaced the link with a plain file.
    QVERIFY(QFileInfo(path).isSymLink());
    QCOMPARE(QFileInfo(path).canonicalFilePath(), QFileInfo(target).canonicalFilePath());
    QCOMPARE(Parsed(target).values.value(QStringLiteral("Alarm/Message3")).toString(), QStringLiteral("ゴミの日"));
    QCOMPARE(Start(path).settings.AlarmMessage[3], QStringLiteral("ゴミの日"));
    // Nothing is left beside the link or the file.
    QCOMPARE(QDir(home.filePath(QStringLiteral("config"))).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList{QStringLiteral("Chronel32.conf")});
    QCOMPARE(QDir(home.filePath(QStringLiteral("dotfiles"))).entryList(QDir::Files | QDir::Hidden | QDir::System), dotfiles);
}

void tst_IniSettingsBackend::unwritableStoreKeepsTheOldFile_data()
{
    // `readable` tells whether a new start can still load the old file: it then finds the size 20,
    // otherwise the default 14.
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<bool>("readable");
    QTest::newRow("read-only folder") << "read-only folder" << true;
    QTest::newRow("full disk") << "full disk" << true;
    // The cut falls into the last line, a key this program does not know.
    QTest::newRow("full disk in the last line") << "full disk in the last line" << true;
    // The cut leaves whole lines: the last section, which this program does
    // not know, is missing.
    QTest::newRow("full disk at the end of a line") << "full disk at the end of a line" << true;
    QTest::newRow("unreadable file") << "unreadable file" << false;
    QTest::newRow("file replaced by a folder") << "folder" << false;
    // A FIFO would hold the reader in open() until a writer came.
    QTest::newRow("file replaced by a FIFO") << "fifo" << false;
    // Made so by the user: what it holds is read, and it is not replaced.
    QTest::newRow("read-only file") << "read-only file" << true;
}

void tst_IniSettingsBackend::unwritableStoreKeepsTheOldFile()
{
    QFETCH(QString, obstacle);
    QFETCH(bool, readable);
    QTemporaryDir config;
    const QString folder = config.filePath(QStringLiteral("Chronel32"));
    const QString path = folder + QStringLiteral("/Chronel32.conf");
    QVERIFY(QDir().mkpath(folder));
    // The section is foreign to the program and ends up last in the file, as the row about the end
    // of a line checks. Its long last line gives the cuts below a known place to fall.
    Write(path, "[Zzz]\nLast=" + QByteArray(4096, 'z') + "\n");
    {
        Start first(path);
        first.settings.FontSize = 20;
        // Each of these characters takes three bytes in UTF-8, 24576 in all, so the file is far
        // larger than the 4096 bytes of the "full disk" row.
        first.settings.AlarmMessage[1] = QString(8192, QChar(u'鐘'));
        QVERIFY(first.store.SaveSettings(first.settings, first.window));
    }
    const QByteArray old = Contents(path);
    QVERIFY(old.contains("Size=20\n"));
    // A clock already running when the store is spoiled.
    std::optional<Start> running;
    // It loads while the file is still whole, so its later failure to save comes from the obstacle
    // and not from a bad load.
    running.emplace(path);

    const FileModesEnforced modes;
    std::optional<FileSizeLimit> limit;
    if (obstacle == QLatin1String("read-only folder")) {
        // Without write access to the folder no file can be created or renamed in it, though the
        // store can still be reached and read.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    } else if (obstacle == QLatin1String("full disk")) {
        limit.emplace(4096);
    } else if (obstacle == QLatin1String("full disk in the last line")) {
        // The last line is 4102 bytes long: "Last=", 4096 letters and the line break. Taking 16
        // bytes off the end therefore cuts inside it. The save below changes 20 to 31, which
        // leaves the length as it was.
        limit.emplace(old.size() - 16);
    } else if (obstacle == QLatin1String("full disk at the end of a line")) {
        QVERIFY(old.endsWith("\n\n[Zzz]\nLast=" + QByteArray(4096, 'z') + "\n"));
        // The + 1 keeps the line break that ends the last line before the section. A file cut
        // there still parses without an error, so its syntax does not show the loss.
        limit.emplace(old.lastIndexOf("\n\n[Zzz]\n") + 1);
    } else if (obstacle == QLatin1String("unreadable file")) {
        QVERIFY(QFile::setPermissions(path, {}));
        // A process with root's rights could read the file all the same, and the row would then
        // test nothing.
        QVERIFY2(!QFile(path).open(QIODevice::ReadOnly), "file modes are not enforced for this process");
    } else if (obstacle == QLatin1String("read-only file")) {
        // The folder stays writable, so a new file could still be renamed over this one; the
        // refusal has to come from the mode of the file itself.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    } else if (obstacle == QLatin1String("fifo")) {
        QVERIFY(QFile::rename(path, path + QStringLiteral(".old")));
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    } else {
        QVERIFY(QFile::rename(path, path + QStringLiteral(".old")));
        QVERIFY(QDir().mkdir(path));
    }
    // 31 differs from the 20 in the file, so this save can't succeed by finding that there is
    // nothing to write.
    running->settings.FontSize = 31;
    QVERIFY(!running->store.SaveSettings(running->settings, running->window));

    {
        Start next(path);
        // A readable file already holds what its load writes back: that
        // needs no write. An unreadable one is never replaced.
        QCOMPARE(next.saved, readable);
        // What could be read was read; an unreadable store gives the defaults.
        QCOMPARE(next.settings.FontSize, readable ? 20 : 14);
        // 30 is neither the stored 20 nor the default 14, so here too a real write is needed, and
        // it has to fail.
        next.settings.FontSize = 30;
        QVERIFY(!next.store.SaveSettings(next.settings, next.window));
    }

    // The obstacles go before the checks: Contents needs read access to the file, and the
    // temporary folder can be removed only when its subfolder is writable again. The results are
    // not checked, as these calls matter only for some rows.
    limit.reset();
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    if (obstacle == QLatin1String("folder")) {
        QVERIFY(QFileInfo(path).isDir());
        // An empty folder shows that no temporary file was put inside it either.
        QVERIFY(QDir(path).isEmpty());
    } else if (obstacle == QLatin1String("fifo")) {
        struct stat status {};
        // stat looks at the FIFO without opening it, which would wait for a writer.
        QVERIFY(::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISFIFO(status.st_mode));
    } else {
        QCOMPARE(Contents(path), old);
    }
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_IniSettingsBackend)
#include "tst_IniSettingsBackend.moc"
