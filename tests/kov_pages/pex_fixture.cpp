// Key scripts and screen text for the control display unit tests.
#include "tests/kov_pages/pex_fixture.h"

#include <algorithm>

#include "tests/support/pex_script.h"

namespace pex_test {

const DataYAD* FakeCore::FetchDisplayPanel(int32_t) {
    // Any non-null pointer: the fake answers the mode itself and never reads the block.
    static const char panel = 0;
    // A fresh FakeCore has panelMode -1, so by default it reports no display panel block.
    return panelMode < 0 ? nullptr : reinterpret_cast<const DataYAD*>(&panel);
}

bool FakeCore::MapCentreFix(int32_t step, double* latitudeDeg, double* longitudeDeg) {
    // The step is recorded before the check, so a test can see that the page asked even when no
    // fix is returned; on false both outputs are left untouched.
    lastMapStep = step;
    if (!hasMapFix) return false;
    *latitudeDeg = mapFixLatitude;
    *longitudeDeg = mapFixLongitude;
    return true;
}

bool HasLog(const TestSupport::LogCapture& log, const std::string& levelAndText) {
    const std::vector<std::string> messages = log.Messages();
    return std::find(messages.begin(), messages.end(), levelAndText) != messages.end();
}

int32_t KeyCode(const std::string& name) { return TestSupport::PexKeyCode(name); }

void Queue(PEXUnit& unit, const std::vector<std::string>& script) {
    // Queue only queues, and the keys wait until the caller steps. Press below steps after every
    // code, so each key gets its own render.
    for (const std::string& word : script)
        for (int32_t code : TestSupport::PexKeyCodes(word)) unit.QueueKey(code);
}

void Press(PEXUnit& unit, const std::vector<std::string>& script) {
    for (const std::string& word : script) {
        for (int32_t code : TestSupport::PexKeyCodes(word)) {
            unit.QueueKey(code);
            unit.Step();
        }
    }
}

std::vector<std::string> ScreenLines(const DataPEX& screen) {
    return TestSupport::PexScreenLines(screen);
}

std::vector<std::string> ScreenOf(PEXUnit& unit) {
    // A fresh DataPEX is filled on each call, so nothing from an earlier copy carries over.
    DataPEX screen;
    unit.CopyScreen(&screen);
    return ScreenLines(screen);
}

}  // namespace pex_test
