#pragma once

#include "platform/Platform.h"

// Shut-down and log-off requests to the desktop session.
class SessionExit {
public:
    SessionExit() = default;
    SessionExit(const SessionExit&) = delete;
    SessionExit& operator=(const SessionExit&) = delete;

    void Request(ExitRequest request);
};
