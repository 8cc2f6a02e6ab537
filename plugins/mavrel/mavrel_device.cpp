/*
 * Drives the hardware mode control panel over its serial line from the simulation step. The
 * constructor opens the port named by the "mcpComPort" setting and sends a start code; Step waits
 * kStartUpSeconds in Starting, then sends two codes and moves to Running. From then on each step
 * reads a few chunks into the MessageReader, turns every whole message into a command through Act,
 * and pushes lamp and window changes. lastSent holds what the panel was last told, so only
 * differences go out. Once the port is lost, or if it never opened, Step does nothing.
 */
#include "plugins/mavrel/mavrel_device.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/serial/port_setting.h"
#include "plugins/mavrel/panel_codes.h"
#include "plugins/mavrel/panel_value.h"
#include "shared/debug/debug.h"
#include "varnel/config.h"
#include "varnel/data_airspeed.h"
#include "varnel/data_altitude.h"
#include "varnel/data_ids.h"
#include "varnel/data_mcp_command.h"
#include "varnel/data_yad_command.h"
#include "varnel/i_system.h"
#include "varnel/mcp_command.h"

namespace Mavrel {

namespace {

// Reads per step: a burst of knob turns fits, a flooding line cannot keep the step busy.
constexpr int kReadsPerStep = 4;
// Upper bound in milliseconds on the flush in Shutdown, so unloading cannot hang on a stalled
// line.
constexpr int kShutdownWaitMs = 100;
// Speed knob values above this are clamped and the speed window is rewritten with the limit.
constexpr float kHighestSelectableSpeedKt = 340.0f;
// Lamp 130 is lit only while altitudeHold is set and the indicated altitude is at least this many
// feet from the selected one; lamp 131 uses the next band with verticalSpeedMode.
constexpr float kAltitudeHoldBandFt = 90.0f;
constexpr float kVerticalSpeedBandFt = 200.0f;

// Baseline for lastSent before any record arrives, so the first valid record's lamp fields are
// compared against these. For example, a first record with spare2 0 differs from the 1 here and
// sends lamp 137 unlit.
DataMcp StartValues() {
    DataMcp record;
    record.valid = 0;
    record.speed = 200.0f;
    record.altitude = 10000.0f;
    record.bankLimit = 30;
    record.flightDirectorLeft = 1;
    record.spare2 = 1;
    return record;
}

template <typename T>
const T* Fetch(ISystem* system, int32_t id) {
    void* out = nullptr;
    if (!system || !system->GetData(id, &out) || !out) return nullptr;
    const T* block = static_cast<const T*>(out);
    return block->valid ? block : nullptr;
}

}  // namespace

// lastSent is set before the port is tried. When the setting is empty or the open fails, state
// stays NoPort; the failure is logged with the error text.
MavrelDevice::MavrelDevice(ISystem* system, Clock clock) : system(system), clock(std::move(clock)) {
    lastSent = StartValues();
    std::shared_ptr<Config::Class> settings = system ? system->GetSettings() : nullptr;
    std::string device = Serial::PortDeviceFromSettings(settings.get(), "mcpComPort");
    if (device.empty()) return;
    if (!port.Open(device)) {
        Log(kLogWarning, "Mavrel", "Unable to open serial port '%s' for the mode control panel: %s", device.c_str(),
            std::strerror(port.LastError()));
        return;
    }
    state = State::Starting;
    // Step measures the start-up wait from this time.
    startedAt = this->clock();
    Send("Q001");
}

MavrelDevice::~MavrelDevice() {
    port.Close();
}

// Writes the code bytes as they are, with no terminator or separator.
void MavrelDevice::Send(const std::string& message) {
    port.Write(message.data(), static_cast<int>(message.size()));
}

void MavrelDevice::SendLamp(int number, bool lit) {
    char text[8];
    // "L", then 0 for lit or 1 for unlit, then the number padded to three digits: lamp 125 lit
    // gives "L0125", lamp 7 unlit gives "L1007". Eight bytes hold this for any number up to 999.
    std::snprintf(text, sizeof(text), "L%d%03d", lit ? 0 : 1, number);
    Send(text);
}

void MavrelDevice::Step() {
    // NoPort and Lost return before the port is touched.
    if (state != State::Starting && state != State::Running) return;
    port.Service();
    if (state == State::Starting) {
        // Started at 10.0 s, the panel becomes Running at the first step whose clock reads 15.0 s
        // or later.
        if (clock() - startedAt >= kStartUpSeconds) {
            Send("QL0198");
            Send("L0097");
            state = State::Running;
        }
    }
    // Not an else, so the step that ends start-up already reads and sends.
    if (state == State::Running) {
        Receive();
        const DataMcp* mcp = Fetch<DataMcp>(system, kDataMcp);
        if (mcp) {
            if (!displaysSent) SendStartDisplays(*mcp);
            SendLampsAndDisplays(*mcp, Fetch<DataAirspeed>(system, kDataAirspeed), Fetch<DataAltitude>(system, kDataAltitude));
        }
    }
    // Checked after the work, so a lost line ends the device from the next step on.
    if (port.Lost()) state = State::Lost;
}

void MavrelDevice::Receive() {
    // Reads at most kReadsPerStep chunks and stops at the first read giving 0 or less; each chunk
    // is stamped with its arrival time.
    uint8_t buffer[Serial::kReadChunk];
    for (int i = 0; i < kReadsPerStep; ++i) {
        int count = port.Read(buffer, sizeof(buffer));
        if (count <= 0) break;
        reader.Feed(buffer, count, clock());
    }
    PanelMessage message;
    // Taken after the reads, so a knob value shorter than its longest form is released only once
    // kValueSettleSeconds have passed since the last Feed.
    const double now = clock();
    while (reader.Next(&message, now)) Act(message);
}

// Codes not in the table, or whose target is 0, do nothing. Autoflight commands carry the table
// value; pressing vertical speed also resets the V05 window to 0 in five characters.
void MavrelDevice::Act(const PanelMessage& message) {
    if (!system) return;
    if (!message.knob) {
        const PanelCode* code = FindPanelCode(message.code);
        if (!code || code->target == 0) return;
        if (code->target == kDataMcpCommand) {
            DataMcpCommand command{code->command, code->value};
            system->SetData(kDataMcpCommand, &command);
            if (code->command == kMcpVerticalSpeed) Send("V05" + FormatPanelValue(0.0f, 5));
        } else {
            DataYADCommand command;
            command.command = code->command;
            // Only range codes carry an argument: the table's float is copied bytewise into it.
            if (code->command == kYADSetRange) std::memcpy(&command.argument, &code->value, sizeof(float));
            system->SetData(code->target, &command);
        }
        return;
    }
    const KnobCode* knob = FindKnobCode(message.code);
    if (!knob || message.value.empty()) return;
    char* end = nullptr;
    float value = std::strtof(message.value.c_str(), &end);
    // Rejects text with no number at its start, such as "-" or ".", and infinite or NaN results.
    if (end == message.value.c_str() || !std::isfinite(value)) return;
    if (knob->command == kMcpHeadingSet) {
        // A heading is a whole number of degrees.
        for (char c : message.value) {
            // So a sign or decimal point in a heading drops the whole message.
            if (c < '0' || c > '9') return;
        }
    }
    // "V02400" gives 400, which becomes 340 and sends "V02" with 340 formatted in three
    // characters.
    if (knob->command == kMcpSpeedSet && value > kHighestSelectableSpeedKt) {
        value = kHighestSelectableSpeedKt;
        Send("V02" + FormatPanelValue(kHighestSelectableSpeedKt, 3));
    }
    DataMcpCommand command{knob->command, value};
    system->SetData(kDataMcpCommand, &command);
}

// Written once, on the first valid record; the altitude window gets a tenth of the value, so 10000
// ft is sent as 1000 in four characters.
void MavrelDevice::SendStartDisplays(const DataMcp& mcp) {
    Send("V02" + FormatPanelValue(mcp.speed, 3));
    Send("V03" + FormatPanelValue(mcp.heading, 3));
    Send("V04" + FormatPanelValue(mcp.altitude / 10.0f, 4));
    Send("V01" + FormatPanelValue(mcp.course1, 3));
    Send("V06" + FormatPanelValue(mcp.course2, 3));
    // The windows now show these; only changes from here on.
    lastSent.speed = mcp.speed;
    lastSent.heading = mcp.heading;
    lastSent.altitude = mcp.altitude;
    lastSent.course1 = mcp.course1;
    lastSent.course2 = mcp.course2;
    displaysSent = true;
}

// Most lamps are sent only when their field changed since lastSent. Lamp 128 is lit while vorLoc
// is set and approach is not, but is re-sent only when vorLoc changes. Lamps 130 and 131 are sent
// every step an altitude block is present.
void MavrelDevice::SendLampsAndDisplays(const DataMcp& m, const DataAirspeed* airspeed, const DataAltitude* altitude) {
    const DataMcp& last = lastSent;
    auto onChange = [&](int number, uint8_t now, uint8_t before) {
        if (now != before) SendLamp(number, now != 0);
    };
    onChange(121, m.n1Mode, last.n1Mode);
    onChange(122, m.speedMode, last.speedMode);
    onChange(124, m.levelChange, last.levelChange);
    onChange(125, m.headingSelect, last.headingSelect);
    if (m.vorLoc != last.vorLoc) SendLamp(128, m.vorLoc && !m.approach);
    onChange(129, m.approach, last.approach);
    if (altitude) {
        // Indicated 9950 ft with 10000 selected gives an offset of 50, below the 90 ft band, so
        // lamp 130 goes out even with altitudeHold set.
        const float offset = std::fabs(altitude->indicatedAltitude - m.altitude);
        SendLamp(130, m.altitudeHold && offset >= kAltitudeHoldBandFt);
        SendLamp(131, m.verticalSpeedMode && offset >= kVerticalSpeedBandFt);
    }
    onChange(132, m.commandA, last.commandA);
    onChange(133, m.commandB, last.commandB);
    onChange(126, m.vnav, last.vnav);
    onChange(127, m.lnav, last.lnav);
    onChange(134, m.cwsA, last.cwsA);
    onChange(135, m.cwsB, last.cwsB);
    onChange(137, m.spare2, last.spare2);
    onChange(117, m.spare3, last.spare3);
    if (m.verticalSpeedMode != last.verticalSpeedMode) Send(m.verticalSpeedMode ? "X1105" : "X1005");
    // Inverted: the lamp is lit while spare1 is 0.
    if (m.spare1 != last.spare1) SendLamp(155, m.spare1 == 0);
    if (airspeed) {
        // The two flags remember what the panel shows, so each crossing of a limit sends exactly
        // one code and staying past it sends nothing.
        if (!overspeedShown && m.speed > airspeed->maximumSpeed) {
            Send("L0196");
            overspeedShown = true;
        } else if (overspeedShown && m.speed <= airspeed->maximumSpeed) {
            Send("L1196");
            overspeedShown = false;
        }
        if (!underspeedShown && m.speed < airspeed->minimumSpeed) {
            Send("L2196");
            underspeedShown = true;
        } else if (underspeedShown && m.speed >= airspeed->minimumSpeed) {
            Send("L3196");
            underspeedShown = false;
        }
    }
    if (m.course1 != last.course1) Send("V01" + FormatPanelValue(m.course1, 3));
    if (m.course2 != last.course2) Send("V06" + FormatPanelValue(m.course2, 3));
    if (m.speed != last.speed) Send("V02" + FormatPanelValue(m.speed, 3));
    if (m.heading != last.heading) Send("V03" + FormatPanelValue(m.heading, 3));
    if (m.altitude != last.altitude) Send("V04" + FormatPanelValue(m.altitude / 10.0f, 4));
    if (m.autothrottleArm != last.autothrottleArm) Send(m.autothrottleArm ? "K019" : "L0097");
    // The next step compares against this record.
    lastSent = m;
}

// K999 and the flush happen only with an open port; the port is closed either way. Starting or
// Running become Lost so Step stays inert; NoPort stays NoPort.
void MavrelDevice::Shutdown() {
    if (port.IsOpen()) {
        Send("K999");
        port.Flush(kShutdownWaitMs);
    }
    port.Close();
    if (state == State::Starting || state == State::Running) state = State::Lost;
}

}  // namespace Mavrel
