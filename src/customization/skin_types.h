#pragma once
// The value types of the skin catalogue: skin kinds (a prize wheel result uses the same
// values), unlock routes, the try-before-unlock steps and the info panel's pages.

namespace hf {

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

}  // namespace hf
