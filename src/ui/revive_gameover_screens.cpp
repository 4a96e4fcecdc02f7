// UIController: the revive offer with its five-second countdown, the restart countdown after
// a granted revive, the hand-over to game over and the game-over screen. Each countdown keeps
// its count in its own text.
#include <cmath>
#include <cstdlib>
#include <string>

#include "customization/shop_controller.h"
#include "gameplay/game_controller.h"
#include "gameplay/sound_controller.h"
#include "persistence/storage.h"
#include "platform/core/engine.h"
#include "platform/ui/widgets.h"
#include "rig/player_controller.h"
#include "ui/ui_controller.h"
#include "ui/ui_wiring.h"

namespace hf {

namespace {
// Growing and shrinking back take two half-second loops, so one full pulse lasts one second and
// matches one step of the count.
constexpr float kPulseScale = 1.2f;
constexpr float kPulseSeconds = 0.5f;

// Null before a GameController exists, so callers test the result and stay silent.
SoundController* Sfx() {
  GameController* gc = GameController::instance;
  return gc ? gc->soundController : nullptr;
}

// A step of a countdown: the counter's text less one. False when the pulse is not back at
// rest (the end of a growing loop).
bool StepCounter(const Node* pulsing, Text* counter, int& n) {
  // Runs at the end of every loop. A growing loop ends near 1.2, which is 0.2 from rest, and is
  // skipped; a shrinking loop ends near 1.0 and counts. That gives one step per two loops.
  if (std::fabs(pulsing->localScale().x - 1.0f) > 0.1f) return false;
  // The text is the only store of the count: "5" is read, 4 is written back. Anything else written
  // to that text during a countdown would change the count. n is set only when the result is true.
  n = std::atoi(counter->text.c_str()) - 1;
  counter->SetText(std::to_string(n));
  return true;
}

// StepCounter measures x against 1, so a pulse has to start from exactly 1, even if an earlier one
// stopped partway. The z scale is kept.
void StartPulse(Node* n, float z) { n->SetLocalScale(Vec3(1, 1, z)); }
}  // namespace

void UIController::CheckRunScreensWiring(WiringReport& report) const {
  // socialGlyph is optional: the picture alone tells the networks apart.
  HF_UI_REQUIRE(report, gameplay);
  HF_UI_REQUIRE(report, gameplayScoreField);
  HF_UI_REQUIRE(report, gameplayTemporaryInfoField);
  HF_UI_REQUIRE(report, gameplayChallengeTimeField);
  HF_UI_REQUIRE(report, reviveContainer);
  HF_UI_REQUIRE(report, startFromReviveCounter);
  HF_UI_REQUIRE(report, reviveButton);
  HF_UI_REQUIRE(report, reviveCounter);
  HF_UI_REQUIRE(report, gameover);
  HF_UI_REQUIRE(report, bestScoreText);
  HF_UI_REQUIRE(report, bestScoreIcon);
  HF_UI_REQUIRE(report, newBestText);
  HF_UI_REQUIRE(report, socialIcon);
  HF_UI_REQUIRE(report, socialButton);
  report.Require("UIController.instagram", instagram.get());
  report.Require("UIController.fb", fb.get());
  HF_UI_REQUIRE(report, restartButton);
  HF_UI_REQUIRE(report, leaderboardButton);
  HF_UI_REQUIRE(report, bestScoresPanel);
  HF_UI_REQUIRE(report, bestScoresList);
  HF_UI_REQUIRE(report, backToChallengesButton);
  HF_UI_REQUIRE(report, backToMenuChallengesButton);
  HF_UI_REQUIRE(report, confettiParticles);
}

// The button's pulse is the clock for the whole offer. With 5 seconds there are ten loops, the
// text goes 4, 3, 2, 1, 0 at every second one, and OnComplete then ends the run.
void UIController::GameplayToRevive() {
  SetShown(reviveContainer, true);
  reviveCounter->SetText(std::to_string(kReviveSeconds));
  StartPulse(reviveButton, reviveButton->localScale().z);
  Engine::Get()
      .tweens.Scale(reviveButton, kPulseScale, kPulseSeconds)
      .SetEase(Ease::OutCubic)
      .SetLoops(2 * kReviveSeconds, LoopType::PingPong)
      .OnStart([] {
        if (SoundController* s = Sfx()) s->Play(Sounds::CLOCK, 1.0f);
      })
      .OnStepComplete([this] {
        int n = 0;
        if (!StepCounter(reviveButton, reviveCounter, n)) return;
        // The ticks rise in pitch as time runs out: with 5 seconds, 4 left plays at 1.1 and 1 left
        // at 1.4. Zero has no tick, since game over follows at once.
        if (n > 0)
          if (SoundController* s = Sfx())
            s->PlayPitch(Sounds::CLOCK, 1.0f + 0.1f * float(kReviveSeconds - n), 1.0f);
      })
      .OnComplete([this] { GameplayToGameover(true); });
}

// The tween carries both the count and the hand-over to game over, so killing it stops the two
// together. ReviveToGameplay does not do this itself.
void UIController::ResetRevive() { Engine::Get().tweens.Kill(reviveButton, false); }

// Works like the revive offer but pulses the counter itself, and shows it in place of the score
// until the run resumes.
void UIController::ReviveToGameplay() {
  SetShown(reviveContainer, false);
  SetShown(gameplayScoreField, false);
  Node* counter = startFromReviveCounter->node();
  counter->SetActive(true);
  startFromReviveCounter->SetText(std::to_string(kRestartSeconds));
  StartPulse(counter, counter->localScale().z);
  Engine::Get()
      .tweens.Scale(counter, kPulseScale, kPulseSeconds)
      .SetEase(Ease::OutCubic)
      .SetLoops(2 * kRestartSeconds, LoopType::PingPong)
      .OnStepComplete([this] {
        int n = 0;
        // There is no OnComplete here: the step that reaches 0 does the finishing work, and
        // earlier steps only change the text.
        if (!StepCounter(startFromReviveCounter->node(), startFromReviveCounter, n) || n != 0)
          return;
        SetShown(startFromReviveCounter, false);
        SetShown(gameplayScoreField, true);
        if (GameController* gc = GameController::instance) gc->StartFromRevive();
      });
}

// Asks the GameController to end the run; the screen itself is set up in GameplayToGameOverVisual.
// The flag is true when the revive offer ran out and its container must go.
void UIController::GameplayToGameover(bool revive) {
  if (GameController* gc = GameController::instance) gc->Gameover();
  if (revive) SetShown(reviveContainer, false);
}

void UIController::GameplayToGameOverVisual() {
  if (SoundController* s = Sfx()) s->Play(Sounds::STARTUP, 0.8f);
  // MenuToGameplay turned the root canvas off for the run. GameoverToMenu relies on it being on
  // again, as it shows the menu but not the canvas.
  SetShown(RootCanvasNode(), true);
  SetShown(gameover, true);
  SetShown(bestScoreText, true);
  bestScoreText->SetText(std::to_string(Storage::bestScore));
  SetShown(bestScoreIcon, true);
  // Said in words beside the confetti: the best row alone reads the same either way.
  GameController* gc = GameController::instance;
  bool record = gc && gc->newRecord;
  SetShown(newBestText, record);
  if (record) ShowUIElement(newBestText->node(), 0.3f);
  CloseBestScores();
  RandomizeSocialButtonState();
  ShowUIElement(socialButton, 0.2f);
  if (gc) gc->player->PutAside(2.5f);
  // Restart is offered and both challenge buttons are hidden, so nothing stays from a challenge's
  // ending. The pop-ins are staggered: social at 0.2, leaderboard at 0.4, restart at 0.6 seconds.
  SetShown(restartButton, true);
  SetShown(backToChallengesButton, false);
  SetShown(backToMenuChallengesButton, false);
  ShowUIElement(restartButton, 0.6f);
  ShowUIElement(leaderboardButton, 0.4f);
}

// Undoes a tried skin. Try leaves the selected fields as they were, so applying all three again
// brings back the player's own choice, whichever kind was tried. Any state but FINISHED is left
// alone, and NONE keeps this from running twice for one try.
void UIController::ResetGameover() {
  if (shopController->tryState != TryAttemptState::FINISHED) return;
  if (GameController* gc = GameController::instance) {
    gc->ApplyBall();
    gc->ApplyHoop();
    gc->ApplyNet();
  }
  shopController->tryState = TryAttemptState::NONE;
}

void UIController::RandomizeSocialButtonState() {
  float v = Engine::Get().random.Value();
  // A draw of 0.7 gives instagram; exactly 0.5 gives fb.
  bool insta = v > 0.5f;
  socialIcon->sprite = insta ? instagram : fb;
  if (socialGlyph) socialGlyph->SetText(insta ? instagramGlyph : fbGlyph);
}

// The sprite on show is the only record of the draw, so these two compare it rather than read a
// flag. Setting the icon elsewhere changes their answer.
bool UIController::IsFacebookButton() const { return socialIcon->sprite == fb; }
bool UIController::IsInstagramButton() const { return socialIcon->sprite == instagram; }

}  // namespace hf
