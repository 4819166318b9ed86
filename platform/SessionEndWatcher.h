#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

// Tells the program, on the event thread, when the desktop session ends or
// the process is asked to stop (SIGTERM, SIGINT, SIGHUP), so that it closes
// as its End command does instead of dying with unsaved settings.
class SessionEndWatcher {
public:
    SessionEndWatcher();
    ~SessionEndWatcher();
    SessionEndWatcher(const SessionEndWatcher&) = delete;
    SessionEndWatcher& operator=(const SessionEndWatcher&) = delete;

    // `closing` runs for each such request; it must bear being run twice.
    void OnSessionEnd(std::function<void()> closing);

private:
    std::function<void()> closing_;
    std::unique_ptr<QSocketNotifier> signals_;
    QObject receiver_; // holds the connection to the session manager
};
