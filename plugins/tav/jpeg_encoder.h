// JPEG pictures of the cockpit windows through libjpeg-turbo, from the RGBA rows the host reads
// back (bottom-up), without copying or flipping them first.
#pragma once

#include <cstdint>
#include <string>

namespace Tav {

/// Encodes width x height RGBA pixels whose first row is the picture's bottom row (stride
/// width * 4) at quality 1..100 into out. False (logged) when libjpeg reports an error.
bool EncodeJpegBottomUp(const uint8_t* rgba, int width, int height, int quality, std::string* out);

}  // namespace Tav
