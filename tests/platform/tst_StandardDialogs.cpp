/*
 * Opens the program's colour dialog, message box and notice for real and answers them as a user
 * would. The colour dialog and the message box hold up their caller until they are dismissed, so
 * each test sets up a timer first, and the timer's callback, run by the dialog's own event loop,
 * notes what is shown and then dismisses it. The notice returns at once, so its test looks for the
 * box afterwards and dismisses it directly.
 */
#include "platform/StandardDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

Q_DECLARE_METATYPE(MessageBoxStyle)
Q_DECLARE_METATYPE(MessageBoxResult)

namespace {

// Answers the colour dialog as soon as it is open.
void WhenOpen(std::function<void(QColorDialog&)> answer)
{
    // The application owns the timer, so it outlives this function, which returns before the
    // dialog exists.
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        if (auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())) {
            // Deletion waits for the event loop, so the lambda and its captured answer stay alive
            // through the call below.
            poll->deleteLater();
            answer(*dialog);
        }
    });
    poll->start(10);
}

} // namespace

class tst_StandardDialogs : public QObject {
    Q_OBJECT

private slots:
    void colorDialogAnswer_data();
    void colorDialogAnswer();

    void messageBoxShowsAndReportsHowItWasDismissed_data()
    {
        QTest::addColumn<MessageBoxStyle>("style");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("dismiss");
        QTest::addColumn<QString>("expectedTitle");
        QTest::addColumn<int>("expectedIcon");
        QTest::addColumn<MessageBoxResult>("expected");

        const auto warning = int(QMessageBox::Warning);
        const auto none = int(QMessageBox::NoIcon);
        const auto question = int(QMessageBox::Question);
        QTest::newRow("OK button") << MessageBoxStyle::Exclamation << "時計合わせ" << "click" << "時計合わせ"
                                   << warning << MessageBoxResult::Ok;
        QTest::newRow("Enter") << MessageBoxStyle::OkOnly << "" << "enter" << "Chronel" << none
                               << MessageBoxResult::Ok;
        // On a box with only an OK button, Enter counts as OK, but Esc and the title bar give
        // Closed: the caller can tell an answer from a dismissal.
        QTest::newRow("Esc") << MessageBoxStyle::Exclamation << "" << "escape" << "Chronel" << warning
                             << MessageBoxResult::Closed;
        QTest::newRow("title bar") << MessageBoxStyle::OkOnly << "Chronel32" << "close" << "Chronel32" << none
                                   << MessageBoxResult::Closed;
        // A question: only its yes button says yes.
        const auto yesNo = MessageBoxStyle::YesNoQuestion;
        QTest::newRow("yes") << yesNo << "" << "yes" << "Chronel" << question << MessageBoxResult::Yes;
        QTest::newRow("no") << yesNo << "" << "no" << "Chronel" << question << MessageBoxResult::No;
        // Enter must land on No, so a key pressed by habit never agrees to anything.
        QTest::newRow("Enter on a question") << yesNo << "" << "enter" << "Chronel" << question << MessageBoxResult::No;
        QTest::newRow("Esc on a question") << yesNo << "" << "escape" << "Chronel" << question << MessageBoxResult::No;
        QTest::newRow("a question's title bar") << yesNo << "" << "close" << "Chronel" << question
                                                << MessageBoxResult::No;
    }

