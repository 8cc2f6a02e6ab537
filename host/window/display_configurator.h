// On-screen editing of one display's rectangle: F2 switches between moving and scaling, the
// arrows move or scale, and a pulsing red overlay marks the display.
#pragma once

#include <atomic>
#include <memory>

#include "varnel/font.h"

class IInput;

namespace Host {

struct Display;

class DisplayConfigurator {
public:
    enum Mode { kPosition = 0, kScale = 1 };

    /// Move speed in pixels per second and scale rate per second.
    static constexpr float kMovePixelsPerSecond = 20.0f;
    static constexpr float kScalePerSecond = 0.03f;

    explicit DisplayConfigurator(std::shared_ptr<Display> target);

    /// One drawn frame: reads F2 and the arrows, moves or scales the target, pulses the highlight.
    void Update(IInput* input, float dt);
    /// The red overlay over the target and the mode text at the window's bottom left.
    void Draw(const std::shared_ptr<Font>& font) const;

    const std::shared_ptr<Display>& Target() const { return target; }
    float HighlightAlpha() const { return highlightAlpha; }

    /// The one mode every window's configurator shares.
    static Mode CurrentMode();
    static void SetMode(Mode mode);

private:
    std::shared_ptr<Display> target;
    bool rising = true;
    float highlightAlpha = 0.5f;
};

}  // namespace Host
