#include "clock/KeptRepaints.h"

#include "tests/support/FakePlatform.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWindow>
#include <QtTest>

namespace {

// A widget that tells what it was asked to paint. It is opaque, as the
// clock's backdrop is: the toolkit repaints no part of the window behind it.
class Painted : public QWidget {
public:
    explicit Painted(QWidget* parent) : QWidget(parent) { setAutoFillBackground(true); }
    QRegion painted;
    int paintings = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        painted += event->region();
        ++paintings;
        QPainter(this).fillRect(event->rect(), Qt::yellow);
    }
};

const QRect Seconds(40, 0, 20, 16);

} // namespace

class tst_KeptRepaints : public QObject {
    Q_OBJECT

private:
    struct World {
        FakePlatform platform;
        QWidget window;
        Painted* face = new Painted(&window);
        std::unique_ptr<KeptRepaints> repaints;
        int forgettings = 0; // how often it told it dropped the pictures

        World()
        {
            platform.keepsPictures = true;
            window.resize(100, 16);
            face->resize(100, 16);
            repaints = std::make_unique<KeptRepaints>(platform, window, [this] { ++forgettings; });
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            face->paintings = 0;
            face->painted = QRegion();
            forgettings = 0;
        }

        // Shows `rect` as one cell, `what` naming what is painted in it.
        void Show(const QRect& rect, const QString& what)
        {
            repaints->Show({{rect, KeptRepaints::PictureName(rect, what)}});
        }
    };

private slots:
    void aTextShownAgainComesFromItsPicture()
    {
        World world;
        world.Show(Seconds, QStringLiteral("58"));
        world.Show(Seconds, QStringLiteral("59"));
        QCOMPARE(world.platform.picturesKept, 2);
        const int paintingsForTwo = world.face->paintings;
        world.Show(Seconds, QStringLiteral("58"));
        world.Show(QRect(40, 0, 21, 16), QStringLiteral("58"));
        QCoreApplication::processEvents();
        // The same text in another place is another picture; the same text
        // in the same place paints nothing.
        QCOMPARE(world.platform.picturesKept, 3);
        QCOMPARE(world.face->paintings, paintingsForTwo + 1);
        QCOMPARE(world.platform.pictureShows,
                 QStringList({QStringLiteral("40,0 20x16"), QStringLiteral("40,0 20x16"),
                              QStringLiteral("40,0 20x16"), QStringLiteral("40,0 21x16")}));
    }

    // The cells of a second go to the server together, none left waiting.
    void aSecondsCellsAreSentAtOnce()
    {
        World world;
        const QRect tens(40, 0, 10, 16);
        const QRect units(50, 0, 10, 16);
        for (const QString& second : {QStringLiteral("58"), QStringLiteral("59"), QStringLiteral("58")}) {
            world.repaints->Show({{tens, KeptRepaints::PictureName(tens, second.left(1))},
                                  {units, KeptRepaints::PictureName(units, second.right(1))}});
        }
        QCOMPARE(world.platform.pictureShows.size(), 6);
        QCOMPARE(world.platform.picturesSent, 6);
        QCOMPARE(world.platform.sends, 3);
    }

    void aChangeOfLookForgetsThePictures_data()
    {
        using Change = std::function<void(World&)>;
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("forgets");
        QTest::newRow("font") << Change([](World& w) {
            QFont font = w.face->font();
            font.setPointSize(font.pointSize() + 4);
            w.face->setFont(font);
        }) << true;
        QTest::newRow("colours") << Change([](World& w) {
            QPalette palette = w.window.palette();
            palette.setColor(QPalette::Window, Qt::red);
            w.window.setPalette(palette);
        }) << true;
        QTest::newRow("widget moved") << Change([](World& w) { w.face->move(1, 1); }) << true;
        QTest::newRow("widget hidden") << Change([](World& w) { w.face->hide(); }) << true;
        QTest::newRow("window resized") << Change([](World& w) { w.window.resize(120, 16); }) << true;
        QTest::newRow("told") << Change([](World& w) { w.repaints->Forget(); }) << true;
        // The window's own place changes nothing it paints.
        QTest::newRow("window moved") << Change([](World& w) { w.window.move(w.window.pos() + QPoint(30, 20)); })
                                      << false;
    }

    void aChangeOfLookForgetsThePictures()
    {
        QFETCH(std::function<void(World&)>, change);
        QFETCH(bool, forgets);
        World world;
        world.Show(Seconds, QStringLiteral("58"));
        change(world);
        QCoreApplication::processEvents();
        world.Show(Seconds, QStringLiteral("58"));
        QCOMPARE(world.platform.picturesKept, forgets ? 2 : 1);
        QCOMPARE(world.forgettings > 0, forgets);
    }

