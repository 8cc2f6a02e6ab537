// One pilot side's hardware control display unit: copies KOV's screen image every step, sends the
// device the sentences for what changed, and turns its key sentences into key codes. Main thread
// only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/serial/serial_port.h"
#include "plugins/pex_hw/sentence.h"
#include "varnel/data_pex.h"

class ISystem;

namespace PexHw {

class PEXDevice {
public:
    /// Reads "pexComPort" and opens the line; on success powers the device on and clears it.
    PEXDevice(ISystem* system, int side);
    ~PEXDevice();
    PEXDevice(const PEXDevice&) = delete;
    PEXDevice& operator=(const PEXDevice&) = delete;

    void Step();
    /// Powers the device off, lets the sentence leave (at most 50 ms) and closes the line.
    void Shutdown();

    bool Connected() const { return connected != 0 && port.IsOpen(); }
    int Side() const { return side; }
    const Serial::SerialPort& Port() const { return port; }
    /// Bytes read from the line that wait for the end of their sentence.
    size_t PendingBytes() const { return reader.Pending(); }

private:
    void Send(const std::string& payload);
    void SendScreenChanges();
    void ReceiveKeys();

    ISystem* system;
    int32_t side;
    DataPEX current;
    DataPEX previous;
    Serial::SerialPort port;
    int32_t connected = 0;
    SentenceReader reader;
};

}  // namespace PexHw
