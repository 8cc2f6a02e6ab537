// The three process-wide id counters of the request family.
#include "plugins/zel/data_request.h"

#include <atomic>

namespace Zel {

namespace {

std::atomic<DWORD> clientEventIds{0};
std::atomic<DWORD> requestIds{0};
std::atomic<DWORD> definitionIds{0};

}  // namespace

DWORD NextClientEventId() {
    return clientEventIds++;
}

DWORD NextRequestId() {
    return requestIds++;
}

DWORD NextDefinitionId() {
    return definitionIds++;
}

}  // namespace Zel
