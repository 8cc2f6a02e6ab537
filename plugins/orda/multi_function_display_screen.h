// What every screen a display unit can show has in common: its bounds in unit coordinates, the
// pixel rectangle it was last laid out in, and the three calls the display units make on it.
#pragma once

#include <cstdint>

class ISystem;

class MultiFunctionDisplayScreen {
public:
    explicit MultiFunctionDisplayScreen(ISystem* system) : system_(system) {}
    virtual ~MultiFunctionDisplayScreen() = default;
    MultiFunctionDisplayScreen(const MultiFunctionDisplayScreen&) = delete;
    MultiFunctionDisplayScreen& operator=(const MultiFunctionDisplayScreen&) = delete;

    /// Unit coordinates: x from left to right, y from top (0) to bottom (1).
    virtual void SetBounds(float left, float right, float top, float bottom) {
        left_ = left;
        right_ = right;
        top_ = top;
        bottom_ = bottom;
    }
    /// Draws in the current unit coordinate space; render thread.
    virtual void Draw() = 0;
    /// Fetches the blocks the screen needs and advances its animation; simulation thread.
    virtual void Simulate(float dt) = 0;

    float Left() const { return left_; }
    float Right() const { return right_; }
    float Top() const { return top_; }
    float Bottom() const { return bottom_; }

    void SetPixelRect(int32_t x, int32_t y, int32_t width, int32_t height) {
        pixelX_ = x;
        pixelY_ = y;
        pixelWidth_ = width;
        pixelHeight_ = height;
    }
    int32_t PixelX() const { return pixelX_; }
    int32_t PixelY() const { return pixelY_; }
    int32_t PixelWidth() const { return pixelWidth_; }
    int32_t PixelHeight() const { return pixelHeight_; }

protected:
    ISystem* System() const { return system_; }

private:
    ISystem* system_;
    float left_ = 0.0f;
    float right_ = 1.0f;
    float top_ = 0.0f;
    float bottom_ = 1.0f;
    int32_t pixelX_ = 0;
    int32_t pixelY_ = 0;
    int32_t pixelWidth_ = 0;
    int32_t pixelHeight_ = 0;
};
