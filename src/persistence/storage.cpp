#include "persistence/storage.h"

#include "platform/services/haptics.h"
#include "platform/storage/settings_store.h"

namespace hf {

int Storage::bestScore = 0;
int Storage::sound = 1;
int Storage::vibration = 1;
std::string Storage::ball = "Ball";
std::string Storage::hoop = "Hoop";
std::string Storage::net = "Net";

void Storage::Init() {
  SettingsStore& store = GetSettings();
  for (const char* key : {"Ball", "Hoop", "Net", "NoNet", "challenge_unlocked_1",
                          "challenge_unlocked_2", "challenge_unlocked_3"})
    store.SetInt(key, 1);
  Fetch();
}

void Storage::Fetch() {
  const SettingsStore& store = GetSettings();
  bestScore = store.GetInt("bestScore", 0);
  sound = store.GetInt("sound", 1);
  vibration = store.GetInt("vibration", 1);
  ball = store.GetString("ball", "Ball");
  hoop = store.GetString("hoop", "Hoop");
  net = store.GetString("net", "Net");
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

bool Storage::GetBool(const std::string& key) { return GetSettings().GetInt(key, 0) == 1; }

int Storage::GetInt(const std::string& key) { return GetSettings().GetInt(key, 0); }

void Storage::ResetCacheForTests() {
  bestScore = 0;
  sound = 1;
  vibration = 1;
  ball = "Ball";
  hoop = "Hoop";
  net = "Net";
}

}  // namespace hf
