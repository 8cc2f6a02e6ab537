// Message table of the control display unit scratchpad.
#include "plugins/kov/pages/message.h"

#include "shared/debug/debug.h"

namespace PEX {

// Each call makes a new message object. The code is stored even when it is unknown, so a kind-0
// message still says which code asked for it.
std::shared_ptr<Message> CreateMessage(int32_t code) {
    auto message = std::make_shared<Message>();
    message->code = code;
    switch (code) {
        case kMessageInvalidEntry:
            message->kind = 1;
            message->text = "INVALID ENTRY";
            break;
        case kMessageNotInDataBase:
            message->kind = 1;
            message->text = "NOT IN DATA BASE";
            break;
        case kMessageKeyFunctionInop:
            message->kind = 2;
            message->text = "KEY/FUNCTION INOP";
            break;
        // An unknown code is logged and leaves the text empty. For example, code 4 gives kind 0,
        // code 4 and "".
        default:
            Log(kLogError, "KOV PEX", "Unknown PEX error message");
            message->kind = 0;
            break;
    }
    return message;
}

}  // namespace PEX
