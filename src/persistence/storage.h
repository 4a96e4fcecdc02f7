#pragma once
// Storage: the static front of the settings store. It caches the six values the game reads on
// hot paths (every sound checks `sound`, every haptic path `vibration`), so those reads never
// reach the store. The cache changes only in Fetch, which Init and the int and string forms of
// Save call; the bool form of Save does not refresh it. Main thread only.
#include <string>

namespace hf {

class Storage {
 public:
  Storage() = delete;

  static int bestScore;
  static int sound;
  static int vibration;
  static std::string ball;
  static std::string hoop;
  static std::string net;

  // Unlocks the default skins and the first three challenges, then Fetch.
  static void Init();
  // Reads the cached keys and sets the haptics allow flag from `vibration`.
  static void Fetch();

  static void Save(const std::string& key, int value);
  static void Save(const std::string& key, const std::string& value);
  // A string literal is text, not a truth value.
  static void Save(const std::string& key, const char* value) { Save(key, std::string(value)); }
  // 1 or 0; no refresh of the cache.
  static void Save(const std::string& key, bool value);

  // A record that may change many times a run (the best streak): readable at once, saved with
  // the next write or Flush, never waiting for the disk in the middle of play.
  static void SaveLater(const std::string& key, int value);
  // Saves what SaveLater held; the game calls it where a run pauses for good (the counted
  // miss, game over, leaving to the background), and the store does at quitting.
  static void Flush();

  // True only when the stored integer is exactly 1.
  static bool GetBool(const std::string& key);
  static int GetInt(const std::string& key);

  // Back to the values held before the first refresh.
  static void ResetCacheForTests();
};

}  // namespace hf
