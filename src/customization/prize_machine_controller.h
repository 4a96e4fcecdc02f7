#pragma once
// PrizeMachineController: the three-wheel slot machine of the prize screen. A launch decides
// the outcome at once (a win unlocks a random locked regular skin of one kind before any wheel
// turns), then plays it out over five seconds: the lever, the shrink, the wheels starting and
// stopping one by one with a lamp and a bigger machine per matched stop, and an ending,
// "JACKPOT!" with the won skin's info page or "TRY AGAIN". A free spin restarts the recharge
// timer with the next time of a rising table.
//
// The screens and the run around it are reached through `hooks`, installed by the game
// layer; the machine's own buttons and texts are wired to the same objects the screens hold.
//
// Scene wiring: lever, wheels (3, in start and stop order), lamps (at least 4), the two
// particle effects, the seven clips, launchCurve, squeezeCurve, prizeMachineTimer,
// prizeMachineReloadTimes, shop, and the prize screen's back, launch, video launch and
// time-notification objects and status text; checked at assembly (CheckWiring) and trusted
// after. The hooks are optional: each left empty does nothing.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "customization/shop_controller.h"
#include "platform/core/behaviour.h"
#include "platform/core/curve.h"
#include "platform/core/tween.h"

namespace hf {

class AudioClip;
class Node;
class ParticleSystem;
class PrizeMachineLampController;
class SlotWheelController;
class Text;
class TimerController;

enum class PrizeMachineAnimationType : int { IDLE = 0, JACKPOT = 1, NONE = 2 };

// What the machine asks of the screens and the run; every hook may be left empty.
struct PrizeMachineHooks {
  std::function<void(const AudioClip* clip, float pitch, float volume)>
      playClip;  // pitch <= 0: own pitch
  std::function<void(float volume)> playFirework;
  std::function<void(Node* obj, float delay)> showUIElement;
  std::function<void()> refreshPrize;
  std::function<void()> openWonItemInfo;
  std::function<void()> skinWon;          // a win asks for a store review later
  std::function<bool()> canLaunchEarned;  // the prize screen is up with nothing over it
};

class PrizeMachineController : public Behaviour {
 public:
  HF_COMPONENT_NEVER_CLONED(PrizeMachineController)
  ~PrizeMachineController() override;

  Node* lever = nullptr;
  std::vector<SlotWheelController*> wheels;
  std::vector<PrizeMachineLampController*> lamps;
  bool processing = false;
  ParticleSystem* launchParticleSystem = nullptr;
  ParticleSystem* confettiParticleSystem = nullptr;
  SpinResult firstResult = SpinResult::BALL;
  SpinResult prevResult = SpinResult::BALL;
  int spinStep = 0;
  std::shared_ptr<AudioClip> failSound, happySound, jackpotSound, preItemSound, startSound,
      leverSound, unluckySound;
  AnimationCurve launchCurve;
  AnimationCurve squeezeCurve;
  SpinResult wonItemType = SpinResult::BALL;
  Node* wonItem = nullptr;
  TimerController* prizeMachineTimer = nullptr;
  std::vector<int> prizeMachineReloadTimes{60, 360, 3600};

  ShopController* shop = nullptr;
  Node* prizeBackButton = nullptr;
  Node* prizeLaunchButton = nullptr;
  Node* prizeLaunchButtonVideo = nullptr;
  Node* prizeTimeNotificationContainer = nullptr;
  Text* prizeStatusField = nullptr;
  PrizeMachineHooks hooks;

  static constexpr int kWheels = 3;
  static constexpr int kLamps = 4;

  void Init();
  void Launch(bool free);
  // A spin bought with a video: launched now when the machine is idle on the prize screen,
  // else kept (one at most) and launched when it next is.
  void LaunchEarned();
  void Reset();
  // The player leaves during a spin: its outcome was drawn and stored when it began (a won
  // skin is unlocked and marked on the menu), so only the show is cut short. Every tween and
  // call of the machine stops, the wheels rest on their results, and it is ready again.
  void Abandon();
  // Says why no spin came (a video that ended without its reward), for a moment.
  void SayNoReward(const char* text);
  static constexpr float kTryAgainSeconds = 3;  // "TRY AGAIN" stays this long
  void PlayAnimation(PrizeMachineAnimationType type);
  // Some regular skin is still locked: a spin can win something.
  bool HasPrizeLeft() const;

  // The last spin's outcome, for state reports.
  bool hasLastResult() const { return hasLastResult_; }
  const std::array<int, kWheels>& lastResults() const { return results_; }
  bool lastJackpot() const { return won_; }
  bool earnedSpinPending() const { return earnedPending_; }
  // The stored "prizeStep" within the table (text in its place is said once).
  int PrizeStep() const;

  void Update() override;
  void CheckWiring(WiringReport& report) const override;

 private:
  void DrawOutcome(int step);
  void StopWheel(int i, SpinResult r);
  void LaunchCompleted();
  void JackpotEnding();
  void TryAgainEnding();
  void ShowStatus(const char* text);
  void RefreshPrizeStep();
  void Play(const AudioClip* clip, float volume, float pitch = 0);

  std::array<int, kWheels> results_{};
  bool won_ = false;
  bool hasLastResult_ = false;
  bool earnedPending_ = false;
  mutable bool badStepSaid_ = false;
  TweenHandle shrink_;
  Vec3 restEuler_{0};  // the machine's pose before a spin tilts it
};

}  // namespace hf
