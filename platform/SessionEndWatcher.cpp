#include "platform/SessionEndWatcher.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The write end of the pipe that carries signals into the event loop. A
// signal handler may do next to nothing: it writes one byte here, and the
// event loop reads it. Process-wide, as signal dispositions are.
int signalWriteEnd = -1;

void ForwardSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalWriteEnd, &byte, 1);
}

} // namespace

SessionEndWatcher::SessionEndWatcher() = default;

SessionEndWatcher::~SessionEndWatcher() = default;

void SessionEndWatcher::OnSessionEnd(std::function<void()> closing)
{
    closing_ = std::move(closing);
    if (signals_)
        return;

    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
        signalWriteEnd = ends[1];
        signals_ = std::make_unique<QSocketNotifier>(ends[0], QSocketNotifier::Read);
        QObject::connect(signals_.get(), &QSocketNotifier::activated, &receiver_, [this, readEnd = ends[0]] {
            char bytes[16];
            while (::read(readEnd, bytes, sizeof bytes) > 0) {
            }
            closing_();
        });
        struct sigaction action = {};
        action.sa_handler = ForwardSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (const int signal : {SIGTERM, SIGINT, SIGHUP})
            ::sigaction(signal, &action, nullptr);
    }

    // The session manager asks for the data before the session goes; the
    // clock's data is its settings and position.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QObject::connect(app, &QGuiApplication::commitDataRequest, &receiver_, [this](QSessionManager&) { closing_(); });
}
