// The live cockpit view on the instructor server: its page, the picture streams and the clicks.
#pragma once

#include <string>
#include <vector>

#include "plugins/tav/window_source.h"

namespace Tav {

/// The page: every window as a live picture that takes clicks.
constexpr const char* kViewPagePath = "/view";
/// multipart/x-mixed-replace stream of JPEG pictures (?window=0).
constexpr const char* kViewStreamPath = "/view/stream";
/// The newest JPEG picture of a window (?window=0), at most a second old.
constexpr const char* kViewFramePath = "/view/frame";
/// POST ?window=0&x=10&y=20&button=1: a click at a picture pixel, from the top left.
constexpr const char* kViewClickPath = "/view/click";
/// Boundary between the pictures of a stream.
constexpr const char* kViewBoundary = "varnel-frame";

/// The page for these windows.
std::string ViewPageHtml(const std::vector<WindowInfo>& windows);

}  // namespace Tav