    // The toolkit puts an exposed window up from its own copy, which knows
    // nothing of the pictures: what they covered is painted before. A
    // window the clock owns, as a dialog, is not the clock's to repaint.
    void anExposureRepaintsWhatPicturesCovered()
    {
        World world;
        auto* owned = new Painted(&world.window);
        owned->setWindowFlag(Qt::Window);
        owned->setGeometry(0, 0, 100, 16);
        owned->show();
        QVERIFY(QTest::qWaitForWindowExposed(owned));
        world.Show(Seconds, QStringLiteral("58"));
        QCoreApplication::processEvents();
        world.face->painted = QRegion();
        owned->painted = QRegion();
        QExposeEvent exposure{QRegion(world.window.rect())};
        QCoreApplication::sendEvent(world.window.windowHandle(), &exposure);
        QCoreApplication::processEvents();
        QVERIFY(world.face->painted.contains(Seconds));
        QVERIFY(owned->painted.isEmpty());
    }

    void withoutServerPicturesTheToolkitRepaints()
    {
        World world;
        world.platform.keepsPictures = false;
        world.Show(Seconds, QStringLiteral("58"));
        world.Show(Seconds, QStringLiteral("59"));
        QCoreApplication::processEvents();
        QCOMPARE(world.face->painted, QRegion(Seconds));
        // One painting into the picture the server turned down, one for
        // the repaint; none more for the second text.
        QCOMPARE(world.face->paintings, 2);
        QVERIFY(world.platform.pictureShows.isEmpty());
    }

    // A window made anew or resized may have pictures the server takes.
    void aResizedWindowAsksTheServerAgain()
    {
        World world;
        world.platform.keepsPictures = false;
        world.Show(Seconds, QStringLiteral("58"));
        world.platform.keepsPictures = true;
        world.Show(Seconds, QStringLiteral("59"));
        QCOMPARE(world.platform.picturesKept, 0);
        world.window.resize(120, 16);
        world.Show(Seconds, QStringLiteral("59"));
        QCOMPARE(world.platform.picturesKept, 1);
    }

    void picturesThatCannotHoldAMinuteAreNotKept_data()
    {
        QTest::addColumn<int>("cells");
        QTest::newRow("a second one cell") << 1;
        // Sixty of its cells would fit: a second is one showing of them all.
        QTest::newRow("a second three cells") << 3;
    }

    // A face so large that a minute of its seconds would not fit in what
    // the server is asked to hold is painted by the toolkit alone.
    void picturesThatCannotHoldAMinuteAreNotKept()
    {
        QFETCH(int, cells);
        World world;
        const QRect whole(0, 0, 402, 200);
        world.window.resize(whole.size());
        world.face->resize(whole.size());
        const auto second = [&](int n) {
            std::vector<KeptRepaints::Cell> shown;
            for (int cell = 0; cell < cells; ++cell) {
                const QRect rect(cell * whole.width() / cells, 0, whole.width() / cells, whole.height());
                shown.push_back({rect, KeptRepaints::PictureName(rect, QString::number(n))});
            }
            world.repaints->Show(shown);
        };
        for (int n = 0; n < 60; ++n)
            second(n);
        const int kept = world.platform.picturesKept;
        QVERIFY(kept < 60 * cells);
        const qsizetype shows = world.platform.pictureShows.size();
        world.face->painted = QRegion();
        second(0);
        second(1);
        QCoreApplication::processEvents();
        QCOMPARE(world.platform.picturesKept, kept);
        QCOMPARE(world.platform.pictureShows.size(), shows);
        QCOMPARE(world.face->painted, QRegion(whole));
    }

    // A minute's cells in a face large enough that they outgrow what a
    // small clock's server holds still fit beside the window's own pixels.
    void aLargerWindowKeepsMore()
    {
        World world;
        const QSize large(2400, 1000);
        world.window.resize(large);
        world.face->resize(large);
        constexpr int cells = 18; // 17.3 MB, twice the window's 9.6 MB is more
        const QRect cell(0, 0, 240, 1000);
        for (int round = 0; round < 2; ++round) {
            for (int n = 0; n < cells; ++n)
                world.Show(cell, QString::number(n));
        }
        QCOMPARE(world.platform.picturesKept, cells);
        QCOMPARE(world.platform.pictureShows.size(), 2 * cells);
    }

    void theLeastRecentlyShownIsDroppedFirst()
    {
        World world;
        const auto text = [](int n) { return QString::number(n); };
        constexpr int most = KeptRepaints::MaxKept;
        world.Show(Seconds, text(0));
        world.Show(Seconds, text(1));
        for (int n = 2; n < most; ++n)
            world.Show(Seconds, text(n));
        world.Show(Seconds, text(0));
        world.Show(Seconds, text(most));
        QCOMPARE(world.platform.picturesKept, most + 1);
        world.Show(Seconds, text(0));
        QCOMPARE(world.platform.picturesKept, most + 1);
        world.Show(Seconds, text(1));
        QCOMPARE(world.platform.picturesKept, most + 2);
    }
};

QTEST_MAIN(tst_KeptRepaints)
#include "tst_KeptRepaints.moc"
