#include "dialogs/frmMessage.h"

#include "tests/support/ClockWorld.h"
#include "tests/support/FakePlatform.h"
#include "ui/ChronelContext.h"
#include "ui/WindowStyle.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

constexpr int Countdown = 10000; // ms

// A platform and context whose message window is gone at the end of a test.
struct World {
    FakePlatform platform;
    ChronelContext context{platform};

    ~World() { delete context.messageWindow.data(); }

    frmMessage* Window() const { return qobject_cast<frmMessage*>(context.messageWindow.data()); }
};

// The window's outer rectangle in pixels, from its client area and frame.
QRect Outer(const frmMessage& window, const QMargins& frame)
{
    return window.geometry().marginsAdded(frame);
}

} // namespace

class tst_frmMessage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InstallFontSubstitutions(); }

    void LaysOutForItsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("twipsPerPixel");
        QTest::addColumn<QMargins>("frame");

        QTest::newRow("short text, no frame") << QStringLiteral("起床") << 15.0 << QMargins();
        QTest::newRow("announcement, framed") << QStringLiteral(" 13時をお知らせします。") << 15.0
                                                << QMargins(4, 24, 4, 4);
        QTest::newRow("120 DPI, uneven frame") << QStringLiteral("Meeting at ten in room 4") << 12.0
                                                 << QMargins(2, 30, 6, 3);
        QTest::newRow("markup shown as typed") << QStringLiteral("<b>10:00</b> & <i>tea</i>") << 15.0
                                               << QMargins(4, 24, 4, 4);
    }

    void LaysOutForItsText()
    {
        QFETCH(QString, text);
        QFETCH(double, twipsPerPixel);
        QFETCH(QMargins, frame);
        World world;
        world.platform.twipsPerPixelX = world.platform.twipsPerPixelY = twipsPerPixel;
        world.platform.screenAreas = {QRect(0, 0, 1280, 1024)};
        world.platform.windowFrame = frame;

        ShowMessage(world.context, text, false);
        const frmMessage& window = *world.Window();
        const auto px = [twipsPerPixel](double twips) { return qRound(twips / twipsPerPixel); };

        QCOMPARE(window.lblMessage->text(), text);
        QCOMPARE(window.lblMessage->width(), QFontMetrics(window.lblMessage->font()).horizontalAdvance(text));
        QCOMPARE(window.lblMessage->pos(), QPoint(px(900), px(330)));
        // Outer width: the label's width and 1400 twips.
        const double outerWidth = window.lblMessage->width() * twipsPerPixel + 1400;
        const QRect outer = Outer(window, frame);
        QCOMPARE(outer.width(), px(outerWidth));
        QCOMPARE(window.height(), px(1635));
        // Centred on the screen, outer size against the screen's.
        QVERIFY(qAbs(outer.left() - (1280 - outer.width()) / 2.0) <= 1);
        QVERIFY(qAbs(outer.top() - (1024 - outer.height()) / 2.0) <= 1);
        // OK centred on the outer width, in client coordinates.
        QCOMPARE(window.cmdOK->geometry(), QRect(px(outerWidth / 2 - 1125.0 / 2), px(960), px(1125), px(405)));
        QCOMPARE(window.Image1->geometry(), QRect(px(240), px(210), px(480), px(480)));
    }

    void LooksAsDesigned()
    {
        World world;
        ShowMessage(world.context, QStringLiteral("起床"), false);
        const frmMessage& window = *world.Window();
        QCOMPARE(window.windowTitle(), QStringLiteral("Chronel"));
        QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(window.windowModality(), Qt::NonModal);
        QVERIFY(window.isVisible());
        QCOMPARE(window.minimumSize(), window.maximumSize());
        QCOMPARE(window.palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
        QCOMPARE(window.lblMessage->font().family(), GothicFace);
        QCOMPARE(window.lblMessage->font().pointSizeF(), 12.0);
        QVERIFY(window.lblMessage->font().bold());
        QCOMPARE(window.cmdOK->text(), QStringLiteral("OK"));
        QCOMPARE(window.cmdOK->font().family(), PGothicFace);
        QCOMPARE(window.cmdOK->font().pointSizeF(), 9.0);
        QVERIFY(window.cmdOK->isDefault());
        QCOMPARE(window.Image1->pixmap().size(), QSize(32, 32));
        QCOMPARE(window.timMessage->interval(), Countdown);
        QVERIFY(window.timMessage->isActive());
    }

    // The window manager's frame for a window of fixed size is the one it
    // draws; asked before the size is fixed it would answer with resize
    // handles, and the first opening would stand off the centre.
    void FirstOpeningIsCentred()
    {
        World world;
        world.platform.windowFrame = QMargins(1, 20, 1, 1);
        world.platform.resizableFrame = QMargins(3, 20, 3, 7);
        ShowMessage(world.context, QStringLiteral("お昼になりま～す！！"), false);
        const QRect outer = Outer(*world.Window(), world.platform.windowFrame);
        QVERIFY(qAbs(outer.left() + outer.right() + 1 - 1024) <= 1);
        QVERIFY(qAbs(outer.top() + outer.bottom() + 1 - 768) <= 1);
    }

    // Window managers place a window wider than the screen as they like, its
    // OK off the screen; the window is held to the screen's width.
    void TextWiderThanTheScreenIsCutAtTheScreensWidth_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("screenWidth"); // pixels
        QTest::newRow("60 characters, narrow screen") << QString(60, QChar(u'時')) << 320;
        QTest::newRow("100000 characters") << QString(100000, QLatin1Char('m')) << 1024;
    }

    void TextWiderThanTheScreenIsCutAtTheScreensWidth()
    {
        QFETCH(QString, text);
        QFETCH(int, screenWidth);
        World world;
        world.platform.screenAreas = {QRect(0, 0, screenWidth, 768)};
        world.platform.windowFrame = QMargins(4, 24, 4, 4);
        ShowMessage(world.context, text, false);
        const frmMessage& window = *world.Window();
        const QRect outer = Outer(window, world.platform.windowFrame);
        QCOMPARE(outer.left(), 0);
        QCOMPARE(outer.width(), screenWidth);
        const QRect ok(window.mapToGlobal(window.cmdOK->pos()), window.cmdOK->size());
        QVERIFY(QRect(0, 0, screenWidth, 768).contains(ok));
    }

    // The middle of the monitor the clock stands on, in pixels; the primary's
    // when the clock lies on none.
    void CentredOnTheClocksMonitor_data()
    {
        QTest::addColumn<QList<QRect>>("screens"); // the primary first
        QTest::addColumn<QPointF>("clock");        // twips
        QTest::addColumn<QPoint>("centre");        // pixels
        const QRect primary(0, 0, 1024, 768);
        QTest::newRow("right of the primary")
            << QList<QRect>{primary, {1024, 0, 1280, 1024}} << QPointF(18000, 1500) << QPoint(1664, 512);
        QTest::newRow("below the primary")
            << QList<QRect>{primary, {0, 768, 1280, 800}} << QPointF(1500, 13000) << QPoint(640, 1168);
        QTest::newRow("left of the primary")
            << QList<QRect>{primary, {-1280, 0, 1280, 800}} << QPointF(-15000, 1500) << QPoint(-640, 400);
        QTest::newRow("on no monitor")
            << QList<QRect>{primary, {1024, 0, 1280, 1024}} << QPointF(-15000, 1500) << QPoint(512, 384);
    }

    void CentredOnTheClocksMonitor()
    {
        QFETCH(QList<QRect>, screens);
        QFETCH(QPointF, clock);
        QFETCH(QPoint, centre);
        ClockWorld world({}, 15, screens);
        world.platform.windowFrame = QMargins(4, 24, 4, 4);
        world.clock->SetWindowLeft(clock.x());
        world.clock->SetWindowTop(clock.y());
        ShowMessage(world.context, QStringLiteral("お昼になりま～す！！"), false);
        const QRect outer = Outer(*qobject_cast<frmMessage*>(world.context.messageWindow.data()),
                                  world.platform.windowFrame);
        QVERIFY(qAbs(outer.left() + outer.right() + 1 - 2 * centre.x()) <= 1);
        QVERIFY(qAbs(outer.top() + outer.bottom() + 1 - 2 * centre.y()) <= 1);
    }

    // One window: a new text replaces the old one and the window is laid
    // out again, but the ten seconds still count from its creation.
    void NewTextReusesTheWindowAndItsCountdown()
    {
        World world;
        ShowMessage(world.context, QStringLiteral("短い"), false);
        frmMessage* first = world.Window();
        const int shortWidth = first->width();
        QTest::qWait(120);

        ShowMessage(world.context, QStringLiteral("ずっと長いメッセージの文です"), false);
        QCOMPARE(world.Window(), first);
        QCOMPARE(first->lblMessage->text(), QStringLiteral("ずっと長いメッセージの文です"));
        QVERIFY(first->width() > shortWidth);
        const QRect outer = Outer(*first, world.platform.windowFrame);
        QVERIFY(qAbs(outer.left() - (1024 - outer.width()) / 2.0) <= 1);
        QVERIFY(first->timMessage->isActive());
        QVERIFY(first->timMessage->remainingTime() <= Countdown - 100);
    }

    void Closes_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("OK") << QStringLiteral("OK");
        QTest::newRow("Enter") << QStringLiteral("Enter");
        QTest::newRow("countdown") << QStringLiteral("countdown");
        QTest::newRow("title bar") << QStringLiteral("title bar");
    }

    // Every way out destroys the window; the next text opens a new one with
    // a full countdown.
    void Closes()
    {
        QFETCH(QString, how);
        World world;
        ShowMessage(world.context, QStringLiteral("起床"), false);
        frmMessage* window = world.Window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        if (how == QLatin1String("OK"))
            QTest::mouseClick(window->cmdOK, Qt::LeftButton);
        else if (how == QLatin1String("Enter"))
            QTest::keyClick(window, Qt::Key_Return);
        else if (how == QLatin1String("countdown"))
            window->timMessage->setInterval(1); // the countdown runs out now
        else
            window->close();
        QTRY_VERIFY(world.context.messageWindow.isNull());

        ShowMessage(world.context, QStringLiteral("次"), false);
        QVERIFY(!world.context.messageWindow.isNull());
        QVERIFY(world.Window()->timMessage->remainingTime() > Countdown - 1000);
    }

    void EscapeLeavesItOpen()
    {
        World world;
        ShowMessage(world.context, QStringLiteral("起床"), false);
        QTest::keyClick(world.Window(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        QVERIFY(!world.context.messageWindow.isNull());
        QVERIFY(world.Window()->isVisible());
    }

    void ModalCallReturnsWhenTheCountdownEnds()
    {
        World world;
        bool wasModal = false;
        QTimer::singleShot(0, [&] {
            frmMessage* window = world.Window();
            wasModal = window && QApplication::activeModalWidget() == window;
            if (window)
                window->timMessage->setInterval(1);
        });
        ShowMessage(world.context, QStringLiteral("テスト"), true);
        QVERIFY(wasModal);
        QVERIFY(world.context.messageWindow.isNull());
    }

    // The alarm dialog's Test while an alarm's message is still open: the
    // open window takes the text, keeps its countdown, and the call returns
    // when it closes.
    void ModalCallReusesTheOpenWindow()
    {
        World world;
        ShowMessage(world.context, QStringLiteral("アラーム"), false);
        frmMessage* first = world.Window();
        QTest::qWait(120);
        bool reused = false;
        int remaining = Countdown;
        QTimer::singleShot(0, [&] {
            reused = world.Window() == first && first->isModal()
                && first->lblMessage->text() == QStringLiteral("テスト");
            remaining = first->timMessage->remainingTime();
            QTest::mouseClick(first->cmdOK, Qt::LeftButton);
        });
        ShowMessage(world.context, QStringLiteral("テスト"), true);
        QVERIFY(reused);
        QVERIFY(remaining <= Countdown - 100);
        QVERIFY(world.context.messageWindow.isNull());
    }

    // A message falling due while one of the program's modal dialogs is
    // open can be answered, and the dialog is usable again afterwards.
    void MessageDuringAModalDialog()
    {
        World world;
        QDialog dialog;
        auto* accept = new QPushButton(QStringLiteral("accept"), &dialog);
        connect(accept, &QPushButton::clicked, &dialog, &QDialog::accept);
        QTimer::singleShot(10000, &dialog, &QDialog::reject); // never hang the suite

        // Clicks go through the window system, where a modal window blocks
        // the others.
        const auto click = [](QWidget* button) {
            QTest::mouseClick(button->window()->windowHandle(), Qt::LeftButton, {},
                              button->mapTo(button->window(), button->rect().center()));
        };
        bool dialogBlocked = false;
        bool messageClosed = false;
        QTimer::singleShot(0, [&] {
            ShowMessage(world.context, QStringLiteral("アラーム"), false);
            frmMessage* window = world.Window();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            click(accept);
            dialogBlocked = dialog.isVisible();
            click(window->cmdOK);
            messageClosed = QTest::qWaitFor([&] { return world.context.messageWindow.isNull(); });
            click(accept);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QVERIFY(dialogBlocked);
        QVERIFY(messageClosed);
    }
};

QTEST_MAIN(tst_frmMessage)
#include "tst_frmMessage.moc"
