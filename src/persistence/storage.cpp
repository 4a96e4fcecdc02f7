/*
 * Keeps static copies of six settings in step with the store. Writes go to the store first and
 * Fetch then reads the copies back, so the store stays the one source of their values.
 */
#include "persistence/storage.h"

#include <climits>
#include <cstdint>
#include <set>

#include "persistence/settings_keys.h"
#include "platform/core/log.h"
#include "platform/services/haptics.h"
#include "platform/storage/settings_store.h"

namespace hf {

int Storage::bestScore = 0;
int Storage::sound = 1;
int Storage::vibration = 1;
std::string Storage::ball = keys::kDefaultBall;
std::string Storage::hoop = keys::kDefaultHoop;
std::string Storage::net = keys::kDefaultNet;

void Storage::Init() {
  SettingsStore& store = GetSettings();
  SettingsBatch batch(store);  // a first launch stores them all in one write
  for (const char* key : {keys::kDefaultBall, keys::kDefaultHoop, keys::kDefaultNet, keys::kNoNet})
    store.SetInt(key, 1);
  for (const char* key : keys::kChallengesUnlockedAtStart) store.SetInt(key, 1);
  // Comes last so that the copies are read after the unlocks are in the store.
  Fetch();
}

namespace {
std::set<std::string> gSelectionsSaid;  // the keys already reported this launch

// A selection is a skin id; a number in its place (an edited file) is said once a launch, and
// the default skin is worn meanwhile.
std::string ReadSelection(const SettingsStore& store, const char* key, const char* fallback) {
  std::string id = store.GetString(key, fallback);
  constexpr int32_t kNone = INT32_MIN;
  // INT32_MIN marks that no number was found. The key is recorded only when there is one, and
  // insert reports true just the first time, which limits the error to one per key.
  if (int32_t number = store.GetInt(key, kNone);
      number != kNone && gSelectionsSaid.insert(key).second)
    HF_ERROR("settings: the selected %s is the number %d, not a skin id; wearing \"%s\"", key,
             number, fallback);
  return id;
}
}  // namespace

void Storage::Fetch() {
  const SettingsStore& store = GetSettings();
  bestScore = store.GetInt(keys::kBestScore, 0);
  sound = store.GetInt(keys::kSound, 1);
  vibration = store.GetInt(keys::kVibration, 1);
  ball = ReadSelection(store, keys::kBall, keys::kDefaultBall);
  hoop = ReadSelection(store, keys::kHoop, keys::kDefaultHoop);
  net = ReadSelection(store, keys::kNet, keys::kDefaultNet);
  // Any value other than 1 turns haptics off.
  GetHaptics().SetAllowed(vibration == 1);
}

// The key may be one of the cached six, so all are read again; saving "vibration" thus also
// updates the haptics flag.
void Storage::Save(const std::string& key, int value) {
  GetSettings().SetInt(key, value);
  Fetch();
}

void Storage::Save(const std::string& key, const std::string& value) {
  GetSettings().SetString(key, value);
  Fetch();
}

void Storage::Save(const std::string& key, bool value) { GetSettings().SetInt(key, value ? 1 : 0); }

// Does not Fetch: a cached key written this way keeps its old copy until the next Fetch.
void Storage::SaveLater(const std::string& key, int value) {
  GetSettings().SetIntLater(key, value);
}

void Storage::Flush() { GetSettings().Flush(); }

bool Storage::GetBool(const std::string& key) { return GetSettings().GetInt(key, 0) == 1; }

int Storage::GetInt(const std::string& key) { return GetSettings().GetInt(key, 0); }

void Storage::ResetCacheForTests() {
  // Lets ReadSelection report the same keys again in the next test.
  gSelectionsSaid.clear();
  bestScore = 0;
  sound = 1;
  vibration = 1;
  ball = keys::kDefaultBall;
  hoop = keys::kDefaultHoop;
  net = keys::kDefaultNet;
}

}  // namespace hf
