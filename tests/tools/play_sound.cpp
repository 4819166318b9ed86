// Plays sound files through the program's sound player, for the sound tests
// and the latency benchmark:
//   play_sound FILE...   plays each file in turn ("beep" sounds the beep)
// For each, prints "returned <seconds>" (the monotonic clock when the call
// came back), then keeps the event loop running for --hold milliseconds
// (default 1500) so that the sound can play out.
#include "platform/SoundPlayer.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <cstdio>

namespace {

double MonotonicSeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    int holdMs = 1500;
    if (arguments.size() >= 2 && arguments.first() == QLatin1String("--hold")) {
        holdMs = arguments.at(1).toInt();
        arguments = arguments.mid(2);
    }

    SoundPlayer player;
    for (const QString& file : arguments) {
        const double before = MonotonicSeconds();
        if (file == QLatin1String("beep"))
            player.Beep();
        else
            player.Play(file);
        const double after = MonotonicSeconds();
        std::printf("returned %.6f took %.6f\n", after, after - before);
        std::fflush(stdout);
        QEventLoop hold;
        QTimer::singleShot(holdMs, &hold, &QEventLoop::quit);
        hold.exec();
    }
    return 0;
}
