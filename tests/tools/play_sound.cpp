// Plays sound files through the program's sound player, for the sound tests
// and the latency benchmark:
//   play_sound [--hold MS] FILE...   plays each file in turn ("beep" sounds
//                                    the beep), keeping the event loop
//                                    running for MS (default 1500) after each
//   play_sound --commands            plays each FILE (or "beep") named on a
//                                    line of its input, as the line arrives,
//                                    until the input ends
// For each, prints "returned <seconds> took <seconds>": the monotonic clock
// when the call came back, and the time spent in it.
#include "platform/SoundPlayer.h"

#include <QApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <unistd.h>

namespace {

double MonotonicSeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void Play(SoundPlayer& player, const QString& file)
{
    const double before = MonotonicSeconds();
    if (file == QLatin1String("beep"))
        player.Beep();
    else
        player.PlaySoundFile(file);
    const double after = MonotonicSeconds();
    std::printf("returned %.6f took %.6f\n", after, after - before);
    std::fflush(stdout);
}

// Runs the event loop for a while.
void Hold(int ms)
{
    QEventLoop hold;
    QTimer::singleShot(ms, &hold, &QEventLoop::quit);
    hold.exec();
}

// Plays the files named on the lines of the standard input until it ends.
void PlayCommands(SoundPlayer& player)
{
    QEventLoop loop;
    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &loop, [&] {
        char bytes[4096];
        const ssize_t count = ::read(STDIN_FILENO, bytes, sizeof bytes);
        if (count <= 0) {
            input.setEnabled(false);
            loop.quit();
            return;
        }
        pending.append(bytes, count);
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            Play(player, QString::fromLocal8Bit(pending.left(end)));
            pending.remove(0, end + 1);
        }
    });
    loop.exec();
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
    if (arguments == QStringList{QStringLiteral("--commands")}) {
        PlayCommands(player);
        return 0;
    }
    for (const QString& file : std::as_const(arguments)) {
        Play(player, file);
        Hold(holdMs);
    }
    return 0;
}
