#include "ui/key_controller.h"

#include <cmath>
#include <cstring>

#include "gameplay/game_controller.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/wiring.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_focus.h"
#include "platform/ui/widgets.h"
#include "rig/player_controller.h"
#include "ui/pause_screen.h"
#include "ui/screen_name.h"
#include "ui/ui_controller.h"

namespace hf {

namespace {

bool Is(const char* a, const char* b) { return std::strcmp(a, b) == 0; }
bool Shown(const Node* n) { return n && n->activeInHierarchy(); }

}  // namespace

void KeyController::CheckWiring(WiringReport& report) const {
  report.Require("KeyController.UI", UI);
  report.Require("KeyController.pause", pause);
  report.Require("KeyController.game", game);
}

bool KeyController::Click(Node* n) {
  Button* b = n ? n->GetComponent<Button>() : nullptr;
  if (!b || !b->isActiveAndEnabled() || !b->interactable) return false;
  b->HandleDown();
  b->HandleUp(true);
  return true;
}

Node* KeyController::MainButton(const char* s) const {
  if (Is(s, "menu")) return UI->menu->FindChild("startGameButton");
  if (Is(s, "info")) {
    if (Shown(UI->challengeInfo)) return UI->challengeInfoButtonGo;
    if (Shown(UI->shopInfo))
      return Shown(UI->shopInfoButtonEquip) ? UI->shopInfoButtonEquip : UI->shopInfoButtonTry;
    return UI->infoCloseButton;
  }
  if (Is(s, "gameover"))
    return game->gameMode == GameMode::CHALLENGE ? UI->backToChallengesButton : UI->restartButton;
  if (Is(s, "revive")) return UI->reviveButton;
  if (Is(s, "pause")) return pause->pauseResumeButton;
  if (Is(s, "prize")) return UI->prizeLaunchButton;
  return nullptr;
}

bool KeyController::Back(const char* s) {
  if (Is(s, "info")) return Click(UI->infoCloseButton);
  if (Is(s, "shop")) return Click(UI->shopBackButton);
  if (Is(s, "challenges")) return Click(UI->challengesBackButton);
  if (Is(s, "prize")) return Click(UI->prizeBackButton);
  if (Is(s, "pause")) return Click(pause->pauseResumeButton);
  if (Is(s, "revive")) return Click(UI->reviveContainer->FindChild("reviveSkipButton"));
  if (Is(s, "gameover")) {
    if (Shown(UI->bestScoresPanel)) {
      UI->CloseBestScores();
      return true;
    }
    return Click(game->gameMode == GameMode::CHALLENGE ? UI->backToChallengesButton
                                                       : UI->restartButton);
  }
  if (Is(s, "menu") && Shown(UI->soundButton)) {  // the settings row folds away first
    UI->ToggleSettings();
    return true;
  }
  return false;
}

void KeyController::Navigate(UiFocus& focus) {
  Engine& e = Engine::Get();
  const Input& in = e.input;
  if (in.GetKeyDown(Key::Tab)) focus.Next(e, 1);
  struct Way {
    Key key;
    PadButton pad;
    Vec2 dir;
  } ways[] = {{Key::Up, PadButton::DpadUp, {0, 1}},
              {Key::Down, PadButton::DpadDown, {0, -1}},
              {Key::Left, PadButton::DpadLeft, {-1, 0}},
              {Key::Right, PadButton::DpadRight, {1, 0}}};
  for (const Way& w : ways)
    if (in.GetKeyDown(w.key) || in.GetPadButtonDown(w.pad)) focus.Move(e, w.dir);
  // A stick pushed past half way steps once; it must come back before it steps again.
  Vec2 stick = in.padStick();
  auto pushed = [](Vec2 v) { return std::fmax(std::fabs(v.x), std::fabs(v.y)) > 0.5f; };
  if (pushed(stick) && !pushed(stickWas_)) {
    Vec2 dir = std::fabs(stick.x) > std::fabs(stick.y) ? Vec2(stick.x > 0 ? 1 : -1, 0)
                                                       : Vec2(0, stick.y > 0 ? 1 : -1);
    focus.Move(e, dir);
  }
  stickWas_ = stick;
}

void KeyController::Update() {
  Engine& e = Engine::Get();
  const Input& in = e.input;
  UiFocus* focus = e.Service<UiFocus>();
  if (in.GetKeyDown(Key::M)) UI->ChangeSoundButtonState(false);
  const char* s = ScreenOf(UI, pause, game->player ? game->player->node() : nullptr);
  if (Is(s, "run")) {
    if (focus) focus->Hide();  // the arrows steer the hoop now
    if (in.GetKeyDown(Key::P) || in.GetKeyDown(Key::Escape) ||
        in.GetPadButtonDown(PadButton::Start))
      pause->Pause();
    return;
  }
  if (Is(s, "loading") || Is(s, "countdown")) return;
  if (Is(s, "pause") && (in.GetKeyDown(Key::P) || in.GetPadButtonDown(PadButton::Start))) {
    pause->Resume();
    return;
  }
  if (focus) Navigate(*focus);
  bool enter = in.GetKeyDown(Key::Enter) || in.GetPadButtonDown(PadButton::A);
  if (enter && focus && focus->PressFocused(e)) return;
  if (enter || in.GetKeyDown(Key::Space)) {
    Click(MainButton(s));
    return;
  }
  if (in.GetKeyDown(Key::Escape) || in.GetKeyDown(Key::Backspace) ||
      in.GetPadButtonDown(PadButton::B))
    Back(s);
}

}  // namespace hf
