#pragma once
// The small value types the game's rules pass around: combo levels, run modes, what a
// rewarded video is for, skin kinds and unlock routes, the try-before-unlock steps, the
// info panel's pages and the sound identifiers.

namespace hf {

// The combo level of a run, and the look of a ball (smoke, hard smoke, fire).
enum class GameComboState : int { DEFAULT = 0, SMOKE = 1, HARD_SMOKE = 2, FIRE = 3 };

enum class GameMode : int { DEFAULT = 0, CHALLENGE = 1 };

// What the rewarded video being watched was requested for.
enum class VideoAdTarget : int { NONE = 0, REVIVE = 1, TRY = 2, SPIN = 3 };

// Skin kinds; a prize wheel result uses the same values.
enum class ItemType : int { BALL = 0, HOOP = 1, NET = 2 };
using SpinResult = ItemType;

enum class SkinUnlockType : int { REGULAR = 0, CHALLENGE = 1 };

enum class TryAttemptState : int { NONE = 0, STARTED = 1, FINISHED = 2 };

// Pages of the info panel.
enum class InfoType : int {
  LOCKED_ITEM = 0,
  UNLOCKED_ITEM = 1,
  LOCKED_CHALLENGE = 2,
  UNLOCKED_CHALLENGE = 3,
  ALL_UNLOCKED = 4
};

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

}  // namespace hf
