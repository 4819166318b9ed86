#pragma once

// The per-user lock that keeps a second instance from starting.
class InstanceLock {
public:
    InstanceLock() = default;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when another instance holds the lock; otherwise takes it.
    bool AnotherInstanceRuns();
};
