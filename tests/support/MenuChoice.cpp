/*
 * Drives a popup menu from inside its own event loop. The work is queued on a timer, because the
 * call that opens the menu blocks until the command is done.
 */
#include "tests/support/MenuChoice.h"

#include "dialogs/frmMenu.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QtTest>

#include <algorithm>

void ChooseLater(frmMenu& host, const QString& caption, std::function<void(QWidget*)> whileOpen, MenuPick pick)
{
    // The caption and the hook are copied, since the caller's may be gone when this runs; the host
    // is also the timer's context, so its destruction cancels the pick.
    QTimer::singleShot(0, &host, [&host, caption, whileOpen, pick] {
        QVERIFY(QTest::qWaitFor([&host] { return host.MENU->isVisible(); }));
        if (caption.isEmpty()) {
            QTest::keyClick(host.MENU, Qt::Key_Escape);
            return;
        }
        const QList<QAction*> actions = host.MENU->actions();
        const auto item = std::find_if(actions.begin(), actions.end(),
                                       [&caption](QAction* a) { return a->text() == caption; });
        QVERIFY(item != actions.end());
        if (whileOpen) {
            // Queued before the pick, which may not return until the modal dialog it opens has
            // closed.
            QTimer::singleShot(0, &host, [whileOpen] {
                QVERIFY(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }));
                whileOpen(QApplication::activeModalWidget());
            });
        }
        if (pick == MenuPick::Keys) {
            host.MENU->setActiveAction(*item);
            QTest::keyClick(host.MENU, Qt::Key_Return);
        } else {
            QTest::mouseClick(host.MENU, Qt::LeftButton, {}, host.MENU->actionGeometry(*item).center());
        }
    });
}
