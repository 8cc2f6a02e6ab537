// The scoped navigation database lock: taken once, given back once, whichever way the scope ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "varnel/navigation_database.h"
#include "varnel/navigation_database_lock.h"

namespace {

// Records the lock calls; a second Lock or an Unlock without one is the fault.
class RecordingDatabase : public NavigationDatabase {
public:
    // The lookups are stubs that return nothing. Only Lock and Unlock matter to these tests.
    Airport* FindAirport(const char*) override { return nullptr; }
    Runway* FindRunway(Airport*, const char*) override { return nullptr; }
    Parking* FindParking(Airport*, const char*) override { return nullptr; }
    std::vector<NavObject*>& GetObjects() override { return objects; }
    std::vector<Airway*>& GetAirways() override { return airways; }
    // Records each call in order and fails the test if Lock comes while the lock is already held.
    void Lock() override {
        calls += "L";
        EXPECT_FALSE(locked) << "taken twice";
        locked = true;
    }
    void Unlock() override {
        calls += "U";
        EXPECT_TRUE(locked) << "given back without being held";
        locked = false;
    }
    void AddObject(NavObject*) override {}

    // The calls as letters. It is compared whole, so an extra Unlock would show up as a third
    // letter.
    std::string calls;
    bool locked = false;

private:
    std::vector<NavObject*> objects;
    std::vector<Airway*> airways;
};

TEST(NavigationDatabaseLock, HeldForTheScope) {
    RecordingDatabase database;
    {
        // The constructor takes the lock, and leaving the scope gives it back.
        NavigationDatabaseLock locked(&database);
        EXPECT_TRUE(database.locked);
    }
    EXPECT_EQ(database.calls, "LU");
}

TEST(NavigationDatabaseLock, EarlyUnlockGivesItBackOnce) {
    RecordingDatabase database;
    {
        NavigationDatabaseLock locked(&database);
        // Gives the lock back at once. The second call and the destructor then do nothing, which
        // leaves exactly "LU".
        locked.Unlock();
        EXPECT_FALSE(database.locked);
        locked.Unlock();
    }
    EXPECT_EQ(database.calls, "LU");
}

TEST(NavigationDatabaseLock, NullDatabaseIsNotLocked) {
    // With no database, the constructor, Unlock and the destructor do nothing, and the test passes
    // by reaching its end.
    NavigationDatabaseLock locked(nullptr);
    locked.Unlock();
}

}  // namespace
