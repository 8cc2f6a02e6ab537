// The request family's root: one object per kind of simulator traffic, registered on a fresh
// link by the receiver thread and handed every message it dispatches.
#pragma once

#include <cstdint>

#include "simconnect/simconnect.h"

namespace Zel {

/// Ids keep counting up across sessions, shared by every request of the process.
DWORD NextClientEventId();
DWORD NextRequestId();
DWORD NextDefinitionId();

class DataRequestBase {
public:
    explicit DataRequestBase(HANDLE handle) : handle(handle) {}
    virtual ~DataRequestBase() = default;
    DataRequestBase(const DataRequestBase&) = delete;
    DataRequestBase& operator=(const DataRequestBase&) = delete;

    virtual void Register() = 0;
    virtual void Stop() {}
    /// A dispatched message of size bytes; each request picks out its own kinds and ids.
    virtual void Receive(const SIMCONNECT_RECV* message, DWORD size) {
        (void)message;
        (void)size;
    }
    /// Periodic work, once per receiver round.
    virtual void Update() {}

    void SetActive(bool value) { active = value ? 1 : 0; }

protected:
    HANDLE handle;
    uint8_t active = 1;  // copied from the simulation's running state each round
};

class DataRequest : public DataRequestBase {
public:
    using DataRequestBase::DataRequestBase;
};

class SimEvent : public DataRequestBase {
public:
    using DataRequestBase::DataRequestBase;
};

}  // namespace Zel
