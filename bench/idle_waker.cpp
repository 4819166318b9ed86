// The floor of a ticking program: wakes every N ms on a precise deadline,
// reads the wall clock once and sleeps again. Nothing else.
//   idle_waker 100      (or 1000)

#include <cstdio>
#include <cstdlib>
#include <ctime>

int main(int argc, char* argv[])
{
    const long intervalMs = argc > 1 ? std::atol(argv[1]) : 100;
    if (intervalMs <= 0) {
        std::fprintf(stderr, "usage: idle_waker INTERVAL_MS\n");
        return 2;
    }
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    [[maybe_unused]] volatile time_t seen = 0;
    for (;;) {
        next.tv_nsec += intervalMs * 1000000L;
        next.tv_sec += next.tv_nsec / 1000000000L;
        next.tv_nsec %= 1000000000L;
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        seen = now.tv_sec;
    }
}
