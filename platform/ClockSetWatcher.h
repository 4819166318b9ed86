#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

// Tells the program when the system's wall clock has been set, or has jumped
// at the wake-up from a suspend: the kernel cancels a timer on the wall
// clock that asked to be cancelled then (TFD_TIMER_CANCEL_ON_SET). Nothing
// is opened until something asks to be told; where the kernel has no such
// timer, nothing is ever told.
class ClockSetWatcher {
public:
    ClockSetWatcher();
    ~ClockSetWatcher();
    ClockSetWatcher(const ClockSetWatcher&) = delete;
    ClockSetWatcher& operator=(const ClockSetWatcher&) = delete;

    // `set` runs on the event thread after each setting of the clock.
    void OnClockSet(std::function<void()> set);

private:
    bool Arm();
    void Cancelled();

    std::function<void()> set_;
    int timer_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
};
