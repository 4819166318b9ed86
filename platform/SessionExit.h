#pragma once

#include "platform/Platform.h"

#include <QObject>

struct SessionExitCall;

// Shut-down and log-off requests to the desktop session, sent over D-Bus
// without waiting: the answer is not awaited and not reported.
class SessionExit {
public:
    SessionExit() = default;
    SessionExit(const SessionExit&) = delete;
    SessionExit& operator=(const SessionExit&) = delete;

    void Request(ExitRequest request);

private:
    void Send(const SessionExitCall& call);

    // Owns the watchers of the calls whose answers are still needed.
    QObject pending_;
};
