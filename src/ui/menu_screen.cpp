// MenuScreen: the loading logo, the menu's showing and its own controls (settings buttons,
// switches, progress, marks).
#include "ui/menu_screen.h"

#include <string>

#include "challenges/challenges_controller.h"
#include "customization/shop_controller.h"
#include "gameplay/ball_controller.h"
#include "gameplay/first_minute_tips.h"
#include "gameplay/game_controller.h"
#include "persistence/settings_keys.h"
#include "persistence/storage.h"
#include "platform/core/engine.h"
#include "platform/core/wiring.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "services/custom_native.h"
#include "services/custom_utils.h"
#include "ui/screen_effects.h"

// Same scheme as the info panel's macro: the field's name becomes the text of the report line.
#define HF_MENU_REQUIRE(report, field) (report).Require("MenuScreen." #field, p_.field)

namespace hf {

namespace {
// The finger swings between local x -100 and 100, one second each way.
constexpr float kFingerReach = 100;
constexpr float kFingerSeconds = 1;
const Vec3 kLogoBallRest{-78.85f, -15.5f, 0};
const Vec2 kLogoMenuPosition{0, 284.71f};

// The node must carry a RectTransform; CheckWiring asks for the logo's.
void SetAnchored(Node* n, Vec2 p) { n->GetComponent<RectTransform>()->SetAnchoredPosition(p); }
}  // namespace

MenuScreen::~MenuScreen() {
  if (Engine* e = Engine::TryGet()) e->tweens.Kill(this);
}

// vibrationOffSlash is absent from the list because it may be unwired; ChangeVibrationButtonState
// tests it.
void MenuScreen::CheckWiring(WiringReport& report) const {
  // A part of a field is named only when the field itself is there: one line per fault.
  HF_MENU_REQUIRE(report, menu);
  HF_MENU_REQUIRE(report, logo);
  if (p_.logo)
    report.Require("MenuScreen.logo's RectTransform", p_.logo->GetComponent<RectTransform>());
  HF_MENU_REQUIRE(report, logoBall);
  HF_MENU_REQUIRE(report, tutorialFinger);
  if (p_.tutorialFinger)
    report.Require("MenuScreen.tutorialFinger's parent (the hint group)",
                   p_.tutorialFinger->parent());
  HF_MENU_REQUIRE(report, menuBestScoreText);
  if (p_.menuBestScoreText)
    report.Require("MenuScreen.menuBestScoreText's parent", p_.menuBestScoreText->node()->parent());
  HF_MENU_REQUIRE(report, settingsButton);
  HF_MENU_REQUIRE(report, soundButton);
  HF_MENU_REQUIRE(report, soundOff);
  HF_MENU_REQUIRE(report, vibrationButton);
  HF_MENU_REQUIRE(report, vibrationOff);
  HF_MENU_REQUIRE(report, gdprButton);
  HF_MENU_REQUIRE(report, customizationButton);
  HF_MENU_REQUIRE(report, customizationButtonAttention);
  HF_MENU_REQUIRE(report, customizationProgressBar);
  HF_MENU_REQUIRE(report, challengesButton);
  HF_MENU_REQUIRE(report, challengesButtonAttention);
  HF_MENU_REQUIRE(report, challengesProgressBar);
  HF_MENU_REQUIRE(report, prizeMachineButton);
  HF_MENU_REQUIRE(report, prizeMachineAttention);
  report.Require("MenuScreen.run", run);
  report.Require("MenuScreen.shop", shop);
  report.Require("MenuScreen.challenges", challenges);
}

// Starts two endless tweens, on the logo and its ball, which run until ProceedToGame kills them.
// The children hidden here come back with RevealMenu.
void MenuScreen::ShowLoading() {
  TweenEngine& tw = Engine::Get().tweens;
  SetAnchored(p_.logo, Vec2(0));
  // Only the logo group ("Logo..." children, case-sensitive) stays on the menu.
  for (size_t i = 0; i < p_.menu->childCount(); ++i) {
    Node* c = p_.menu->child(i);
    // rfind from position 0 is a "starts with" test: "LogoBall" stays, while "logo" and "MenuLogo"
    // are hidden.
    if (c->name().rfind("Logo", 0) != 0) c->SetActive(false);
  }
  tw.Scale(p_.logo, 1.1f, 0.5f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::PingPong);
  // Every loop adds another full turn about the ball's own x axis from where the last one ended,
  // and the linear ease keeps the speed even across the seam.
  tw.LocalRotate(p_.logoBall->node(), Vec3(-360, 0, 0), 0.5f, RotateMode::LocalAxisAdd)
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Incremental);
}

