/*
 * Turns key and pad presses into the button presses and screen calls a tap would cause. Each
 * Update asks ScreenOf for the current screen's name, and that string decides what the keys mean:
 * pausing in a run, nothing while loading or counting down, and focus moves, the main button or
 * back elsewhere. MainButton and Back look up the node for the name, and Click presses it only if
 * a tap could reach it. The branches in Update return early, so their order settles which action
 * wins when several keys go down in one frame.
 */
#include "ui/key_controller.h"

#include <cmath>
#include <cstring>

#include "customization/prize_machine_controller.h"
#include "gameplay/game_controller.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/wiring.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_focus.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/widgets.h"
#include "rig/player_controller.h"
#include "ui/challenges_screen.h"
#include "ui/info_panel.h"
#include "ui/menu_screen.h"
#include "ui/pause_screen.h"
#include "ui/run_screens.h"
#include "ui/screen_name.h"
#include "ui/shop_screen.h"
#include "ui/ui_controller.h"

namespace hf {

namespace {

// Compares the characters, as == would compare addresses. Neither string may be null.
bool Is(const char* a, const char* b) { return std::strcmp(a, b) == 0; }
// False also when a parent is hidden, so a button on a closed page does not count as shown.
bool Shown(const Node* n) { return n && n->activeInHierarchy(); }

}  // namespace

void KeyController::CheckWiring(WiringReport& report) const {
  // UI's shopScreen and prizeMachine are not checked here; MainButton and Back test them where
  // they are used.
  report.Require("KeyController.UI", UI);
  report.Require("KeyController.pause", pause);
  report.Require("KeyController.game", game);
}

// Accepts null, so callers can pass on the result of MainButton without testing it.
bool KeyController::Click(Node* n) {
  Button* b = n ? n->GetComponent<Button>() : nullptr;
  if (!b || !b->isActiveAndEnabled() || !b->interactable) return false;
  // Only what a tap could press: nothing under an ad or a panel. A button still popping in
  // (no size yet) counts as where it is about to be.
  Engine& e = Engine::Get();
  ScreenRect r = ui::PixelRect(*n, e.input.screenWidth(), e.input.screenHeight());
  // Tests the centre of the button: a rect at (100, 40) sized 200 by 50 is probed at (200, 65). If
  // anything else is hit there, the press is refused.
  if (r.width > 0 && r.height > 0 &&
      tester_.HitTest(e, Vec2(r.x + r.width / 2, r.y + r.height / 2)).button != b)
    return false;
  // Down and up happen in one call, so the button is not left held between frames.
  b->HandleDown();
  b->HandleUp(true);
  return true;
}

Node* KeyController::MainButton(const char* s) const {
  const RunScreens::Parts& run = UI->runScreens->parts();
  const InfoPanel::Parts& info = UI->info->parts();
  // Found by node name, so renaming the node in the scene breaks this key.
  if (Is(s, "menu")) return UI->menu->parts().menu->FindChild("startGameButton");
  if (Is(s, "info")) {
    // InfoPanel::Open shows one page at a time, so the order of these tests does not matter; the
    // all-unlocked page falls through to the close button.
    if (Shown(info.challengeInfo)) return info.challengeInfoButtonGo;
    if (Shown(info.shopInfo))
      return Shown(info.shopInfoButtonEquip) ? info.shopInfoButtonEquip : info.shopInfoButtonTry;
    return info.infoCloseButton;
  }
  if (Is(s, "gameover"))
    return game->gameMode == GameMode::CHALLENGE ? run.backToChallengesButton : run.restartButton;
  if (Is(s, "revive")) return run.reviveButton;
  if (Is(s, "pause")) return pause->pauseResumeButton;
  if (Is(s, "prize") && UI->prizeMachine) return UI->prizeMachine->prizeLaunchButton;
  return nullptr;
}

bool KeyController::Back(const char* s) {
  const RunScreens::Parts& run = UI->runScreens->parts();
  if (Is(s, "info")) return Click(UI->info->parts().infoCloseButton);
  if (Is(s, "shop")) return UI->shopScreen && Click(UI->shopScreen->parts().shopBackButton);
  if (Is(s, "challenges")) return Click(UI->challengesScreen->parts().challengesBackButton);
  if (Is(s, "prize")) return UI->prizeMachine && Click(UI->prizeMachine->prizeBackButton);
  if (Is(s, "pause")) return Click(pause->pauseResumeButton);
  // Also a lookup by name, inside the offer's container.
  if (Is(s, "revive")) return Click(run.reviveContainer->FindChild("reviveSkipButton"));
  if (Is(s, "gameover")) {
    // The list is closed by the first press; the next one leaves the game over screen.
    if (Shown(run.bestScoresPanel)) {
      UI->runScreens->CloseBestScores();
      return true;
    }
    return Click(game->gameMode == GameMode::CHALLENGE ? run.backToChallengesButton
                                                       : run.restartButton);
  }
  // The sound button stands for the whole row, as it does in ToggleSettings. With the row folded
  // there is nothing to go back to and the result is false.
  if (Is(s, "menu") && Shown(UI->menu->parts().soundButton)) {  // the settings row folds first
    UI->menu->ToggleSettings();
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
  // An arrow and the d-pad pressed the same way in one frame make one move, while two different
  // directions make two.
  for (const Way& w : ways)
    if (in.GetKeyDown(w.key) || in.GetPadButtonDown(w.pad)) focus.Move(e, w.dir);
  // A stick pushed past half way steps once; it must come back before it steps again.
  Vec2 stick = in.padStick();
  // The larger axis decides: (0.4, 0.6) is a push, (0.5, 0) is not yet one.
  auto pushed = [](Vec2 v) { return std::fmax(std::fabs(v.x), std::fabs(v.y)) > 0.5f; };
  if (pushed(stick) && !pushed(stickWas_)) {
    // Diagonals are reduced to the stronger axis: (0.7, 0.6) moves right. Equal axes move up or
    // down.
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
  // Stands before the screen tests and their returns, so it works during loading and in a run too.
  // False asks for a flip, not a redraw.
  if (in.GetKeyDown(Key::M)) UI->menu->ChangeSoundButtonState(false);
  const char* s = ScreenOf(UI, pause, game->player ? game->player->node() : nullptr);
  if (Is(s, "run")) {
    if (focus) focus->Hide();  // the arrows steer the hoop now
    if (in.GetKeyDown(Key::P) || in.GetKeyDown(Key::Escape) ||
        in.GetPadButtonDown(PadButton::Start))
      pause->Pause();
    return;
  }
  if (Is(s, "loading") || Is(s, "countdown")) return;
  // P and Start resume directly; Escape and B reach the resume button through Back.
  if (Is(s, "pause") && (in.GetKeyDown(Key::P) || in.GetPadButtonDown(PadButton::Start))) {
    pause->Resume();
    return;
  }
  if (focus) Navigate(*focus);
  bool enter = in.GetKeyDown(Key::Enter) || in.GetPadButtonDown(PadButton::A);
  // When no focused button takes the press, Enter falls through to the main button. Space skips
  // this step and goes straight there.
  if (enter && focus && focus->PressFocused(e)) return;
  if (enter || in.GetKeyDown(Key::Space)) {
    Click(MainButton(s));
    // Returns even if the click was refused, so a press of Space never ends up as going back.
    return;
  }
  if (in.GetKeyDown(Key::Escape) || in.GetKeyDown(Key::Backspace) ||
      in.GetPadButtonDown(PadButton::B))
    Back(s);
}

}  // namespace hf
