/*
 * Builds a JSON snapshot of challenge progress from the running game and the screens the caller
 * passes in. The numbers are filled in first, then the info panel's page is told apart by which of
 * its content nodes is active in the hierarchy.
 */
#include "app/challenge_state.h"

#include "app/skins_state.h"
#include "challenges/challenges_controller.h"
#include "gameplay/game_controller.h"
#include "platform/core/node.h"
#include "platform/ui/widgets.h"
#include "ui/challenges_screen.h"
#include "ui/info_panel.h"
#include "ui/ui_controller.h"

namespace hf::app {

namespace {
bool Shown(const Node* n) { return n->activeInHierarchy(); }
}  // namespace

nlohmann::ordered_json ChallengeState(const UIController* ui) {
  const GameController* g = GameController::instance;
  // No screens yet (the scene not built): no challenge.
  const ChallengesController* cc = ui ? ui->challengesScreen->challenges : nullptr;
  nlohmann::ordered_json j;
  // The conditional binds last, so the number is read only when a game, a controller and challenge
  // mode are all there; otherwise it is 0.
  j["challenge"] = g && cc && g->gameMode == GameMode::CHALLENGE ? cc->challengeNumberCandidate : 0;
  j["challengesCompleted"] = cc ? cc->GetCompletedChallengesCount() : 0;
  // Set before the early return so the key is there in every case: a closed panel leaves null, and
  // so does an open one showing none of the pages tested below.
  j["info"] = nullptr;
  if (!ui || !ui->info->IsOpen()) return j;
  const InfoPanel::Parts& info = ui->info->parts();
  // The page shown, by the kind of content it carries.
  if (Shown(info.challengeInfo)) {
    j["info"] = {{"type", "UNLOCKED_CHALLENGE"},
                 {"title", info.challengeInfoNumberText->text},
                 {"text", info.challengeInfoText->text}};
  } else if (Shown(info.shopInfo)) {
    bool locked = Shown(info.shopInfoButtonTry);
    j["info"] = {{"type", locked ? "LOCKED_ITEM" : "UNLOCKED_ITEM"},
                 {"title", SkinPageTitle(*ui->info, locked)},
                 {"text", info.shopInfoText->text}};
  } else if (Shown(info.allUnlockedInfo)) {
    j["info"] = {{"type", "ALL_UNLOCKED"}, {"title", ""}, {"text", ""}};
  }
  return j;
}

}  // namespace hf::app
