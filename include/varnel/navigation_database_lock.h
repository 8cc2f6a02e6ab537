// Holds the navigation database's exclusive lock for a scope, so that no return path leaves it
// taken. Header-only: every library that sees the database can use it.
#pragma once

#include "varnel/navigation_database.h"

class NavigationDatabaseLock {
public:
    /// Takes the lock of database; a null database is not locked. The lock is not recursive:
    /// a thread that already holds it must not take it again.
    explicit NavigationDatabaseLock(NavigationDatabase* database) : held(database) {
        if (held) held->Lock();
    }
    NavigationDatabaseLock(const NavigationDatabaseLock&) = delete;
    NavigationDatabaseLock& operator=(const NavigationDatabaseLock&) = delete;
    ~NavigationDatabaseLock() { Unlock(); }

    /// Gives the lock back before the scope ends; later calls do nothing.
    void Unlock() {
        if (held) held->Unlock();
        held = nullptr;
    }

private:
    NavigationDatabase* held;
};
