/*
 * Ties a replay to the rules and stored values it was recorded with. RulesVersion hashes the
 * scene's JSON after presentation data is removed, seeded with the code's rules revision.
 * CollectStoredValues and RestoreStoredValues work from the same key lists, so what one records
 * the other accepts, provided both get the same skin ids.
 */
#include "app/replay_session.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "challenges/challenge_catalogue.h"
#include "challenges/challenges_controller.h"
#include "customization/shop_controller.h"
#include "persistence/settings_keys.h"
#include "platform/core/file_read.h"
#include "platform/storage/settings_store.h"

namespace hf::app {

namespace {
// Drops what only shows or sounds: colours, the sound table, the links.
void StripPresentation(nlohmann::json& j) {
  if (j.is_object()) {
    for (const char* key : {"sounds", "links"}) j.erase(key);
    // erase returns the next element, so the iterator advances only when an entry is kept.
    for (auto it = j.begin(); it != j.end();) {
      if (it->is_string() && it->get_ref<const std::string&>().rfind('#', 0) == 0) {
        it = j.erase(it);
      } else {
        StripPresentation(*it);
        ++it;
      }
    }
  } else if (j.is_array()) {
    for (auto& v : j) StripPresentation(v);
  }
}

// Passing an earlier hash as h continues it, which is how RulesVersion chains two strings.
uint32_t Fnv1a(const std::string& s, uint32_t h = 2166136261u) {
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

std::vector<std::string> IntKeys(const std::vector<std::string>& skinIds) {
  std::vector<std::string> ints = {keys::kBestScore, keys::kGameOptionFlags,
                                   ShopController::kBestStreakKey};
  ints.insert(ints.end(), skinIds.begin(), skinIds.end());
  for (int n = 1; n <= kChallengeCount; ++n) ints.push_back(ChallengesController::CompletionKey(n));
  return ints;
}
const char* const kStringKeys[] = {keys::kBall, keys::kHoop, keys::kNet};
}  // namespace

uint32_t RulesVersion(const std::string& scenePath) {
  std::string text, error;
  if (!ReadRegularFile(scenePath, 4 << 20, &text, &error)) return 0;
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) return 0;
  StripPresentation(j);
  // dump writes compact text with sorted keys, so reformatting or reordering the scene file leaves
  // the version unchanged.
  return Fnv1a(j.dump(), Fnv1a("hoopfall-rules-" + std::to_string(kRulesRevision)));
}

void CollectStoredValues(const SettingsStore& store, const std::vector<std::string>& skinIds,
                         replay::ReplayHeader* header) {
  // Absent keys are skipped rather than recorded as 0.
  for (const std::string& key : IntKeys(skinIds))
    if (store.HasKey(key)) header->ints.emplace_back(key, store.GetInt(key, 0));
  for (const char* key : kStringKeys)
    if (store.HasKey(key)) header->strings.emplace_back(key, store.GetString(key, ""));
}

// Keys the header lacks are not cleared: they keep whatever the store already holds.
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

}  // namespace hf::app
