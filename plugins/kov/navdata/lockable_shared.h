// A reader/writer lock the navigation database uses in exclusive mode only.
#pragma once

#include <shared_mutex>

class LockableShared {
public:
    void LockExclusive() { lock.lock(); }
    void UnlockExclusive() { lock.unlock(); }

private:
    std::shared_mutex lock;
};
