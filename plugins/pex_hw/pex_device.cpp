/*
 * Drives one side's hardware unit over a serial line. The constructor opens the port named in
 * settings, then powers the device on and clears it. Step asks the system for the side's screen
 * image in current; when an image comes back, SendScreenChanges sends only fields that differ from
 * previous and then copies current over it. Step then services the port and turns the key
 * sentences read from it into key writes. Send does nothing while the port is not connected, so
 * comparing still goes on but no bytes leave.
 */
#include "plugins/pex_hw/pex_device.h"

#include <cstdio>
#include <cstring>

#include "platform/serial/port_setting.h"
#include "plugins/pex_hw/key_names.h"
#include "shared/debug/debug.h"
#include "varnel/config.h"
#include "varnel/data_ids.h"
#include "varnel/data_pex_screen_request.h"
#include "varnel/i_system.h"

namespace PexHw {

namespace {

// Centred records sit at index 12 upward in the lines array, so row r uses 12 + r - 1.
constexpr int kCentreFirst = 12;  // centred records of rows 1-6
constexpr int kShutdownWaitMs = 50;
const std::string kDashes24(24, '-');

std::string OrBlank(const std::string& text) {
    return text.empty() ? std::string(" ") : text;
}

// Centred lines are padded by the device's own layout: empty is a full row of blanks, and a
// full-width dash line is sent twice as long.
std::string CentreField(const std::string& text) {
    if (text.empty()) return std::string(53, ' ');
    if (text == kDashes24) return kDashes24 + kDashes24;
    return text;
}

}  // namespace

PEXDevice::PEXDevice(ISystem* system, int side) : system(system), side(side) {
    std::shared_ptr<Config::Class> settings = system ? system->GetSettings() : nullptr;
    std::string device = Serial::PortDeviceFromSettings(settings.get(), "pexComPort");
    if (device.empty()) return;
    // With no port in settings, connected stays 0, and every later Send and port call in Step is
    // skipped.
    connected = port.Open(device) ? 1 : 0;
    if (!connected) {
        // Both sides name the same port; only the first gets it, so only the first complains.
        if (side == 0)
            Log(kLogWarning, "PEX_HW", "Unable to open serial port '%s' for the control display unit: %s", device.c_str(),
            std::strerror(port.LastError()));
        return;
    }
    // Power-on goes first and the clear follows, so the device is on when it receives the clear.
    Send("PPEXSID,POWER,1");
    // Numbers that no screen has, so the first step sends the page counter.
    previous.pageNumber = 0;
    current.pageCount = 0;
    Send("PPEXCLS");
}

PEXDevice::~PEXDevice() {
    port.Close();
}

void PEXDevice::Send(const std::string& payload) {
    // This guard lets SendScreenChanges run the same way whether or not a device is attached.
    if (!connected) return;
    std::string framed = FrameSentence(payload);
    port.Write(framed.data(), static_cast<int>(framed.size()));
}

void PEXDevice::Step() {
    DataPEXScreenRequest request;
    request.screen = &current;
    // Side 0 asks the captain's query and side 1 the first officer's. A nonzero result means
    // current now holds a fresh image; otherwise nothing is compared and previous is kept.
    int32_t query = side == 0 ? kDataPEXScreenCaptain : kDataPEXScreenFirstOfficer;
    // The screen query takes the request record in place of the block pointer.
    if (system && system->GetData(query, reinterpret_cast<void**>(&request)) && request.result != 0)
        SendScreenChanges();
    if (connected) {
        // The port is serviced before reading, so bytes that arrived since the last step can be
        // read this step.
        port.Service();
        ReceiveKeys();
        // Once the line is lost, connected stays 0; the code shown never reopens the port.
        if (port.Lost()) connected = 0;
    }
}

void PEXDevice::SendScreenChanges() {
    // An empty field is sent as one blank, so the sentence still carries a value for the device to
    // show.
    if (current.titleLine.text != previous.titleLine.text) Send("PPEXTIT,F3,B,0," + OrBlank(current.titleLine.text));
    if (current.pageNumber != previous.pageNumber || current.pageCount != previous.pageCount) {
        char page[32];
        std::snprintf(page, sizeof(page), "%d/%d", current.pageNumber, current.pageCount);
        Send(std::string("PPEXPGE,F1,S,0,") + page);
    }
    for (int row = 1; row <= kDataPEXRows; ++row) {
        const std::string rowText = std::to_string(row);
        for (int column = 0; column < 2; ++column) {
            // The left column's records come first, then the right column's. For row 2 on the
            // right, index is kDataPEXRows + 1 and head is "PPEXR2", which gives
            // "PPEXR2S,F2,S,,<label>" for the label.
            const int index = column * kDataPEXRows + row - 1;
            const DataPEXLine& now = current.lines[index];
            const DataPEXLine& before = previous.lines[index];
            const std::string head = std::string("PPEX") + (column == 0 ? "L" : "R") + rowText;
            if (now.label != before.label) Send(head + "S,F2,S,," + OrBlank(now.label));
            if (now.text != before.text) Send(head + "T,F3,S,," + OrBlank(now.text));
        }
    }
    for (int row = 1; row <= kDataPEXRows; ++row) {
        const DataPEXLine& left = current.lines[row - 1];
        const DataPEXLine& now = current.lines[kCentreFirst + row - 1];
        const DataPEXLine& before = previous.lines[kCentreFirst + row - 1];
        const std::string head = "PPEXPUTS,3,L" + std::to_string(row) + "S,F2,S,,";
        // A centred record goes out through the left field of its row, and only while the left
        // record's label (or text) there is empty. The label and the text share the same "L<row>S"
        // head.
        if (now.label != before.label && left.label.empty()) Send(head + CentreField(now.label));
        if (now.text != before.text && left.text.empty()) Send(head + CentreField(now.text));
    }
    if (current.scratchpad != previous.scratchpad) Send("PPEXSPD,F2,S,," + OrBlank(current.scratchpad));
    if (current.messageLight != previous.messageLight) Send(current.messageLight ? "PPEXSID,MSG,1" : "PPEXSID,MSG,0");
    if (current.execLight != previous.execLight) Send(current.execLight ? "PPEXSID,EXEC,1" : "PPEXSID,EXEC,0");
    // Updated only after every sentence is sent, so the next step compares against what was last
    // shown.
    previous = current;
}

void PEXDevice::ReceiveKeys() {
    uint8_t buffer[Serial::kReadChunk];
    // One read of at most one chunk per step; the reader keeps a trailing partial sentence for the
    // next step.
    int count = port.Read(buffer, sizeof(buffer));
    if (count <= 0) return;
    reader.Feed(buffer, count);
    std::string payload;
    std::string name;
    const int32_t keyId = side == 0 ? kDataPEXKeyCaptain : kDataPEXKeyFirstOfficer;
    while (reader.Next(&payload)) {
        if (!KeyNameOfPayload(payload, &name)) continue;
        int32_t code = KeyCodeForName(name);
        // KeyCodeForName returns -1 for names that send nothing, and the code >= 0 test drops
        // them.
        if (code >= 0 && system) system->SetData(keyId, &code);
    }
}

void PEXDevice::Shutdown() {
    // The port is closed even when it was never connected, which covers a port that opened and was
    // later lost.
    if (!connected) {
        port.Close();
        return;
    }
    Send("PPEXSID,POWER,0");
    // Gives the power-off sentence up to kShutdownWaitMs to leave before the port closes.
    port.Flush(kShutdownWaitMs);
    port.Close();
    connected = 0;
}

}  // namespace PexHw
