// The serial line of a hardware panel: a termios device at 38400 baud, 8 data bits, no parity,
// one stop bit, raw. Reads never wait; writes go through a bounded queue that the owner's step
// drains without waiting, so a device that stops reading cannot hold up the simulation loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace Serial {

/// Bytes one Read hands out at most.
constexpr int kReadChunk = 500;
/// Bytes the write queue holds before it drops the oldest whole messages; about one second of
/// line time at 38400 baud.
constexpr size_t kWriteQueueBytes = 4096;

class SerialPort {
public:
    SerialPort() = default;
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    /// Opens the device exclusively and sets the line up. True when open (also when it already
    /// was). On failure nothing stays open and LastError() tells the reason (an errno value).
    bool Open(const std::string& devicePath);
    bool IsOpen() const { return fd >= 0; }
    /// True once the device went away under an open port (hang-up, I/O error); the port is
    /// then closed for good.
    bool Lost() const { return lost; }
    int LastError() const { return lastError; }

    /// Queues count bytes as one message and sends what the device takes now, without waiting.
    /// Result count when the port is open and count >= 1, else 0. When the queue is full the
    /// oldest messages not yet begun are dropped, whole.
    int Write(const void* bytes, int count);
    /// Places what has arrived, at most min(capacity, kReadChunk) bytes, into buffer; never
    /// waits. Result the number of bytes placed, 0 when nothing was waiting or the port is closed.
    int Read(uint8_t* buffer, int capacity);
    /// Sends queued bytes the device takes now and notices a hang-up. Costs one poll and at most
    /// a few non-blocking writes; call it once per step.
    void Service();
    /// Waits up to limitMs for the queue and the driver's output to drain (at unload only).
    void Flush(int limitMs);
    /// Closes the port; queued bytes not yet sent are discarded.
    void Close();

    /// Bytes the driver holds from the device, not read yet (0 when closed).
    int InputQueued() const;
    /// Bytes waiting in the queue.
    size_t QueuedBytes() const { return queuedBytes; }
    /// Messages dropped because the queue was full, since Open.
    uint64_t DroppedMessages() const { return dropped; }

private:
    void Pump();
    void MarkLost();
    bool HungUp();

    int fd = -1;
    bool lost = false;
    int lastError = 0;
    std::deque<std::string> queue;  // whole messages; the front may be partly sent
    size_t frontSent = 0;           // bytes of the front message already written
    size_t queuedBytes = 0;         // unsent bytes in queue
    uint64_t dropped = 0;
};

/// Device path of a port setting: a number n (n >= 1) is /dev/ttyS<n-1>; 0 or less is no port.
std::string DevicePathForPortNumber(double number);

}  // namespace Serial
