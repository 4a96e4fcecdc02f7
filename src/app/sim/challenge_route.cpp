#include "app/sim/challenge_route.h"

#include <cstdlib>

#include "app/game_app.h"
#include "challenges/challenges_controller.h"
#include "gameplay/game_controller.h"
#include "ui/ui_controller.h"

namespace hf::app {

namespace {
constexpr int kSettleFrames = 40;     // pop-ins, the panel's growth, the list's spring
constexpr int kDragFrames = 12;       // a slow drag: the list barely glides after it
constexpr int kLostFrames = 60 * 20;  // no step forward for this long: the way is blocked
constexpr float kFullyShown = 0.9f;   // share of a button's height that must be in view
}  // namespace

void ChallengeRoute::Tap(float x, float y) {
  apply_({InputEvent::Down, 0, x, y});
  pressing_ = true;
  pressX_ = x;
  pressY_ = y;
}

bool ChallengeRoute::PressNow(GameApp& app, const std::string& name) {
  ListPressableButtons(app.engine(), buttons_);
  for (const ButtonInfo& b : buttons_) {
    if (b.name != name || !b.reachable) continue;
    Tap(b.pixels.x + b.pixels.width / 2, b.pixels.y + b.pixels.height / 2);
    return true;
  }
  return false;
}

// Drags the list a third of the screen towards the challenge's button; false while no
// challenge button shows to drag by.
bool ChallengeRoute::DragList(GameApp& app) {
  int lowest = 1 << 30, highest = 0;
  float x = 0, y = 0;
  int shown = 0;
  for (const ButtonInfo& b : buttons_) {
    int n = std::atoi(b.name.c_str());
    if (n <= 0 || std::to_string(n) != b.name) continue;
    lowest = std::min(lowest, n), highest = std::max(highest, n);
    x += b.pixels.x + b.pixels.width / 2, y += b.pixels.y + b.pixels.height / 2;
    ++shown;
  }
  if (shown == 0) return false;
  // Later challenges sit further down: the finger pushes the list up to reach them.
  float third = float(app.engine().input.screenHeight()) / 3;
  dragBy_ = number_ > highest  ? third
            : number_ < lowest ? -third
                               : (number_ * 2 > lowest + highest ? third : -third) / 4;
  dragX_ = x / float(shown);
  dragY_ = y / float(shown) - dragBy_ / 2;
  apply_({InputEvent::Down, 0, dragX_, dragY_});
  dragStep_ = 0;
  return true;
}

ChallengeRoute::Status ChallengeRoute::Step(GameApp& app) {
  if (++waited_ > kLostFrames) return Status::Lost;
  if (pressing_) {  // a tap lasts one frame: down, then up where it went down
    apply_({InputEvent::Up, 0, pressX_, pressY_});
    pressing_ = false;
    pause_ = kSettleFrames;
    return Status::Walking;
  }
  if (dragStep_ >= 0) {
    ++dragStep_;
    float t = std::min(1.0f, float(dragStep_) / float(kDragFrames));
    float y = dragY_ + dragBy_ * t;
    // A few still frames at the end so the release throws nothing.
    if (dragStep_ <= kDragFrames + 3) {
      apply_({InputEvent::Move, 0, dragX_, y});
    } else {
      apply_({InputEvent::Up, 0, dragX_, y});
      dragStep_ = -1;
      pause_ = kSettleFrames;
    }
    return Status::Walking;
  }
  if (pause_ > 0) {
    --pause_;
    return Status::Walking;
  }
  const GameController* g = GameController::instance;
  const UIController* ui = app.scene().ui;
  const ChallengesController* cc = ui ? ui->challenges : nullptr;
  if (!g || !cc) return Status::Walking;
  const std::string screen = app.ScreenName();
  if (g->playing && g->gameMode == GameMode::CHALLENGE && screen == "run") return Status::Started;
  if (screen == "menu") {
    if (PressNow(app, "challengesButton")) waited_ = 0;
  } else if (screen == "info") {
    bool ours = cc->challengeNumberCandidate == number_;
    if (PressNow(app, ours ? "challengeInfoButtonGo" : "infoCloseButton")) waited_ = 0;
  } else if (screen == "challenges") {
    ListPressableButtons(app.engine(), buttons_);
    for (const ButtonInfo& b : buttons_) {
      if (b.name != name_ || !b.reachable || b.pixels.height < b.pixels.width * kFullyShown)
        continue;
      Tap(b.pixels.x + b.pixels.width / 2, b.pixels.y + b.pixels.height / 2);
      waited_ = 0;
      return Status::Walking;
    }
    DragList(app);
  }
  return Status::Walking;
}

}  // namespace hf::app