void MenuScreen::ProceedToGame() {
  TweenEngine& tw = Engine::Get().tweens;
  // Killed before the angles are set, since a live spin would overwrite them on its next step. The
  // logo's tween goes before its move for the same order.
  tw.Kill(p_.logoBall->node());
  p_.logoBall->node()->SetLocalEulerAngles(kLogoBallRest);
  tw.Kill(p_.logo);
  SetAnchored(p_.logo, kLogoMenuPosition);
}

// Activates every direct child, whatever its state was before loading. Show then decides which of
// the finer parts stay hidden.
void MenuScreen::RevealMenu() {
  for (size_t i = 0; i < p_.menu->childCount(); ++i) p_.menu->child(i)->SetActive(true);
}

void MenuScreen::SetMenuShown(bool shown) { SetShown(p_.menu, shown); }

// Brings the whole menu to its opening state on each call, so nothing left from the last showing
// matters. The delays stagger the pop-ins: logo at 0, settings at 0.5, then the three lower
// buttons at 0.6, 0.7 and 0.8 seconds.
void MenuScreen::Show() {
  Node* menu = p_.menu;
  menu->SetActive(true);
  if (Node* first = menu->child(0)) first->SetActive(true);
  ShowUIElement(p_.logo, 0);
  ShowUIElement(p_.settingsButton, 0.5f);
  // The goal to beat; nothing to show before the first score.
  SetShown(p_.menuBestScoreText->node()->parent(), Storage::bestScore > 0);
  p_.menuBestScoreText->SetText(std::to_string(Storage::bestScore));
  ShowUIElement(p_.menuBestScoreText->node()->parent(), 0.5f);
  // The settings buttons start closed.
  SetShown(p_.soundButton, false);
  // Folding the row here also means that the next ToggleSettings opens it, as that method goes by
  // the sound button's state.
  SetShown(p_.vibrationButton, false);
  SetShown(p_.gdprButton, false);
  Vec3 p = p_.tutorialFinger->localPosition();
  // The swing runs from wherever the finger stands to the far end. Left at x = 40 by an earlier
  // showing, it would only cover 40 to 100, so it is put back at -100 first.
  p_.tutorialFinger->SetLocalPosition(Vec3(-kFingerReach, p.y, 0));
  Engine::Get()
      .tweens.LocalMoveX(p_.tutorialFinger, kFingerReach, kFingerSeconds)
      .SetEase(Ease::InOutSine)
      .SetLoops(-1, LoopType::PingPong);
  // The hint of how to move the hoop, until the player has caught a ball with it once.
  bool learned = run->tips && run->tips->Shown(FirstMinuteTips::MOVE);
  // Without a tips object the move counts as not learned and the hint is shown.
  SetShown(p_.tutorialFinger->parent(), !learned);
  if (!learned) ShowUIElement(p_.tutorialFinger->parent(), 1.2f);
  ShowUIElement(p_.customizationButton, 0.6f);
  ShowUIElement(p_.challengesButton, 0.7f);
  ShowUIElement(p_.prizeMachineButton, 0.8f);
  // True only redraws the marks from the stored settings; false here would flip the player's
  // choice at every showing.
  ChangeSoundButtonState(true);
  ChangeVibrationButtonState(true);
  // The share is used directly as a horizontal scale, so 0.25 draws a quarter of the bar.
  ShowProgress(p_.customizationProgressBar, p_.customizationButton, shop->GetUnlockedPercent());
  ShowProgress(p_.challengesProgressBar, p_.challengesButton, challenges->GetProgressPercent());
  // Both flags must be set. They are cleared before the request, so the next showing does not ask
  // again.
  if (run->shouldRequestReview && run->reviewRequestApproved) {
    run->shouldRequestReview = false;
    run->reviewRequestApproved = false;
    CustomNative::RequestReview();
    SetShown(p_.challengesButtonAttention, true);
  }
}

