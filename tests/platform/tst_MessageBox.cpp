/*
 * Opens message boxes through ShowMessageBox and checks the title, text and icon they show and the
 * result each way of dismissing them gives. A data row names the style, the title and the
 * dismissal. A zero timer is started before the blocking call, so it fires inside the box's own
 * event loop, where it records what is shown and then closes the box. The comparisons run once the
 * call has returned.
 */
#include "platform/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

Q_DECLARE_METATYPE(MessageBoxStyle)
Q_DECLARE_METATYPE(MessageBoxResult)

class tst_MessageBox : public QObject {
    Q_OBJECT

private slots:
    void ShowsAndReportsHowItWasDismissed_data()
    {
        QTest::addColumn<MessageBoxStyle>("style");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("dismiss");
        QTest::addColumn<QString>("expectedTitle");
        QTest::addColumn<int>("expectedIcon");
        QTest::addColumn<MessageBoxResult>("expected");

        const auto warning = int(QMessageBox::Warning);
        const auto none = int(QMessageBox::NoIcon);
        QTest::newRow("OK button") << MessageBoxStyle::Exclamation << "時計合わせ" << "click" << "時計合わせ"
                                   << warning << MessageBoxResult::Ok;
        // An empty title comes out as "Chronel", while the titles of the first and last rows are
        // shown as given.
        QTest::newRow("Enter") << MessageBoxStyle::OkOnly << "" << "enter" << "Chronel" << none
                               << MessageBoxResult::Ok;
        // Esc and the title bar both report Closed, which keeps them apart from a press of OK.
        QTest::newRow("Esc") << MessageBoxStyle::Exclamation << "" << "escape" << "Chronel" << warning
                             << MessageBoxResult::Closed;
        QTest::newRow("title bar") << MessageBoxStyle::OkOnly << "Chronel32" << "close" << "Chronel32" << none
                                   << MessageBoxResult::Closed;
    }

    void ShowsAndReportsHowItWasDismissed()
    {
        QFETCH(MessageBoxStyle, style);
        QFETCH(QString, title);
        QFETCH(QString, dismiss);
        QFETCH(QString, expectedTitle);
        QFETCH(int, expectedIcon);
        QFETCH(MessageBoxResult, expected);

        QString shownTitle;
        QString shownText;
        // NoIcon is 0 and no icon has the value -1, so a row that expects no icon passes only if
        // the box was really seen.
        int shownIcon = -1;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // The box is read before it is dismissed, while it is sure to be still there.
            shownTitle = box->windowTitle();
            shownText = box->text();
            shownIcon = int(box->icon());
            if (dismiss == QLatin1String("click"))
                box->buttons().constFirst()->click();
            else if (dismiss == QLatin1String("enter"))
                QTest::keyClick(box, Qt::Key_Return);
            else if (dismiss == QLatin1String("escape"))
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->close();
        });
        const MessageBoxResult result = ShowMessageBox(nullptr, QStringLiteral("時刻が正しくありません"), style, title);
        QCOMPARE(shownText, QStringLiteral("時刻が正しくありません"));
        QCOMPARE(shownTitle, expectedTitle);
        QCOMPARE(shownIcon, expectedIcon);
        QCOMPARE(result, expected);
    }
};

QTEST_MAIN(tst_MessageBox)
#include "tst_MessageBox.moc"
