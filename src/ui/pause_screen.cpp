/*
 * Freezes a run, then leads back into it or out of it. Pause stops the game and shows canvas and
 * panel; Resume hides only the panel and starts Count, which calls itself through delayed tweens
 * until Leave hides the canvas and lets the game move. Those tweens have this object as their
 * target, so killing its tweens cancels a count.
 */
#include "ui/pause_screen.h"

#include <string>

#include "gameplay/game_controller.h"
#include "gameplay/sound_controller.h"
#include "platform/core/engine.h"
#include "platform/core/wiring.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"

namespace hf {

namespace {
constexpr float kStepSeconds = 1.0f;
bool Shown(const Node* n) { return n && n->activeInHierarchy(); }
}  // namespace

// A waiting count step holds this pointer, so it must not outlive the object. The engine may
// already be gone here, hence TryGet.
PauseScreen::~PauseScreen() {
  if (Engine* e = Engine::TryGet()) e->tweens.Kill(this);
}

void PauseScreen::CheckWiring(WiringReport& report) const {
  report.Require("PauseScreen.canvas", canvas);
  report.Require("PauseScreen.panel", panel);
  report.Require("PauseScreen.pauseResumeButton", pauseResumeButton);
  report.Require("PauseScreen.pauseRestartButton", pauseRestartButton);
  report.Require("PauseScreen.pauseMenuButton", pauseMenuButton);
  report.Require("PauseScreen.pauseCounter", pauseCounter);
  report.Require("PauseScreen.game", game);
}

bool PauseScreen::shown() const { return canvas && Shown(canvas->node()) && Shown(panel); }
bool PauseScreen::counting() const {
  return canvas && Shown(canvas->node()) && Shown(pauseCounter->node());
}

bool PauseScreen::Pause() {
  // A count under way passes this test: Resume has hidden the panel, so shown() is false.
  if (!game || !game->playing || shown()) return false;
  Engine& e = Engine::Get();
  e.tweens.Kill(this);  // a count under way starts again after this pause
  e.SetGamePaused(true);
  canvas->node()->SetActive(true);
  panel->SetActive(true);
  pauseCounter->node()->SetActive(false);
  return true;
}

void PauseScreen::Resume() {
  if (!shown()) return;
  panel->SetActive(false);
  Count(kResumeSeconds);
}

// From 3 the ticks sound at pitch 1.0, 1.1 and 1.2, one second apart; the call with 0 then leaves,
// three seconds after Resume.
void PauseScreen::Count(int n) {
  if (n <= 0) {
    Leave();
    return;
  }
  Node* counter = pauseCounter->node();
  counter->SetActive(true);
  pauseCounter->SetText(std::to_string(n));
  if (game && game->soundController)
    game->soundController->PlayPitch(Sounds::CLOCK, 1.0f + 0.1f * float(kResumeSeconds - n), 1.0f);
  // Real time: the game's own clocks stand until the count is over.
  Engine& e = Engine::Get();
  // A punch cut short would leave the counter off its size, so it is ended and the scale set back
  // to 1 first.
  e.tweens.Kill(counter);
  counter->SetLocalScale(Vec3(1));
  e.tweens.PunchScale(counter, Vec3(0.25f), 0.4f, 6, 1).SetTimeBase(TimeBase::Real);
  e.tweens
      .DelayedCall(
          kStepSeconds, [this, n] { Count(n - 1); }, TimeBase::Real)
      .SetTarget(this);
}

void PauseScreen::Leave() {
  Engine& e = Engine::Get();
  e.tweens.Kill(this);
  e.tweens.Kill(pauseCounter->node());
  canvas->node()->SetActive(false);
  e.SetGamePaused(false);
}

// Works only from the panel, not during the count. Leave comes first so that the new run starts
// with the game unpaused.
void PauseScreen::Restart() {
  if (!shown()) return;
  Leave();
  game->RestartRun();
}

void PauseScreen::ToMenu() {
  if (!shown()) return;
  Leave();
  game->AbandonRun();
  // CheckWiring does not require onMenu, so it may be empty.
  if (onMenu) onMenu();
}

}  // namespace hf
