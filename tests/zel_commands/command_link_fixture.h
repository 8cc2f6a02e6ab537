// ZEL loaded by the host against simhost, with helpers to send command records through the bus
// and to read simhost's own variables back.
#pragma once

#include <string>

#include "tests/zel_commands/sim_reader.h"
#include "tests/zel/zel_fixture.h"

namespace ZelCommandsTest {

class ZelCommands : public ZelTest::ZelHost {
protected:
    /// Loads ZEL and steps until the first data are published; the reader connects too.
    void Connect();
    template <typename T>
    bool Send(int32_t id, T& record) {
        return system->SetData(id, &record);
    }
    /// Steps until simhost reports the variable within tolerance of the value.
    bool SimReaches(const std::string& name, const std::string& unit, float value, float tolerance = 0.0f);

    /// Returns once ZEL has taken in every value simhost reported so far: simhost reports in frame
    /// order, so a change made now and seen in ZEL's block 14 comes after all of them.
    bool CaughtUp();

    SimReader reader;
    int32_t barrier = 0;
};

}  // namespace ZelCommandsTest
