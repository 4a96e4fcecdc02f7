#pragma once
// What ties a recording to this game: the rules version a replay must match, the stored
// values a session starts from (recorded in its header, restored before a replay starts).
#include <cstdint>
#include <string>
#include <vector>

#include "replay/replay.h"

namespace hf {
class SettingsStore;
}

namespace hf::app {

// Bumped whenever the code's rules change what a given input does.
constexpr uint32_t kRulesRevision = 1;

// A hash of the scene file's rule content (colours, sounds and links left out: they change
// nothing a replay plays) and kRulesRevision; 0 for a file that cannot be read.
uint32_t RulesVersion(const std::string& scenePath);

// The stored values a run depends on that are present in `store`: the best score, the worn
// skins and every unlocked one, the completed challenges, the game option flags.
void CollectStoredValues(const SettingsStore& store, const std::vector<std::string>& skinIds,
                         replay::ReplayHeader* header);
void RestoreStoredValues(const replay::ReplayHeader& header,
                         const std::vector<std::string>& skinIds, SettingsStore& store);

}  // namespace hf::app
