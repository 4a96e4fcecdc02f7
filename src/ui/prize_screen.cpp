// UIController: the prize screen. The move there from the menu with the machine's entrance,
// the launch buttons and the menu's prize mark kept in step with the recharge timer, the way
// back, and the calls the machine makes to the screens and the run (its hooks).
#include "customization/prize_machine_controller.h"
#include "customization/slot_wheel_controller.h"
#include "gameplay/game_controller.h"
#include "gameplay/sound_controller.h"
#include "persistence/timer_controller.h"
#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "rig/player_controller.h"
#include "ui/ui_controller.h"
#include "ui/ui_wiring.h"

namespace hf {

namespace {
constexpr float kBackButtonDelay = 0.5f;
constexpr float kLaunchButtonsDelay = 0.6f;
constexpr float kEntranceZ = -7.5f;
constexpr float kEntranceSeconds = 0.5f;

void ShowRig(bool shown) {
  GameController* gc = GameController::instance;
  if (gc) gc->player->node()->SetActive(shown);
}
SoundController* Sound() {
  GameController* gc = GameController::instance;
  return gc ? gc->soundController : nullptr;
}
}  // namespace

void UIController::CheckPrizeWiring(WiringReport& report) const {
  HF_UI_REQUIRE(report, prize);
  HF_UI_REQUIRE(report, prizeMachine);
  HF_UI_REQUIRE(report, prizeLaunchButton);
  HF_UI_REQUIRE(report, prizeLaunchButtonVideo);
  HF_UI_REQUIRE(report, prizeTimeNotificationContainer);
  HF_UI_REQUIRE(report, prizeBackButton);
}

void UIController::InitPrizeMachine() {
  PrizeMachineController* m = prizeMachine;
  m->node()->SetActive(false);
  PrizeMachineHooks& h = m->hooks;
  h.playClip = [](const AudioClip* clip, float pitch, float volume) {
    if (SoundController* s = Sound()) {
      if (pitch > 0)
        s->PlayPitch(clip, pitch, volume);
      else
        s->Play(clip, volume);
    }
  };
  for (SlotWheelController* w : m->wheels) w->playSound = h.playClip;
  h.playFirework = [](float volume) {
    if (SoundController* s = Sound()) s->Play(Sounds::FIREWORK, volume);
  };
  h.showUIElement = [this](Node* obj, float delay) { ShowUIElement(obj, delay); };
  h.refreshPrize = [this] { RefreshPrize(); };
  h.openWonItemInfo = [this] { OpenInfo(InfoType::UNLOCKED_ITEM); };
  // The skin pages and Equip read the machine's last win.
  PrizeWonItem = [](ItemType* type) -> Node* {
    GameController* gc = GameController::instance;
    if (!gc) return nullptr;
    PrizeMachineController* pm = gc->UI->prizeMachine;
    *type = pm->wonItemType;
    return pm->wonItem;
  };
  h.skinWon = [] {
    if (GameController* gc = GameController::instance) gc->shouldRequestReview = true;
  };
  h.canLaunchEarned = [this] {
    return prize->node()->activeInHierarchy() && !info->node()->activeInHierarchy();
  };
  // The mark and the buttons follow the timer as soon as it connects or runs out.
  m->prizeMachineTimer->onReady.AddListener([this] { RefreshPrize(); });
  m->prizeMachineTimer->onConnected.AddListener([this] { RefreshPrize(); });
}

void UIController::MenuToPrize() {
  PrizeMachineController* m = prizeMachine;
  // With nothing left to win (every skin, or every regular skin, unlocked) the machine is
  // not offered: the all-unlocked page says so.
  bool allWon = shopController->GetUnlockedPercent() == 1;
  if (allWon || !m->HasPrizeLeft()) {
    RefreshPrize();  // the mark goes too
    OpenInfo(InfoType::ALL_UNLOCKED);
    return;
  }
  ResetMenu();
  prize->node()->SetActive(true);
  SetShown(RootCanvasNode(), false);
  ShowRig(false);
  m->node()->SetActive(true);
  m->Init();
  ShowUIElement(prizeBackButton, kBackButtonDelay);
  ShowUIElement(prizeLaunchButton, kLaunchButtonsDelay);
  ShowUIElement(prizeLaunchButtonVideo, kLaunchButtonsDelay);
  RefreshPrize();
  Node* n = m->node();
  Vec3 p = n->position();
  n->SetPosition(Vec3(p.x, p.y, kEntranceZ));
  Engine::Get().tweens.MoveZ(n, 0, kEntranceSeconds).SetEase(Ease::OutCubic);
}

void UIController::RefreshPrize() {
  PrizeMachineController* m = prizeMachine;
  if (m->processing) return;
  bool ready = m->prizeMachineTimer->IsReady();
  SetShown(prizeLaunchButton, ready);
  SetShown(prizeLaunchButtonVideo, !ready);
  SetShown(prizeTimeNotificationContainer, !ready);
  bool left = m->HasPrizeLeft() && !(shopController->GetUnlockedPercent() >= 1);
  SetShown(prizeMachineAttention, ready && left);
}

void UIController::PrizeToMenu() {
  prize->node()->SetActive(false);
  SetShown(RootCanvasNode(), true);
  ShowRig(true);
  prizeMachine->node()->SetActive(false);
  InitMenu();
}

}  // namespace hf
