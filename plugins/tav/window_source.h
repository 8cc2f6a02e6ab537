// What the cockpit view asks of the host: its windows, their pictures and clicks into them.
// HostWindowSource answers through the host's window queries; tests put a fake in its place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ISystem;

namespace Tav {

struct WindowInfo {
    std::string name;
    int32_t width = 0;  ///< pixels; 0 before the window has drawn
    int32_t height = 0;
};

class WindowSource {
public:
    virtual ~WindowSource() = default;
    /// The cockpit's windows, in the order of the settings.
    virtual std::vector<WindowInfo> Windows() = 0;
    /// A picture of window newer than after into pixels (RGBA, rows bottom-up), grown as needed;
    /// waits up to waitMs for one. True with its sequence number and size when one came.
    virtual bool Frame(int32_t window, uint64_t after, int32_t waitMs, std::vector<uint8_t>* pixels, uint64_t* sequence,
                       int32_t* width, int32_t* height) = 0;
    /// A click at a window pixel (from the top left); button 1 left, 2 right.
    virtual bool Click(int32_t window, int32_t x, int32_t y, uint32_t button) = 0;
};

class HostWindowSource : public WindowSource {
public:
    explicit HostWindowSource(ISystem* system) : system(system) {}
    std::vector<WindowInfo> Windows() override;
    bool Frame(int32_t window, uint64_t after, int32_t waitMs, std::vector<uint8_t>* pixels, uint64_t* sequence,
               int32_t* width, int32_t* height) override;
    bool Click(int32_t window, int32_t x, int32_t y, uint32_t button) override;

private:
    ISystem* system;
};

}  // namespace Tav
