// Panel widgets: invisible controls laid over a panel's picture and polled once per drawn frame on
// the panel's render thread. Each poll un-projects the mouse through the matrices cached at the
// first poll, draws a magenta highlight while the mouse is over the control and returns an event
// code. A click is taken from the host only once a control is hit, so a control that was not hit
// never eats a click meant for another.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class IInput;

namespace UI {

class Object;
struct HoldRepeat;

/// Seconds on a monotonic clock.
using Clock = std::function<double()>;

/// The widgets of one panel in creation order, the clock they time holds with, and the viewport
/// their cached projections belong to.
class Container {
public:
    /// Times with the program clock unless given another.
    explicit Container(Clock clock = Clock());
    ~Container();
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    const std::vector<Object*>& widgets() const { return list; }
    double now() const;

    /// Call with the panel's viewport before polling. A changed aspect ratio logs
    /// "ResizeUIContainer"; any change drops every widget's cached projection, so the next poll
    /// hit-tests through the viewport then current.
    void trackViewport(int x, int y, int width, int height);
    void dropProjections();

private:
    friend class Object;
    std::vector<Object*> list;
    Clock clock;
    int viewport[4] = {0, 0, 0, 0};
    float aspect = 0.0f;
};

/// The matrices and viewport of the panel's unit space at the first poll.
struct ProjectionState {
    double modelview[16];
    double projection[16];
    int32_t viewport[4];
};

/// Mouse-button key index of IInput.
constexpr uint32_t kMouseButton = 1;

class Object {
public:
    /// Appends itself to the container's list (container may be null).
    Object(Container* container, IInput* input);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Polls the mouse and returns the event code of the widget kind.
    virtual int update() = 0;

    void dropProjection() { projection.reset(); }
    bool hasProjection() const { return projection != nullptr; }

protected:
    friend class Container;
    /// The mouse in unit coordinates of the panel; false without input or projection.
    bool mouseInUnits(float* x, float* y);
    double now() const;
    bool clicked();  // takes the click from the host: call only after a hit
    bool held();
    /// Polls an up/down rectangle with hold repeat: 2 over its upper half, 3 over its lower half,
    /// 1 otherwise; highlights the half under the mouse.
    int pollUpDown(HoldRepeat& repeat, float x, float y, float width, float height, float px, float py);

    IInput* input;
    std::unique_ptr<ProjectionState> projection;
    Container* container;
};

}  // namespace UI
