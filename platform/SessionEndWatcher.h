#pragma once

#include <functional>

// Tells the program when the session ends or it is asked to stop.
class SessionEndWatcher {
public:
    SessionEndWatcher() = default;
    SessionEndWatcher(const SessionEndWatcher&) = delete;
    SessionEndWatcher& operator=(const SessionEndWatcher&) = delete;

    void Watch(std::function<void()> closing);
};
