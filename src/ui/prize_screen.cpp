// PrizeScreen: the move in with the machine's entrance, the launch buttons after the recharge
// timer, the way out, and the machine's sounds.
#include "ui/prize_screen.h"

#include "customization/prize_machine_controller.h"
#include "customization/slot_wheel_controller.h"
#include "gameplay/sound_controller.h"
#include "persistence/timer_controller.h"
#include "platform/core/engine.h"
#include "platform/core/wiring.h"
#include "platform/ui/canvas.h"
#include "services/custom_utils.h"
#include "ui/screen_effects.h"

namespace hf {

namespace {
constexpr float kBackButtonDelay = 0.5f;
constexpr float kLaunchButtonsDelay = 0.6f;
// The machine starts at this z and rolls to 0.
constexpr float kEntranceZ = -7.5f;
constexpr float kEntranceSeconds = 0.5f;
}  // namespace

void PrizeScreen::CheckWiring(WiringReport& report) const {
  report.Require("PrizeScreen.prize", p_.prize);
  report.Require("PrizeScreen.machine", machine);
  report.Require("PrizeScreen.sounds", sounds);
}

bool PrizeScreen::Shown() const { return p_.prize->node()->activeInHierarchy(); }

// The sound hooks keep the pointer that sounds holds now, so sounds must be wired before this
// call, and changing it later does not reach them.
void PrizeScreen::Init() {
  PrizeMachineController* m = machine;
  m->node()->SetActive(false);
  PrizeMachineHooks& h = m->hooks;
  SoundController* s = sounds;
  h.playClip = [s](const AudioClip* clip, float pitch, float volume) {
    // A pitch of 0 or less means the clip is played without a pitch of its own.
    if (pitch > 0)
      s->PlayPitch(clip, pitch, volume);
    else
      s->Play(clip, volume);
  };
  // The wheels take the hook as it stands, so playClip must be set before this loop.
  for (SlotWheelController* w : m->wheels) w->playSound = h.playClip;
  h.playFirework = [s](float volume) { s->Play(Sounds::FIREWORK, volume); };
  h.showUIElement = [](Node* obj, float delay) { ShowUIElement(obj, delay); };
}

bool PrizeScreen::HasPrizeLeft() const {
  return machine->shop->GetUnlockedPercent() != 1 && machine->HasPrizeLeft();
}

// The pop-ins only animate scale and activate nothing. Which launch button can be seen is decided
// by Refresh, through SetShown.
void PrizeScreen::Show() {
  PrizeMachineController* m = machine;
  p_.prize->node()->SetActive(true);
  m->node()->SetActive(true);
  m->Init();
  ShowUIElement(m->prizeBackButton, kBackButtonDelay);
  ShowUIElement(m->prizeLaunchButton, kLaunchButtonsDelay);
  ShowUIElement(m->prizeLaunchButtonVideo, kLaunchButtonsDelay);
}

// Jumps the machine to z -7.5, keeping x and y, then eases it to 0 over half a second. Show does
// not call this, so the caller does both.
void PrizeScreen::Enter() {
  Node* n = machine->node();
  Vec3 p = n->position();
  n->SetPosition(Vec3(p.x, p.y, kEntranceZ));
  Engine::Get().tweens.MoveZ(n, 0, kEntranceSeconds).SetEase(Ease::OutCubic);
}

void PrizeScreen::Hide() {
  p_.prize->node()->SetActive(false);
  machine->node()->SetActive(false);
}

// Refresh does not test this itself; its caller has to hold it back during a spin.
bool PrizeScreen::Spinning() const { return machine->processing; }

// With the timer still running but reachable and an ad network present, the video button and the
// time notice show, the timed button hides, and the result is false.
bool PrizeScreen::Refresh() {
  PrizeMachineController* m = machine;
  bool ready = m->prizeMachineTimer->IsReady();
  bool unreachable = m->prizeMachineTimer->Unreachable();
  SetShown(m->prizeLaunchButton, ready);
  // Without an ad network there is no spin by video: only the timed one.
  SetShown(m->prizeLaunchButtonVideo, !ready && CustomUtils::HasAdNetwork());
  SetShown(m->prizeTimeNotificationContainer, !ready && !unreachable);
  if (p_.noConnection) SetShown(p_.noConnection, unreachable);
  // A ready timer alone is not enough for true: with every skin unlocked the result is false,
  // though the launch button is still shown.
  bool left = m->HasPrizeLeft() && !(m->shop->GetUnlockedPercent() >= 1);
  return ready && left;
}

}  // namespace hf
