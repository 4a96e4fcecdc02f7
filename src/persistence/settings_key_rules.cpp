/*
 * Sorts settings keys by pattern and by the skin ids given at construction; IsFlag and IsInteger
 * both build on OnlyGrows, so a key added there becomes a flag and an integer unless excluded.
 */
#include "persistence/settings_key_rules.h"

#include <algorithm>
#include <cctype>

namespace hf {

namespace {

// "challenge" or "challenge_unlocked_" followed by a number.
bool NumberedKey(std::string_view key, std::string_view prefix) {
  // A bare prefix is refused. "challenge_unlocked_3" fails the shorter prefix, as '_' is no digit,
  // and matches the longer one.
  if (key.size() <= prefix.size() || key.substr(0, prefix.size()) != prefix) return false;
  return std::all_of(key.begin() + prefix.size(), key.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

}  // namespace

SettingsKeyRules::SettingsKeyRules(std::vector<std::string> skinIds)
    : skins_(skinIds.begin(), skinIds.end()) {}

bool SettingsKeyRules::OnlyGrows(std::string_view key) const {
  return key == "bestScore" || key == "bestStreak" || key == "tipsShown" ||
         NumberedKey(key, "challenge") || NumberedKey(key, "challenge_unlocked_") ||
         skins_.count(key) > 0;
}

bool SettingsKeyRules::IsFlag(std::string_view key) const {
  return OnlyGrows(key) && key != "bestScore" && key != "bestStreak" && key != "tipsShown";
}

bool SettingsKeyRules::IsInteger(std::string_view key) const {
  return OnlyGrows(key) || key == "sound" || key == "vibration";
}

}  // namespace hf
