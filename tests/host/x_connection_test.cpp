// The X connection outside drawing: a request the server refuses is logged and the program goes
// on, so a server going away always ends in the lost-connection Shutdown.
#include "host/window/x_connection.h"

#include <gtest/gtest.h>

#include <atomic>

#include "tests/support/log_capture.h"
#include "tests/support/xvfb_server.h"

// Xlib last: its macros clash with names in the headers above.
#include <X11/Xlib.h>

// A server going away frees the window before it drops the connection, so the last swap fails as
// a request; that must not end the process before the loss is seen.
TEST(XConnection, AFailedRequestIsLoggedAndTheConnectionGoesOn) {
    TestSupport::XvfbServer server(64, 64);
    ASSERT_TRUE(server.Running());
    TestSupport::LogCapture capture;
    ::Display* display = XOpenDisplay(server.Name().c_str());
    ASSERT_NE(display, nullptr);
    std::atomic<bool> lost{false};
    XConnection::WatchForLoss(display, &lost);
    XDestroyWindow(display, static_cast<::Window>(0x3fffff0));  // no such window
    XSync(display, False);
    EXPECT_TRUE(capture.Contains("X request 4.0 failed: BadWindow", true));
    EXPECT_FALSE(lost);
    EXPECT_NE(XInternAtom(display, "WM_DELETE_WINDOW", False), static_cast<Atom>(None));
    XCloseDisplay(display);
}
