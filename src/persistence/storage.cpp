#include "persistence/storage.h"

#include "persistence/settings_keys.h"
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
  Fetch();
}

void Storage::Fetch() {
  const SettingsStore& store = GetSettings();
  bestScore = store.GetInt(keys::kBestScore, 0);
  sound = store.GetInt(keys::kSound, 1);
  vibration = store.GetInt(keys::kVibration, 1);
  ball = store.GetString(keys::kBall, keys::kDefaultBall);
  hoop = store.GetString(keys::kHoop, keys::kDefaultHoop);
  net = store.GetString(keys::kNet, keys::kDefaultNet);
  GetHaptics().SetAllowed(vibration == 1);
}

void Storage::Save(const std::string& key, int value) {
  GetSettings().SetInt(key, value);
  Fetch();
}

void Storage::Save(const std::string& key, const std::string& value) {
  GetSettings().SetString(key, value);
  Fetch();
}

void Storage::Save(const std::string& key, bool value) { GetSettings().SetInt(key, value ? 1 : 0); }

void Storage::SaveLater(const std::string& key, int value) {
  GetSettings().SetIntLater(key, value);
}

void Storage::Flush() { GetSettings().Flush(); }

bool Storage::GetBool(const std::string& key) { return GetSettings().GetInt(key, 0) == 1; }

int Storage::GetInt(const std::string& key) { return GetSettings().GetInt(key, 0); }

void Storage::ResetCacheForTests() {
  bestScore = 0;
  sound = 1;
  vibration = 1;
  ball = keys::kDefaultBall;
  hoop = keys::kDefaultHoop;
  net = keys::kDefaultNet;
}

}  // namespace hf
