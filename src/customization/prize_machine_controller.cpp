/*
 * Runs a spin as a stored result followed by a timed show. Launch draws and saves the outcome,
 * then queues delayed calls that start the wheels, stop them through StopWheel and finish in
 * LaunchCompleted, which picks the ending. results_ and won_ carry the outcome to those later
 * steps, which display it without changing it. The processing flag is set by Launch and cleared by
 * Reset or Abandon, and a launch in between is turned away. The delayed calls have this object as
 * their target, so killing that target cancels them together.
 */
#include "customization/prize_machine_controller.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "customization/prize_machine_lamp_controller.h"
#include "customization/slot_wheel_controller.h"
#include "persistence/settings_keys.h"
#include "persistence/storage.h"
#include "persistence/timer_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/wiring.h"
#include "platform/particles/particle_system.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/widgets.h"

namespace hf {

namespace {
TweenEngine& Tweens() { return Engine::Get().tweens; }
void SetShown(Node* n, bool shown) { n->SetActive(shown); }
void SetScale(Node* n, float s) { n->SetLocalScale(Vec3(s)); }
}  // namespace

PrizeMachineController::~PrizeMachineController() {
  // The queued delayed calls capture this, so they must not outlive it. TryGet covers a machine
  // destroyed when there is no engine to ask.
  if (Engine* e = Engine::TryGet()) e->tweens.Kill(this);
}

void PrizeMachineController::CheckWiring(WiringReport& report) const {
  report.Require("PrizeMachineController.lever", lever);
  report.RequireThat("PrizeMachineController.wheels (3, none empty)",
                     wheels.size() == size_t(kWheels) &&
                         std::find(wheels.begin(), wheels.end(), nullptr) == wheels.end());
  report.RequireThat("PrizeMachineController.lamps (at least 4, none empty)",
                     lamps.size() >= size_t(kLamps) &&
                         std::find(lamps.begin(), lamps.end(), nullptr) == lamps.end());
  report.Require("PrizeMachineController.launchParticleSystem", launchParticleSystem);
  report.Require("PrizeMachineController.confettiParticleSystem", confettiParticleSystem);
  report.Require("PrizeMachineController.failSound", failSound.get());
  report.Require("PrizeMachineController.happySound", happySound.get());
  report.Require("PrizeMachineController.jackpotSound", jackpotSound.get());
  report.Require("PrizeMachineController.preItemSound", preItemSound.get());
  report.Require("PrizeMachineController.startSound", startSound.get());
  report.Require("PrizeMachineController.leverSound", leverSound.get());
  report.Require("PrizeMachineController.unluckySound", unluckySound.get());
  report.Require("PrizeMachineController.prizeMachineTimer", prizeMachineTimer);
  report.RequireThat("PrizeMachineController.prizeMachineReloadTimes (not empty)",
                     !prizeMachineReloadTimes.empty());
  report.Require("PrizeMachineController.shop", shop);
  report.Require("PrizeMachineController.prizeBackButton", prizeBackButton);
  report.Require("PrizeMachineController.prizeLaunchButton", prizeLaunchButton);
  report.Require("PrizeMachineController.prizeLaunchButtonVideo", prizeLaunchButtonVideo);
  report.Require("PrizeMachineController.prizeTimeNotificationContainer",
                 prizeTimeNotificationContainer);
  report.Require("PrizeMachineController.prizeStatusField", prizeStatusField);
}

void PrizeMachineController::Play(const AudioClip* clip, float volume, float pitch) {
  // The hook takes pitch before volume, the reverse of this method's own order. Left out, pitch is
  // 0, which the hook reads as the clip's own pitch.
  if (hooks.playClip) hooks.playClip(clip, pitch, volume);
}

int PrizeMachineController::PrizeStep() const {
  // An edited file or a shorter table must not index outside it.
  int last = std::max(int(prizeMachineReloadTimes.size()) - 1, 0);
  SettingsStore& store = GetSettings();
  constexpr int kNone = std::numeric_limits<int>::min();
  int step = store.GetInt(keys::kPrizeStep, kNone);
  // GetInt gives back kNone both for an absent key and for a value that is not a number; HasKey
  // tells the two apart. Only the absent key means a first spin, step 0.
  if (step == kNone && store.HasKey(keys::kPrizeStep)) {
    // Text where a number belongs reads as the number it spells, else as the last step: a
    // damaged file must not hand out the first spin's sure win.
    const std::string text = store.GetString(keys::kPrizeStep, "");
    char* end = nullptr;
    long n = std::strtol(text.c_str(), &end, 10);
    // The text counts as a number only if strtol consumed all of it. With three reload times last
    // is 2, so "1" gives 1, "99" gives 2 and "2x" gives 2 as the fallback. Clamping while still a
    // long keeps a huge value from being cut by the cast to int.
    bool number = !text.empty() && end && *end == '\0';
    step = number ? int(std::clamp(n, 0L, long(last))) : last;
    if (!badStepSaid_)
      HF_ERROR("prize machine: the stored \"%s\" is text (\"%.40s\"), not a number; read as %d",
               keys::kPrizeStep, text.c_str(), step);
    badStepSaid_ = true;
  } else if (step == kNone) {
    step = 0;
  }
  return std::clamp(step, 0, last);
}

bool PrizeMachineController::HasPrizeLeft() const {
  for (ItemType k : {ItemType::BALL, ItemType::HOOP, ItemType::NET})
    if (shop->HasAvailableLocked(k, SkinUnlockType::REGULAR)) return true;
  return false;
}

void PrizeMachineController::Init() {
  for (SlotWheelController* w : wheels) w->Reset();
  processing = false;
  PlayAnimation(PrizeMachineAnimationType::IDLE);
}

void PrizeMachineController::LaunchEarned() {
  bool onScreen = isActiveAndEnabled() && (!hooks.canLaunchEarned || hooks.canLaunchEarned());
  if (processing || !onScreen) {
    earnedPending_ = true;  // watched to the end: it is owed, not lost
    return;
  }
  Launch(false);
}

void PrizeMachineController::Update() {
  if (!earnedPending_ || processing) return;
  if (hooks.canLaunchEarned && !hooks.canLaunchEarned()) return;
  // Cleared before the launch so the owed spin runs once. Launch(false) turns back only while
  // processing, which was ruled out above, so the spin is not dropped.
  earnedPending_ = false;
  Launch(false);
}

void PrizeMachineController::Launch(bool free) {
  if (processing) return;
  if (free && !prizeMachineTimer->IsConnected()) return;
  if (free) {
    // Another tab on this store may have spun since this one last looked.
    GetSettings().Reread(keys::kPrizeStep);
    // This exit comes before the draw and before any write, so a free spin already used elsewhere
    // changes nothing here except the refreshed screen.
    if (prizeMachineTimer->Reread() && !prizeMachineTimer->IsReady()) {
      if (hooks.refreshPrize) hooks.refreshPrize();
      return;
    }
  }
  // The won skin, the countdown's end and the next step: one write, so a kill between them
  // can never keep the skin and offer the free spin again.
  SettingsBatch batch(GetSettings());
  TweenEngine& tw = Tweens();

  PlayAnimation(PrizeMachineAnimationType::NONE);
  node()->SetLocalScale(Vec3(1));
  // Taken before the endings tilt the machine, so that Abandon can put this pose back from any
  // point of the show.
  restEuler_ = node()->eulerAngles();
  tw.LocalRotate(lever, Vec3(0, 0, 90), 0.5f)
      .SetEase(Ease::OutCubic)
      .SetLoops(2, LoopType::PingPong);
  shrink_ = tw.Scale(node(), 0.7f, 3).SetEase(Ease::InOutSine).SetDelay(0.2f).OnStart([this] {
    Play(startSound.get(), 1);
  });
  Play(leverSound.get(), 1, 1.5f);

  DrawOutcome(PrizeStep());

  spinStep = 0;
  // Both start as the first wheel's own result, so the first stop always counts as a match and the
  // comparison has meaning from the second wheel on.
  firstResult = prevResult = SpinResult(results_[0]);
  wheels[0]->hasSound = true;
  // With d at 0.2, 0.3 and 0.4 the wheels start at those seconds and stop at 3.2, 3.8 and 4.4. The
  // loop leaves d at 0.5, which puts LaunchCompleted at 5 seconds, after the last stop.
  float d = 0.2f;
  for (int i = 0; i < kWheels; ++i) {
    SlotWheelController* w = wheels[size_t(i)];
    SpinResult r = SpinResult(results_[size_t(i)]);
    w->id = i;
    tw.DelayedCall(d, [w] { w->Spin(); }).SetTarget(this);
    tw.DelayedCall(2 + 6 * d, [this, i, r] { StopWheel(i, r); }).SetTarget(this);
    d += 0.1f;
  }
  tw.DelayedCall(2 + 6 * d, [this] { LaunchCompleted(); }).SetTarget(this);

  launchParticleSystem->Play();
  processing = true;
  // Must follow DrawOutcome, which needs the step as it was before this spin. An earned spin
  // leaves both the step and the timer alone.
  if (free) RefreshPrizeStep();

  // The way back stays: leaving cuts the show short, never the outcome (Abandon).
  SetShown(prizeLaunchButton, false);
  SetShown(prizeLaunchButtonVideo, false);
  SetShown(prizeTimeNotificationContainer, false);
  SetScale(prizeTimeNotificationContainer, 1);
  // TryAgainEnding shrinks this text to nothing and ShowStatus does not set its scale, so it is
  // restored here for the next message.
  SetScale(prizeStatusField->node(), 1);
}

void PrizeMachineController::DrawOutcome(int step) {
  Random& rnd = Engine::Get().random;
  SpinResult kinds[3];
  int count = 0;
  for (ItemType k : {ItemType::BALL, ItemType::HOOP, ItemType::NET})
    if (shop->HasAvailableLocked(k, SkinUnlockType::REGULAR)) kinds[count++] = k;
  // At step 0 a draw above 0 wins; later it must be above 0.5. With no regular skin left to
  // unlock, count is 0 and the spin loses whatever was drawn.
  float threshold = step == 0 ? 0.0f : 0.5f;
  won_ = rnd.Value() > threshold && count > 0;
  if (won_) {
    // The draw is among kinds, not skins, so a kind with one skin left stands beside a kind with
    // many. If only hoops and nets remain, count is 2 and balls cannot come up.
    SpinResult kind = kinds[rnd.Range(0, count)];
    Node* item = shop->GetRandomLocked(kind, SkinUnlockType::REGULAR);
    // If no item comes back, the win turns into a loss, which is why the losing branch below tests
    // won_ again instead of being an else.
    won_ = item != nullptr;
    if (won_) {
      results_.fill(int(kind));
      wonItemType = kind;
      wonItem = item;
      Storage::Save(item->name(), 1);  // unlocked from this moment, whatever the wheels show
      if (hooks.skinWon) hooks.skinWon();
    }
  }
  if (!won_) {
    for (int& r : results_) r = rnd.Range(0, 3);
    // A losing spin must not show three alike. A draw of 1, 1, 1 has its last wheel redrawn from 0
    // and 2; 1, 1, 2 is left as it is.
    if (results_[0] == results_[1] && results_[1] == results_[2]) {
      int others[2], n = 0;
      for (int v = 0; v < 3; ++v)
        if (v != results_[2]) others[n++] = v;
      results_[2] = others[rnd.Range(0, 2)];
    }
  }
  hasLastResult_ = true;
}

void PrizeMachineController::StopWheel(int i, SpinResult r) {
  TweenEngine& tw = Tweens();
  // The shrink ends as the first wheel stops: its last step comes first, so the growth of
  // the stop counts.
  if (shrink_.IsActive()) shrink_.Kill(true);
  wheels[size_t(i)]->Stop(int(r));
  // Stops arrive in wheel order, so spinStep equals i until it is raised below. The sound passes
  // from the stopped wheel to the next one; after the third there is none, hence the limit of 1.
  wheels[size_t(spinStep)]->hasSound = false;
  if (spinStep <= 1) wheels[size_t(spinStep) + 1]->hasSound = true;
  spinStep += 1;
  confettiParticleSystem->node()->SetLocalPosition(
      Vec3(-1.5f, -0.5f, 1.2f - float(spinStep - 1) * 1.2f));
  // A stop has to match both the first wheel and the one before it: in 1, 0, 1 the last wheel
  // equals the first but still counts as a miss. The finished shrink leaves the scale at 0.7, so
  // three matches bring it to 0.8, 0.9 and 1.
  if (r == firstResult && r == prevResult) {
    node()->SetLocalScale(node()->localScale() + Vec3(0.1f));
    tw.PunchScale(node(), Vec3(0.1f), 0.2f, 7, 0.5f);
    if (won_) confettiParticleSystem->Emit(30);  // a losing spin throws none, matches or not
    Play(happySound.get(), 1, 1 + float(spinStep - 1) * 0.1f);
    lamps[0]->SetColor(lamps[0]->highlightedColor);
    // Lamp 0 lights on any match and lamp i + 1 belongs to wheel i, so the third wheel reaches
    // lamps[3]; that is why four lamps are required.
    lamps[size_t(i) + 1]->SetColor(lamps[size_t(i)]->highlightedColor);
  } else {
    Play(failSound.get(), 1);
    tw.PunchPosition(node(), Vec3(0, 0, 0.2f), 0.5f, 10, 1);
  }
  prevResult = r;
}

void PrizeMachineController::ShowStatus(const char* text) {
  prizeStatusField->SetText(text);
  SetShown(prizeStatusField->node(), true);
  if (hooks.showUIElement) hooks.showUIElement(prizeStatusField->node(), 0);
}

void PrizeMachineController::LaunchCompleted() {
  // The ending follows the drawn outcome; the machine's scale only shows it.
  if (won_)
    JackpotEnding();
  else
    TryAgainEnding();
  launchParticleSystem->Clear();
  launchParticleSystem->Stop();
}

void PrizeMachineController::JackpotEnding() {
  TweenEngine& tw = Tweens();
  Node* n = node();
  ShowStatus("JACKPOT!");
  confettiParticleSystem->node()->SetLocalPosition(Vec3(-1.5f, -0.5f, 0));
  confettiParticleSystem->Emit(30);
  tw.PunchScale(n, Vec3(0.5f), 0.2f, 7, 0.5f);
  Play(jackpotSound.get(), 0.5f);
  // 1.4 seconds of waiting and 1.8 of squeezing end at 3.2, the moment the scale chain below (0.2
  // + 3) opens the won item's page.
  tw.DelayedCall(1.4f, [this] {
      Play(preItemSound.get(), 1);
      Tweens().ScaleZ(node(), 1.1f, 1.8f).SetEase(&squeezeCurve);
    }).SetTarget(this);
  if (hooks.playFirework) hooks.playFirework(1);
  PlayAnimation(PrizeMachineAnimationType::JACKPOT);
  Vec3 e = n->eulerAngles();
  n->SetEulerAngles(Vec3(5, e.y, e.z));
  // processing stays set through both steps, since Reset runs only when the second completes. The
  // saved e predates the tilt to 5 degrees; its y and z are kept and x returns to 0.
  tw.Scale(n, 1, 0.2f).SetEase(Ease::OutCubic).OnComplete([this, e] {
    Tweens().Scale(node(), 1, 3).SetEase(&launchCurve).OnComplete([this, e] {
      if (hooks.openWonItemInfo) hooks.openWonItemInfo();
      SetShown(prizeStatusField->node(), false);
      Reset();
      Tweens().Scale(node(), 1, 0.5f);
      Tweens().Rotate(node(), Vec3(0, e.y, e.z), 0.5f);
    });
  });
  // An even number of ping-pong legs brings the rocking back to where it began: six of 0.5 seconds
  // end at 3, before the chain above finishes.
  tw.LocalRotate(n, Vec3(-10, 0, 0), 0.5f, RotateMode::LocalAxisAdd)
      .SetEase(Ease::InOutQuad)
      .SetLoops(6, LoopType::PingPong);
}

void PrizeMachineController::TryAgainEnding() {
  TweenEngine& tw = Tweens();
  ShowStatus("TRY AGAIN");
  // Reset runs after 0.2 seconds, long before the text goes at 3. Zero scale keeps these objects
  // out of sight until then, even if the refresh makes them active again.
  for (Node* b : {prizeTimeNotificationContainer, prizeLaunchButton, prizeLaunchButtonVideo})
    SetScale(b, 0);
  tw.DelayedCall(kTryAgainSeconds, [this] {
      Node* status = prizeStatusField->node();
      Tweens().Scale(status, 0, 0.5f).SetEase(Ease::InBack).OnComplete([status] {
        status->SetActive(false);
      });
      for (Node* b : {prizeTimeNotificationContainer, prizeLaunchButton, prizeLaunchButtonVideo}) {
        SetScale(b, 1);
        if (hooks.showUIElement) hooks.showUIElement(b, 0.4f);
      }
    }).SetTarget(this);
  Play(unluckySound.get(), 1);
  PlayAnimation(PrizeMachineAnimationType::IDLE);
  tw.Scale(node(), 1, 0.2f).SetEase(Ease::OutCubic).OnComplete([this] { Reset(); });
}

void PrizeMachineController::SayNoReward(const char* text) {
  // The status text is shared with the endings, so a spin in progress keeps it.
  if (processing) return;
  ShowStatus(text);
  Tweens()
      .DelayedCall(kTryAgainSeconds, [this] { SetShown(prizeStatusField->node(), false); })
      .SetTarget(this);
}

void PrizeMachineController::Abandon() {
  if (!processing) return;
  TweenEngine& tw = Tweens();
  // The tweens go first, or a live one would overwrite the pose set below. Those moving the
  // machine, lever and status text have these nodes as targets, so killing this alone would miss
  // them.
  for (const void* t :
       {static_cast<const void*>(this), static_cast<const void*>(node()),
        static_cast<const void*>(lever), static_cast<const void*>(prizeStatusField->node())})
    tw.Kill(t);
  for (int i = 0; i < kWheels; ++i) wheels[size_t(i)]->Stop(results_[size_t(i)]);
  node()->SetLocalScale(Vec3(1));
  node()->SetEulerAngles(restEuler_);
  launchParticleSystem->Clear();
  launchParticleSystem->Stop();
  confettiParticleSystem->Clear();
  SetShown(prizeStatusField->node(), false);
  for (Node* b : {prizeTimeNotificationContainer, prizeLaunchButton, prizeLaunchButtonVideo})
    SetScale(b, 1);
  // Unlike Reset, this does not call refreshPrize, so the launch buttons that Launch hid are still
  // hidden on return.
  processing = false;
}

void PrizeMachineController::Reset() {
  // Cleared before the hook, so a refresh that looks at the flag finds the machine idle.
  processing = false;
  SetShown(prizeBackButton, true);
  if (hooks.refreshPrize) hooks.refreshPrize();
}

void PrizeMachineController::RefreshPrizeStep() {
  int a = PrizeStep();
  // With the default table, step 0 sets the timer to 60 and stores 1, step 1 sets 360 and stores
  // 2, and step 2 sets 3600 and stays at 2. The step never goes back to 0, so the first spin's
  // odds do not return.
  prizeMachineTimer->Reset(prizeMachineReloadTimes[size_t(a)]);
  Storage::Save(keys::kPrizeStep, std::min(a + 1, int(prizeMachineReloadTimes.size()) - 1));
}

void PrizeMachineController::PlayAnimation(PrizeMachineAnimationType type) {
  // Every lamp is cleared first, including those beyond the four that have patterns. For NONE this
  // is all that happens.
  for (PrizeMachineLampController* l : lamps) l->Reset(-1, -1, -1);
  static constexpr int kIdleStarts[kLamps] = {0, 10, 20, 30};
  static constexpr int kJackpotStarts[kLamps] = {0, 5, 0, 5};
  for (int i = 0; i < kLamps; ++i) {
    if (type == PrizeMachineAnimationType::IDLE) lamps[size_t(i)]->Reset(10, kIdleStarts[i], 30);
    if (type == PrizeMachineAnimationType::JACKPOT)
      lamps[size_t(i)]->Reset(5, kJackpotStarts[i], 5);
  }
}

}  // namespace hf
