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

struct GameAppOptions;

// Bumped whenever the code's rules change what a given input does.
constexpr uint32_t kRulesRevision = 1;

// A hash of the scene file's rule content (colours, sounds and links left out: they change
// nothing a replay plays) and kRulesRevision; 0 for a file that cannot be read.
uint32_t RulesVersion(const std::string& scenePath);
// "recorded with rules version X; this build plays version Y".
std::string RulesMismatch(uint32_t recorded, uint32_t ours);

// The stored values a run depends on that are present in `store`: the best score, the worn
// skins and every unlocked one, the completed challenges, the game option flags.
void CollectStoredValues(const SettingsStore& store, const std::vector<std::string>& skinIds,
                         replay::ReplayHeader* header);
// The game a replay was recorded in: its seed and screen, its publisher knobs (binary replays
// know them) and the stored values it began with (restored when `restore`).
void StartFromReplay(const replay::ReplayHeader& header, bool knobs, bool restore,
                     GameAppOptions* options);

void RestoreStoredValues(const replay::ReplayHeader& header,
                         const std::vector<std::string>& skinIds, SettingsStore& store);

// Where the desktop keeps the last run's replay: <settings folder>/replays when the player
// chose a settings folder, else $XDG_DATA_HOME/hoopfall/replays (~/.local/share/...); empty
// without a home.
std::string ReplayFolder(const std::string& settingsDir);
// Writes `bytes` as folder/last.rec (made with the folder if need be, atomically); the path in
// *path, or false with one line in *error.
bool SaveLastRun(const std::string& folder, const std::vector<uint8_t>& bytes, std::string* path,
                 std::string* error);

}  // namespace hf::app