// The shadow blends between the two colours by the bar's scale: at share 0.5 the defaults give red
// 0.30, green 0.425 and blue 0.145. A button without a Shadow gets just the bar.
void MenuScreen::ShowProgress(Node* bar, Node* button, float share) const {
  bar->SetLocalScale(Vec3(share, 1, 1));
  if (auto* sh = button->GetComponent<Shadow>())
    sh->effectColor = Lerp(p_.defaultShadowColor, p_.completedShadowColor, bar->localScale().x);
}

// Ends the finger's endless swing, which Show starts afresh.
void MenuScreen::Hide() { Engine::Get().tweens.Kill(p_.tutorialFinger, false); }

void MenuScreen::ToggleSettings() {
  // The sound button's own state tells whether the row is open, so the three buttons have to be
  // shown and hidden together with it.
  if (p_.soundButton->activeSelf()) {
    SetShown(p_.soundButton, false);
    SetShown(p_.vibrationButton, false);
    SetShown(p_.gdprButton, false);
    return;
  }
  SetShown(p_.soundButton, true);
  SetShown(p_.vibrationButton, true);
  ShowUIElement(p_.soundButton, 0);
  ShowUIElement(p_.vibrationButton, 0.1f);
  // Elsewhere the button stays hidden, as Show left it; folding hides it without asking about the
  // country.
  if (CustomUtils::IsInGDPRCountry()) {
    SetShown(p_.gdprButton, true);
    ShowUIElement(p_.gdprButton, 0.2f);
  }
}

void MenuScreen::ChangeSoundButtonState(bool refresh) {
  // A sound value of 1 becomes 0 and any other value becomes 1, so an odd stored value ends up as
  // on.
  if (!refresh) Storage::Save(keys::kSound, Storage::sound != 1 ? 1 : 0);
  // The mark is drawn from the stored value, read after the save. With nothing stored the default
  // of 1 leaves the mark hidden.
  SetShown(p_.soundOff, GetSettings().GetInt(keys::kSound, 1) == 0);
}

void MenuScreen::ChangeVibrationButtonState(bool refresh) {
  if (!refresh) {
    Storage::Save(keys::kVibration, Storage::vibration != 1 ? 1 : 0);
    // Called after the save and for both directions of the switch, so it comes when the new
    // setting is already stored.
    run->Vibrate();
  }
  // The mark's sense is the opposite of the sound mark's: it shows while vibration is on.
  bool on = GetSettings().GetInt(keys::kVibration, 1) == 1;
  SetShown(p_.vibrationOff, on);
  // Off reads as plainly as the sound's: the same red slash, not just missing buzz lines.
  if (p_.vibrationOffSlash) SetShown(p_.vibrationOffSlash, !on);
}

// Dresses the logo's ball in the selected skin. Material and mesh are shared with the skin's own
// renderer, not copied.
void MenuScreen::ApplyBallToLogo() {
  Node* skin = shop->selectedBall;
  if (!skin) return;  // no ball applied yet
  MeshRenderer* logoBall = p_.logoBall;
  if (auto* r = skin->GetComponent<MeshRenderer>()) {
    logoBall->SetSharedMaterial(r->sharedMaterial());
    logoBall->mesh = r->mesh;
  }
  // The ball takes the skin's idle pose tilted 30 degrees further about x: an idle rotation of (0,
  // 90, 0) becomes (30, 90, 0). A skin without a BallController leaves the angles as they were.
  // ProceedToGame sets its own angles, so a later call to it replaces this pose.
  if (auto* ball = skin->GetComponent<BallController>()) {
    Vec3 e = ball->idleRotation;
    logoBall->node()->SetLocalEulerAngles(Vec3(e.x + 30, e.y, e.z));
  }
}

void MenuScreen::SetCustomizationMark(bool shown) {
  SetShown(p_.customizationButtonAttention, shown);
}
// Show can raise this mark by itself after a review request, and nothing in this class lowers it
// except a call here with false.
void MenuScreen::SetChallengesMark(bool shown) { SetShown(p_.challengesButtonAttention, shown); }
void MenuScreen::SetPrizeMark(bool shown) { SetShown(p_.prizeMachineAttention, shown); }

}  // namespace hf
