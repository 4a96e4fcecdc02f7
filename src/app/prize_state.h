#pragma once
// The prize machine's part of the state object (state() and --json): the machine and its
// recharge timer.
#include <nlohmann/json.hpp>

namespace hf {
class UIController;
}

namespace hf::app {

// {"processing", "connected", "ready", "display", "step", "lastResult", "earnedSpinPending"}.
nlohmann::ordered_json PrizeState(const UIController* ui);

}  // namespace hf::app
