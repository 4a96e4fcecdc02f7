#pragma once
// The combo level of a run, and the look of a ball (smoke, hard smoke, fire): the rig shows
// it, the run controller raises it.

namespace hf {

enum class GameComboState : int { DEFAULT = 0, SMOKE = 1, HARD_SMOKE = 2, FIRE = 3 };

}  // namespace hf
