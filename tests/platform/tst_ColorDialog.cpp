/*
 * Runs ChooseColor with a timer in the user's place. The call does not return until its modal
 * dialog is answered, so WhenOpen has to be set up first; its callback notes the colour shown,
 * picks another where the row asks for it, and accepts or rejects. Result and noted colour are
 * compared afterwards.
 */
#include "platform/ColorDialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Answers the colour dialog as soon as it is open.
void WhenOpen(std::function<void(QColorDialog&)> answer)
{
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        if (auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())) {
            poll->deleteLater();
            answer(*dialog);
        }
    });
    poll->start(10);
}

} // namespace

class tst_ColorDialog : public QObject {
    Q_OBJECT

private slots:
    void answer_data();
    void answer();
};

void tst_ColorDialog::answer_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("pick");
    QTest::addColumn<quint32>("expected");

    // 0x00BBGGRR throughout: 0x563412 is red 0x12, green 0x34, blue 0x56.
    QTest::newRow("a colour picked") << true << true << 0x563412u;
    QTest::newRow("the preset confirmed") << true << false << 0x000080u;
    QTest::newRow("cancelled after picking keeps the preset") << false << true << 0x000080u;
}

void tst_ColorDialog::answer()
{
    QFETCH(bool, accept);
    QFETCH(bool, pick);
    QFETCH(quint32, expected);

    QColor shown;
    // Capturing locals by reference works because the answer runs inside ChooseColor, while they
    // still exist.
    WhenOpen([&](QColorDialog& dialog) {
        shown = dialog.currentColor();
        if (pick)
            dialog.setCurrentColor(QColor(0x12, 0x34, 0x56));
        accept ? dialog.accept() : dialog.reject();
    });
    QCOMPARE(ChooseColor(nullptr, 0x000080), expected);
    // The preset 0x000080 has only its red byte set.
    QCOMPARE(shown, QColor(0x80, 0, 0));
}

QTEST_MAIN(tst_ColorDialog)
#include "tst_ColorDialog.moc"
