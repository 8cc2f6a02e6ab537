// Queries 100 to 102, answered by the host itself and never routed to a plug-in: the cockpit
// windows as pictures for a viewer on another machine, and clicks sent back into them. The
// caller owns every record and buffer; the host fills them and keeps no pointer to them.
#pragma once

#include <cstdint>

/// Windows a list reports; later ones are left out.
constexpr int32_t kWindowViewMax = 8;
constexpr int32_t kWindowViewNameBytes = 64;

struct DataWindowViewEntry {
    /// The window's name in the settings, terminated, cut to fit.
    char name[kWindowViewNameBytes];
    /// Client area, pixels; 0 before the window has drawn.
    int32_t width;
    int32_t height;
};

/// Query 100: the windows in the order of the settings.
struct DataWindowList {
    int32_t count = 0;
    DataWindowViewEntry windows[kWindowViewMax] = {};
};

/// Query 101: a picture of a window newer than the one the caller holds. Asking is what makes
/// the window read its frames back; while nobody asks it reads nothing. Pixels are RGBA bytes,
/// rows bottom-up (OpenGL's order), width * 4 bytes a row.
struct DataWindowFrame {
    int32_t window = 0;         ///< in: index in the list
    uint64_t after = 0;         ///< in: sequence number already held, 0 for none
    int32_t waitMs = 0;         ///< in: how long the call may wait for the render thread
    uint8_t* pixels = nullptr;  ///< in: the caller's buffer
    uint64_t capacity = 0;      ///< in: its size, bytes
    uint64_t sequence = 0;      ///< out: of the picture copied
    int32_t width = 0;          ///< out: pixels; set also when the buffer was too small
    int32_t height = 0;
    uint8_t result = 0;  ///< out: 1 when a newer picture was copied
};

/// Query 102: a mouse click at a window pixel, taken by the window's panels as a click made there.
struct DataWindowClick {
    int32_t window = 0;
    int32_t x = 0;        ///< pixels from the left edge of the client area
    int32_t y = 0;        ///< pixels from its top edge, as a picture is addressed
    uint32_t button = 1;  ///< IInput key index: 1 left, 2 right
    uint8_t result = 0;   ///< out: 1 when the click was queued
};
