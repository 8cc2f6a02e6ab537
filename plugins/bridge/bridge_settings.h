// The bridge's part of Config.txt: class Bridge inside Settings.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Config {
class Class;
}

namespace Bridge {

enum class Role { kOff, kSource, kDisplay };

struct BridgeSettings {
    Role role = Role::kOff;
    int32_t domain = 0;
    /// Unicast peer addresses; empty leaves discovery to multicast.
    std::vector<std::string> peers;
    /// Address of the network interface to use; empty lets DDS choose.
    std::string interfaceAddress;
    /// Seconds without the source before a display shows the blocks' missing-data states.
    double timeoutSeconds = 2.0;
    /// Blocks the source publishes (and a display provides).
    std::vector<int32_t> blocks;
    /// Source: the file that keeps the last write applied from each display across runs; empty
    /// keeps it in memory only.
    std::string journal;
};

/// Blocks a display machine reads when the configuration names none.
std::vector<int32_t> DefaultBlocks();

/// Reads class Bridge of the settings; a missing class or role leaves the bridge off.
BridgeSettings ReadSettings(const std::shared_ptr<Config::Class>& settings);

/// Comma- or space-separated integers; anything else is skipped with a warning.
std::vector<int32_t> ParseIdList(const std::string& text);

}  // namespace Bridge
