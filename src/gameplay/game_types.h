#pragma once
// The small value types the game's rules pass around: run modes, what a rewarded video is
// for and the sound identifiers, with the combo levels of the rig and the skin types of the
// catalogue.
#include "customization/skin_types.h"
#include "rig/combo_state.h"

namespace hf {

enum class GameMode : int { DEFAULT = 0, CHALLENGE = 1 };

// What the rewarded video being watched was requested for.
enum class VideoAdTarget : int { NONE = 0, REVIVE = 1, TRY = 2, SPIN = 3 };

// Index into SoundController::sounds.
enum class Sounds : int {
  BUTTON = 0,
  BALL_HIT = 1,
  FIRE_THROW = 2,
  THROW = 3,
  SWISH = 4,
  NET = 5,
  SCORE = 6,
  FAIL = 7,
  FAIL_GAMEOVER = 8,
  STARTUP = 9,
  PERFECT = 10,
  CLOCK = 11,
  FIRE2 = 12,
  COMPLETE = 13,
  FIREWORK = 14,
  BUTTON_FEATURE = 15
};
constexpr int kSoundsCount = 16;

// The names of the sounds, in Sounds order: the keys of the scene file's clips.
inline constexpr const char* kSoundNames[kSoundsCount] = {
    "BUTTON", "BALL_HIT", "FIRE_THROW",    "THROW",         "SWISH",   "NET",
    "SCORE",  "FAIL",     "FAIL_GAMEOVER", "STARTUP",       "PERFECT", "CLOCK",
    "FIRE2",  "COMPLETE", "FIREWORK",      "BUTTON_FEATURE"};

// Half the width of the court's strip balls are thrown from (z in [-spread, spread]).
inline constexpr float kSpawnSpread = 2.5f;

}  // namespace hf
