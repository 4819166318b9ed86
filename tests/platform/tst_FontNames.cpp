/*
 * Checks UserFontNames on made-up family lists, then ScreenFonts on the fonts really installed.
 * The rows keep input and expected lists as joined text that Names splits, and each row runs with
 * the same two-entry table of Japanese names.
 */
#include "platform/FontNames.h"
#include "platform/Screen.h"

#include <QFontInfo>
#include <QtTest>

namespace {

// A list of names written as one text, "|" between them.
QStringList Names(const char* joined)
{
    return QString::fromUtf8(joined).split(QLatin1Char('|'));
}

} // namespace

// The font list's names: each family once, by the name its users know.
class tst_FontNames : public QObject {
    Q_OBJECT

private slots:
    void userFontNames_data()
    {
        QTest::addColumn<QStringList>("families");
        QTest::addColumn<QStringList>("expected");

        // The tag has to go before duplicates are merged: five entries become two, in the order
        // they first appear.
        QTest::newRow("two foundries' copies of one family are one entry")
            << Names("C059 [UKWN]|C059 [urw]|Nimbus Sans [URW ]|Nimbus Sans [urw]|Nimbus Sans [UKWN]")
            << Names("C059|Nimbus Sans");
        QTest::newRow("a family that comes once keeps its name")
            << Names("DejaVu Sans|DejaVu Sans Condensed|Liberation Sans")
            << Names("DejaVu Sans|DejaVu Sans Condensed|Liberation Sans");
        QTest::newRow("Japanese faces by their Japanese names")
            << Names("IPAGothic|IPAPGothic [IPA]|Noto Sans CJK JP")
            << Names("IPAゴシック|IPA Pゴシック|Noto Sans CJK JP");
        // The translated first name equals the second, so merging has to look at names after
        // translation.
        QTest::newRow("a family named like its Japanese name is listed once")
            << Names("IPAGothic|IPAゴシック") << Names("IPAゴシック");
        // The first bracket has text after it and the second has no family name before it, so
        // neither is cut.
        QTest::newRow("brackets that are no foundry tag stay")
            << Names("Foo [Bar] Baz|[Tag]") << Names("Foo [Bar] Baz|[Tag]");
    }

    void userFontNames()
    {
        QFETCH(QStringList, families);
        QFETCH(QStringList, expected);
        const QHash<QString, QString> japanese{{QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック")},
                                               {QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック")}};
        QCOMPARE(UserFontNames(families, japanese), expected);
    }

    // fonts-ipafont-gothic is one of the program's dependencies.
    void installedFontsAsTheListShowsThem()
    {
        const QStringList fonts = ScreenFonts();
        QVERIFY(fonts.contains(QStringLiteral("IPAゴシック")));
        QVERIFY(!fonts.contains(QStringLiteral("IPAGothic")));
        // A font asked for by its listed Japanese name must still resolve to the installed family.
        QCOMPARE(QFontInfo(QFont(QStringLiteral("IPAゴシック"))).family(), QStringLiteral("IPAGothic"));
        for (const QString& name : fonts) {
            QVERIFY2(!name.endsWith(QLatin1Char(']')), qPrintable(name));
            QCOMPARE(fonts.count(name), 1);
        }
    }
};

QTEST_MAIN(tst_FontNames)
#include "tst_FontNames.moc"
