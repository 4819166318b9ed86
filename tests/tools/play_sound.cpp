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

constexpr int SettleMs = 100;

double MonotonicSeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Runs the event loop for a while.
void Hold(int ms)
{
    QEventLoop hold;
    QTimer::singleShot(ms, &hold, &QEventLoop::quit);
    hold.exec();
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

    {
        SoundPlayer player;
        for (const QString& file : arguments) {
            const double before = MonotonicSeconds();
            if (file == QLatin1String("beep"))
                player.Beep();
            else
                player.PlaySoundFile(file);
            const double after = MonotonicSeconds();
            std::printf("returned %.6f took %.6f\n", after, after - before);
            std::fflush(stdout);
            Hold(holdMs);
        }
    }
    // The sound server's thread settles before the audio system is torn down.
    Hold(SettleMs);
    return 0;
}
