// The frozen surfaces: capture, hold and release.
#include "plugins/zel/failure_kinds.h"

namespace Zel {

namespace {

constexpr int32_t kStatusFailed = 2;

}  // namespace

// Captures the record's value once, so that Hold writes back the position at the moment of
// failure, and marks the attached block-51 surfaces as failed.
void FrozenSurfaceFailure::Activate() {
    captured = context.record.Get(row);
    for (ControlSurface* status : statuses) {
        if (status != nullptr) status->status = kStatusFailed;
    }
}

void FrozenSurfaceFailure::Hold(float dt) {
    (void)dt;
    context.writer.WriteSurface(surface, captured);
}

// Only the statuses are reset; the surface is released because Hold is no longer run.
void FrozenSurfaceFailure::Deactivate() {
    for (ControlSurface* status : statuses) {
        if (status != nullptr) status->status = 0;
    }
}

}  // namespace Zel
