// Scratchpad messages of the control display unit.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace PEX {

enum MessageCode : int32_t {
    kMessageInvalidEntry = 1,
    kMessageNotInDataBase = 2,
    kMessageKeyFunctionInop = 3,
};

/// Kind 1 goes away with CLR or the next typed character, kind 2 only with CLR; kind 0 is the
/// empty message of an unknown code.
struct Message {
    int32_t kind = 0;
    int32_t code = 0;
    std::string text;
};

/// The message of a code; an unknown code is logged and gives an empty message of kind 0.
std::shared_ptr<Message> CreateMessage(int32_t code);

}  // namespace PEX
