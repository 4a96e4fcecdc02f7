#include "app/replay_session.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string_view>

#include "app/game_app.h"
#include "challenges/challenge_catalogue.h"
#include "challenges/challenges_controller.h"
#include "customization/shop_controller.h"
#include "persistence/settings_keys.h"
#include "platform/core/file_read.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/settings_store.h"

namespace hf::app {

namespace {
uint32_t Fnv1a(std::string_view s, uint32_t h = 2166136261u) {
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

// Folds a scene value's rule content into h, read only: keys and values (object keys sorted),
// leaving out colours and the sections that only sound or link.
void HashRules(const nlohmann::json& j, uint32_t& h) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() == "sounds" || it.key() == "links") continue;
      if (it->is_string() && it->get_ref<const std::string&>().rfind('#', 0) == 0) continue;
      h = Fnv1a(it.key(), Fnv1a("{", h));
      HashRules(*it, h);
    }
    h = Fnv1a("}", h);
  } else if (j.is_array()) {
    for (const auto& v : j) {
      h = Fnv1a("[", h);
      HashRules(v, h);
    }
    h = Fnv1a("]", h);
  } else if (j.is_string()) {
    h = Fnv1a(j.get_ref<const std::string&>(), Fnv1a("\"", h));
  } else if (j.is_number() || j.is_boolean()) {
    // Every number as the double it reads as: the same bits on every host.
    const double d = j.is_boolean() ? (j.get<bool>() ? 1.0 : 0.0) : j.get<double>();
    char bytes[sizeof d];
    std::memcpy(bytes, &d, sizeof d);
    h = Fnv1a(std::string_view(bytes, sizeof d), Fnv1a(j.is_boolean() ? "b" : "n", h));
  } else {
    h = Fnv1a("null", h);
  }
}

std::vector<std::string> IntKeys(const std::vector<std::string>& skinIds) {
  std::vector<std::string> ints = {keys::kBestScore, keys::kGameOptionFlags, keys::kBestStreak};
  ints.insert(ints.end(), skinIds.begin(), skinIds.end());
  for (int n = 1; n <= kChallengeCount; ++n) ints.push_back(keys::ChallengeKey(n));
  return ints;
}
const char* const kStringKeys[] = {keys::kBall, keys::kHoop, keys::kNet};
}  // namespace

uint32_t RulesVersion(const std::string& scenePath) {
  std::string text, error;
  if (!ReadRegularFile(scenePath, 4 << 20, &text, &error)) return 0;
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) return 0;
  uint32_t h = Fnv1a("hoopfall-rules-" + std::to_string(kRulesRevision));
  HashRules(j, h);
  return h;
}

std::string RulesMismatch(uint32_t recorded, uint32_t ours) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "recorded with rules version %08x; this build plays version %08x",
                unsigned(recorded), unsigned(ours));
  return buf;
}

void CollectStoredValues(const SettingsStore& store, const std::vector<std::string>& skinIds,
                         replay::ReplayHeader* header) {
  for (const std::string& key : IntKeys(skinIds))
    if (store.HasKey(key)) header->ints.emplace_back(key, store.GetInt(key, 0));
  for (const char* key : kStringKeys)
    if (store.HasKey(key)) header->strings.emplace_back(key, store.GetString(key, ""));
}

void StartFromReplay(const replay::ReplayHeader& h, bool knobs, bool restore, GameAppOptions* o) {
  o->seed = h.seed;
  o->screenWidth = h.screenWidth;
  o->screenHeight = h.screenHeight;
  if (knobs) {
    o->ads = h.ads;
    o->consent = h.consent;
    o->videoSeconds = h.videoSeconds;
  }
  o->replayStart = restore ? &h : nullptr;
}

void RestoreStoredValues(const replay::ReplayHeader& header,
                         const std::vector<std::string>& skinIds, SettingsStore& store) {
  // Only the keys a recorder writes: a replay from outside sets nothing else.
  const std::vector<std::string> ints = IntKeys(skinIds);
  for (const auto& [key, value] : header.ints)
    if (std::find(ints.begin(), ints.end(), key) != ints.end()) store.SetInt(key, value);
  for (const auto& [key, value] : header.strings)
    if (std::find(std::begin(kStringKeys), std::end(kStringKeys), key) != std::end(kStringKeys))
      store.SetString(key, value);
}

std::string ReplayFolder(const std::string& settingsDir) {
  if (!settingsDir.empty()) return settingsDir + "/replays";
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/')
    return std::string(data) + "/hoopfall/replays";
  if (const char* home = std::getenv("HOME"); home && home[0] == '/')
    return std::string(home) + "/.local/share/hoopfall/replays";
  return "";
}

bool SaveLastRun(const std::string& folder, const std::vector<uint8_t>& bytes, std::string* path,
                 std::string* error) {
  if (folder.empty()) {
    *error = "no folder for replays (no HOME)";
    return false;
  }
  // Each missing folder of the path, private to the player like the settings.
  for (size_t at = 1; at != std::string::npos; at = folder.find('/', at + 1)) {
    std::string part = folder.substr(0, folder.find('/', at + 1));
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      *error = part + ": cannot be made: " + std::strerror(errno);
      return false;
    }
    if (part.size() == folder.size()) break;
  }
  if (!ReplaceFileAtomically(folder, "last.rec", std::string(bytes.begin(), bytes.end()), error))
    return false;
  *path = folder + "/last.rec";
  return true;
}

}  // namespace hf::app