    // Runs one row: the callback copies title, text and icon out of the box while it is open,
    // since they are compared only after MessageBox has returned.
    void messageBoxShowsAndReportsHowItWasDismissed()
    {
        QFETCH(MessageBoxStyle, style);
        QFETCH(QString, title);
        QFETCH(QString, dismiss);
        QFETCH(QString, expectedTitle);
        QFETCH(int, expectedIcon);
        QFETCH(MessageBoxResult, expected);

        QString shownTitle;
        QString shownText;
        // No icon has the value -1, so a row expecting NoIcon, which is 0, can't pass without the
        // box having been read.
        int shownIcon = -1;
        // Queued before the box opens and run once its event loop starts. Capturing by reference
        // works because MessageBox returns only after the box is dismissed, while these locals
        // still exist.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            shownTitle = box->windowTitle();
            shownText = box->text();
            shownIcon = int(box->icon());
            // The first button is the only one in the row that uses this; the question's buttons
            // are picked by their role, as their order can differ between platforms.
            if (dismiss == QLatin1String("click"))
                box->buttons().constFirst()->click();
            else if (dismiss == QLatin1String("yes"))
                box->button(QMessageBox::Yes)->click();
            else if (dismiss == QLatin1String("no"))
                box->button(QMessageBox::No)->click();
            else if (dismiss == QLatin1String("enter"))
                QTest::keyClick(box, Qt::Key_Return);
            else if (dismiss == QLatin1String("escape"))
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->close();
        });
        const MessageBoxResult result = MessageBox(nullptr, QStringLiteral("時刻が正しくありません"), style, title);
        QCOMPARE(shownText, QStringLiteral("時刻が正しくありません"));
        QCOMPARE(shownTitle, expectedTitle);
        QCOMPARE(shownIcon, expectedIcon);
        QCOMPARE(result, expected);
    }

    // The notice returns before anyone answers it, and goes once dismissed.
    void noticeShowsWithoutWaiting_data()
    {
        QTest::addColumn<QString>("dismiss");
        QTest::newRow("OK button") << "click";
        QTest::newRow("Esc") << "escape";
        QTest::newRow("title bar") << "close";
    }

    // Checks that ShowNotice leaves a visible box behind without blocking, and that any way of
    // dismissing it also destroys it.
    void noticeShowsWithoutWaiting()
    {
        QFETCH(QString, dismiss);
        ShowNotice(nullptr, QStringLiteral("設定を保存できません"));
        QVERIFY(!QApplication::activeModalWidget());
        // Turns null by itself when the box is destroyed, which the last check relies on.
        QPointer<QMessageBox> box;
        // A box that isn't modal can't be had from activeModalWidget, so it is searched for among
        // the top-level windows; hidden ones don't count.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* shown = qobject_cast<QMessageBox*>(window); shown && shown->isVisible())
                box = shown;
        }
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("設定を保存できません"));
        QCOMPARE(box->windowTitle(), QStringLiteral("Chronel"));
        QCOMPARE(box->icon(), QMessageBox::Warning);
        if (dismiss == QLatin1String("click"))
            box->buttons().constFirst()->click();
        else if (dismiss == QLatin1String("escape"))
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->close();
        // Waits with the event loop running, as the box may be deleted only after the dismissal
        // has returned. It also keeps one row's box from being found by the next.
        QTRY_VERIFY(!box);
    }
};

void tst_StandardDialogs::colorDialogAnswer_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("pick");
    QTest::addColumn<quint32>("expected");

    // 0x00BBGGRR throughout: 0x563412 is red 0x12, green 0x34, blue 0x56.
    QTest::newRow("a colour picked") << true << true << 0x563412u;
    QTest::newRow("the preset confirmed") << true << false << 0x000080u;
    // The colour set in the dialog is dropped on cancel, and the result is the value passed in.
    QTest::newRow("cancelled after picking keeps the preset") << false << true << 0x000080u;
}

void tst_StandardDialogs::colorDialogAnswer()
{
    QFETCH(bool, accept);
    QFETCH(bool, pick);
    QFETCH(quint32, expected);

    QColor shown;
    WhenOpen([&](QColorDialog& dialog) {
        // Read before any pick, so this is the preset the dialog opened with.
        shown = dialog.currentColor();
        if (pick)
            dialog.setCurrentColor(QColor(0x12, 0x34, 0x56));
        accept ? dialog.accept() : dialog.reject();
    });
    QCOMPARE(ShowColor(nullptr, 0x000080), expected);
    // The preset 0x000080 has its low byte set, so it must show as red 128; with the byte order
    // swapped it would show as blue.
    QCOMPARE(shown, QColor(0x80, 0, 0));
}

QTEST_MAIN(tst_StandardDialogs)
#include "tst_StandardDialogs.moc"
