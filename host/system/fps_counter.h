// Counts frames and turns them into a rate about once a second.
#pragma once

struct FpsCounter {
    double lastTime = 0.0;
    int frames = 0;
    float fps = 0.0f;

    /// One frame at time now (seconds). The tick that closes a second is not counted.
    void Tick(double now) {
        if (now - lastTime < 1.0) {
            ++frames;
        } else {
            fps = static_cast<float>(frames / (now - lastTime));
            frames = 0;
            lastTime = now;
        }
    }
};
