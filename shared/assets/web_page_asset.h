// A page or picture of the instructor's web interface as stored in an .htmlx/.svgx file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Assets {

struct WebPageAsset {
    /// The stored path without its last extension, e.g. "data/html/index".
    std::string name;
    /// Bytes the writer puts in to vary the cipher stream; not used by readers.
    std::string filler;
    /// The page as sent to the browser.
    std::vector<uint8_t> body;
};

}  // namespace Assets
