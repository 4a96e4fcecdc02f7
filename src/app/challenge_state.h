#pragma once
// The challenge part of the state object (window.hoopfall.state(), --json): the number being
// played, the completed count and the info panel's page as shown.
#include <nlohmann/json.hpp>

namespace hf {
class UIController;
}

namespace hf::app {

// {"challenge": N (0 outside challenge runs), "challengesCompleted": C,
//  "info": null | {"type": "UNLOCKED_CHALLENGE", "title": "challenge 7", "text": "..."}}
nlohmann::ordered_json ChallengeState(const UIController* ui);

}  // namespace hf::app
