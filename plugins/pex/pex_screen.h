// One on-screen control display unit: the bezel picture with its 69 keys, the EXEC and MSG lamps
// and the six-row screen KOV composes. The simulation step copies the side's screen image; the
// draw, on a render thread, polls the keys (each press goes to KOV at once) and draws.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <vector>

#include "plugins/pex/clear_key.h"
#include "plugins/pex/keypad_layout.h"
#include "shared/ui/button.h"
#include "shared/ui/ui_object.h"
#include "varnel/data_pex.h"
#include "varnel/font.h"

class ISystem;
struct DisplayInfo;

namespace Pex {

class PEXScreen {
public:
    /// side 0 captain (query 10, key write 12), 1 first officer (11, 13).
    PEXScreen(ISystem* system, int side, UI::Clock clock = UI::Clock());

    /// Copies the side's screen image from KOV.
    void Step();
    /// Bezel, keys, lamps and screen in the display's rectangle. Needs a current OpenGL context.
    void Draw(const DisplayInfo& info);

    /// The image last copied (for tests).
    DataPEX Screen() const;

    static constexpr float kSmallSize = 0.035f;
    static constexpr float kLargeSize = 0.045f;
    static constexpr float kRowPitch = 0.14f;
    static constexpr float kMargin = 0.02f;
    static constexpr int kColumns = 24;

private:
    // A '@' in a string, drawn as an empty box after the text.
    struct Box {
        float x, baseline, size;
        int32_t textColour, backColour;
    };

    void PollKeys();
    void SendKey(int32_t code);
    void DrawLamps(const DataPEX& image);
    void DrawScreen(int x, int y, int width, int height);
    void WriteRecord(const DataPEXLine& record, float x, unsigned align, float labelY, float textY);
    /// Draws at most 24 characters with per-character sizes and colours, aligned on x (0, centre
    /// or right); boxes for '@' are kept for DrawBoxes.
    void WriteText(const char* text, size_t length, float x, float y, unsigned align, const uint8_t* smallFont,
                   const int32_t* textColour, const int32_t* backColour, bool large);
    void DrawBoxes();

    // The screen's pixels as last drawn, put back while nothing they show has changed: its text
    // costs a software rasteriser more than the rest of the unit.
    struct KeptScreen {
        const void* context = nullptr;
        int x = 0, y = 0, width = 0, height = 0;
        uint64_t version = 0;
        unsigned texture = 0;
        bool valid = false;
    };
    bool ShowKeptScreen(int x, int y, int width, int height);
    void KeepScreen(int x, int y, int width, int height);

    ISystem* system;
    int side;
    std::shared_ptr<Font> screenFont;
    std::shared_ptr<Font> lampFont;
    std::mutex drawing;  // the same unit shown in two windows is drawn one at a time
    mutable std::shared_mutex screenLock;
    DataPEX screen;
    uint64_t screenVersion = 1;  // counts the changes of `screen`
    DataPEX incoming;            // main thread only: the copy being compared
    KeptScreen kept;
    float aspect = 0.0f;
    int32_t texture = -1;
    bool textureAsked = false;
    UI::Container container;
    std::vector<std::unique_ptr<UI::Button>> keys;  // Keypad() order; CLR is a ClearKey
    // Per-column arrays handed to glPrintExt.
    float advances[kColumns];
    float sizes[kColumns];
    unsigned textColours[kColumns];
    unsigned backColours[kColumns];
    char characters[kColumns + 1];
    std::vector<Box> boxes;
};

}  // namespace Pex
