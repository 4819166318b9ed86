#include "model/Paths.h"

#include <QtTest>

class tst_Paths : public QObject {
    Q_OBJECT

private slots:
    void oneSeparatorBeforeTheName_data();
    void oneSeparatorBeforeTheName();
};

// The chooser's path box and the companion files (chronel.wav beside the
// program) both append a name this way.
void tst_Paths::oneSeparatorBeforeTheName_data()
{
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("expected");
    QTest::newRow("folder") << "/snd" << "/snd/";
    QTest::newRow("root") << "/" << "/";
    QTest::newRow("already ends in one") << "/home/u/" << "/home/u/";
    QTest::newRow("a name with a dot") << "/opt/chronel.d" << "/opt/chronel.d/";
}

void tst_Paths::oneSeparatorBeforeTheName()
{
    QFETCH(QString, directory);
    QFETCH(QString, expected);
    QCOMPARE(WithSeparator(directory), expected);
}

QTEST_APPLESS_MAIN(tst_Paths)
#include "tst_Paths.moc"
