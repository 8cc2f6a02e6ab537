// Test entry: every test process gets a home folder of its own, so nothing reaches the real
// user folder and parallel test processes never share one.
#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    TestSupport::TempHome home;
    return RUN_ALL_TESTS();
}
