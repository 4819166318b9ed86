#include "platform/ClockSetWatcher.h"

#include <QSocketNotifier>

#include <cstdint>
#include <ctime>
#include <sys/timerfd.h>
#include <unistd.h>

namespace {

// The timer is never meant to run out, only to be cancelled; a year on is
// far enough and stays clear of overflow in a faked clock's arithmetic.
constexpr time_t FarAhead = 365L * 24 * 60 * 60;

} // namespace

ClockSetWatcher::ClockSetWatcher() = default;

ClockSetWatcher::~ClockSetWatcher()
{
    notifier_.reset();
    if (timer_ >= 0)
        ::close(timer_);
}

void ClockSetWatcher::OnClockSet(std::function<void()> set)
{
    set_ = std::move(set);
    if (timer_ >= 0)
        return;
    timer_ = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (timer_ < 0)
        return;
    if (!Arm()) {
        ::close(timer_);
        timer_ = -1;
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(timer_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { Cancelled(); });
}

bool ClockSetWatcher::Arm()
{
    itimerspec far{};
    ::clock_gettime(CLOCK_REALTIME, &far.it_value);
    far.it_value.tv_sec += FarAhead;
    return ::timerfd_settime(timer_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &far, nullptr) == 0;
}

void ClockSetWatcher::Cancelled()
{
    // The read fails with ECANCELED and clears the cancellation; a timer
    // that was cancelled must be set again to be cancelled once more.
    std::uint64_t expirations = 0;
    [[maybe_unused]] const ssize_t cleared = ::read(timer_, &expirations, sizeof expirations);
    if (!Arm())
        notifier_->setEnabled(false);
    set_();
}
