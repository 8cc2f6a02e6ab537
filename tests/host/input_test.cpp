// Key state as plug-ins and hot keys see it, and mouse positions that belong to each thread.
#include <gtest/gtest.h>

#include <thread>

#include "host/system/input.h"

TEST(Input, PressesAreLatchedUntilAskedAndHeldKeysCountOnce) {
    Input input;
    input.SetKey(kKeyF1, true);
    // The press and the release both arrive before anything asks.
    input.SetKey(kKeyF1, false);  // a tap between two simulation frames
    EXPECT_FALSE(input.IsKeyDown(kKeyF1));
    EXPECT_TRUE(input.WasKeyPressed(kKeyF1)) << "a short tap is not lost";
    // WasKeyPressed clears the latch it reports.
    EXPECT_FALSE(input.WasKeyPressed(kKeyF1)) << "asking consumes the press";

    input.SetKey(kKeyUp, true);
    EXPECT_TRUE(input.IsKeyDown(kKeyUp));
    EXPECT_TRUE(input.WasKeyPressed(kKeyUp));
    EXPECT_TRUE(input.IsKeyDown(kKeyUp)) << "still held after the press was taken";
    EXPECT_FALSE(input.WasKeyPressed(kKeyUp)) << "once per press, even while held";

    // LatchPress records a press without marking the key as held.
    input.LatchPress(kKeyPrintScreen);
    EXPECT_FALSE(input.IsKeyDown(kKeyPrintScreen));
    EXPECT_TRUE(input.WasKeyPressed(kKeyPrintScreen));

    // Codes the Input does not track, such as 10, 255 and the largest uint32, are taken without
    // effect.
    for (uint32_t key : {10u, 255u, 0xffffffffu}) {
        input.SetKey(key, true);
        EXPECT_FALSE(input.IsKeyDown(key)) << key;
        EXPECT_FALSE(input.WasKeyPressed(key)) << key;
    }
}

TEST(Input, MousePositionIsTheCallingThreadsOwn) {
    Input input;
    int32_t x = -1, y = -1;
    // The position is kept for each thread: the window thread reads back what it set.
    std::thread window([&] {
        input.SetMousePosition(30, 80);
        int32_t wx = 0, wy = 0;
        input.GetMousePosition(&wx, &wy);
        EXPECT_EQ(wx, 30);
        EXPECT_EQ(wy, 80);
    });
    window.join();
    input.GetMousePosition(&x, &y);
    // The main thread never set a position.
    EXPECT_EQ(x, 0) << "a thread that owns no window reads (0, 0)";
    EXPECT_EQ(y, 0);
}

TEST(Input, MouseButtonsBelongToTheWindowTheyWerePressedIn) {
    Input input;
    std::thread first([&] {
        // A mouse button's state belongs to the thread that pressed it.
        input.SetKey(kKeyMouseLeft, true);
        EXPECT_TRUE(input.IsKeyDown(kKeyMouseLeft));
        std::thread second([&] {
            EXPECT_FALSE(input.IsKeyDown(kKeyMouseLeft)) << "another window's press";
            EXPECT_FALSE(input.WasKeyPressed(kKeyMouseLeft));
        });
        second.join();
        // The nested thread's queries did not consume this thread's press.
        EXPECT_TRUE(input.WasKeyPressed(kKeyMouseLeft)) << "still there for its own window";
        input.SetKey(kKeyMouseLeft, false);
    });
    first.join();
    EXPECT_FALSE(input.IsKeyDown(kKeyMouseLeft)) << "the main thread owns no window";
    EXPECT_FALSE(input.WasKeyPressed(kKeyMouseLeft));

    // A keyboard key stays one flag for every thread.
    std::thread keyboard([&] { input.SetKey(kKeyF2, true); });
    keyboard.join();
    // A key set on another thread is still seen as down here.
    EXPECT_TRUE(input.IsKeyDown(kKeyF2));
}

TEST(Input, AClickNobodyTookIsDroppedAtTheEndOfTheFrame) {
    Input input;
    std::thread window([&] {
        input.SetKey(kKeyMouseRight, true);
        input.SetKey(kKeyMouseRight, false);
        // EndFrame drops an untaken mouse click. A held button stays down, and a keyboard press
        // stays latched.
        input.EndFrame();
        EXPECT_FALSE(input.WasKeyPressed(kKeyMouseRight)) << "stale click";
        input.SetKey(kKeyMouseLeft, true);
        input.EndFrame();
        EXPECT_TRUE(input.IsKeyDown(kKeyMouseLeft)) << "holding outlasts the frame";
        EXPECT_FALSE(input.WasKeyPressed(kKeyMouseLeft));
        input.SetKey(kKeyF1, true);
        input.EndFrame();
        EXPECT_TRUE(input.WasKeyPressed(kKeyF1)) << "keys are the hot keys' until asked";
    });
    window.join();
}
