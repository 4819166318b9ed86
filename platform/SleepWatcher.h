#pragma once

#include <functional>
#include <memory>

class LogindManager;

// Tells the program when the machine has woken from a suspend, as logind
// announces it on the system bus (PrepareForSleep). The system bus is reached
// only when something asks to be told; without a bus or without logind,
// nothing is ever told, and the clock finds the suspend by the jump of its
// wall-clock time instead.
class SleepWatcher {
public:
    SleepWatcher();
    ~SleepWatcher();
    SleepWatcher(const SleepWatcher&) = delete;
    SleepWatcher& operator=(const SleepWatcher&) = delete;

    // `resumed` runs on the event thread after each wake-up.
    void OnResume(std::function<void()> resumed);

private:
    std::function<void()> resumed_;
    std::unique_ptr<LogindManager> logind_;
};
