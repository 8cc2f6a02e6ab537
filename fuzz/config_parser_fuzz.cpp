// Feeds arbitrary bytes to the configuration tokenizer and parser, then writes what parsed.
#include <cstddef>
#include <cstdint>

#include "host/config/config_data.h"
#include "shared/debug/debug.h"

namespace {

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Config::Data config("fuzz.cfg");
    config.Parse(data, size);
    Config::Data::ClassToText(*config.root, 0);
    Config::ClearRegistry();
    return 0;
}
