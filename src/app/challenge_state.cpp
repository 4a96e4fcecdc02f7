#include "app/challenge_state.h"

#include "app/skins_state.h"
#include "challenges/challenges_controller.h"
#include "gameplay/game_controller.h"
#include "platform/core/node.h"
#include "platform/ui/widgets.h"
#include "ui/ui_controller.h"
#include "ui/ui_wiring.h"

namespace hf::app {

namespace {
bool Shown(const Node* n) { return n->activeInHierarchy(); }
}  // namespace

nlohmann::ordered_json ChallengeState(const UIController* ui) {
  const GameController* g = GameController::instance;
  // No screens yet (the scene not built): no challenge. The list may still sit on its canvas.
  const ChallengesController* cc =
      ui ? WiredOrOnCanvas<ChallengesController>(ui->challengesController, ui->challenges)
         : nullptr;
  nlohmann::ordered_json j;
  j["challenge"] = g && cc && g->gameMode == GameMode::CHALLENGE ? cc->challengeNumberCandidate : 0;
  j["challengesCompleted"] = cc ? cc->GetCompletedChallengesCount() : 0;
  j["info"] = nullptr;
  if (!ui || !ui->InfoOpen()) return j;
  // The page shown, by the kind of content it carries.
  if (Shown(ui->challengeInfo)) {
    j["info"] = {{"type", "UNLOCKED_CHALLENGE"},
                 {"title", ui->challengeInfoNumberText->text},
                 {"text", ui->challengeInfoText->text}};
  } else if (Shown(ui->shopInfo)) {
    bool locked = Shown(ui->shopInfoButtonTry);
    j["info"] = {{"type", locked ? "LOCKED_ITEM" : "UNLOCKED_ITEM"},
                 {"title", SkinPageTitle(ui, locked)},
                 {"text", ui->shopInfoText->text}};
  } else if (Shown(ui->allUnlockedInfo)) {
    j["info"] = {{"type", "ALL_UNLOCKED"}, {"title", ""}, {"text", ""}};
  }
  return j;
}

}  // namespace hf::app
