#pragma once
// SlotWheelController: one drum of the prize machine. Told to spin, it winds up along a
// designed curve for a second, then turns at full speed with blurred icons and ticks its
// sound every soundDt degrees; told to stop, it snaps onto the icon of the result. It decides
// nothing: the machine says when and on what.
//
// Real time (seconds since start) drives the wind-up; the turning itself is per frame.
//
// Scene wiring: accelStartCurve, icons (nodes with a MeshRenderer, the drum's children),
// defaultSprites and fastSprites (one per icon, same order), spinSound; checked at assembly
// (CheckWiring) and trusted after.
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/curve.h"

namespace hf {

class AudioClip;
class Node;
class Texture;

// Plays a clip at a pitch and a volume (silent while the sound is off).
using ClipPlayer = std::function<void(const AudioClip* clip, float pitch, float volume)>;

class SlotWheelController : public Behaviour {
 public:
  HF_COMPONENT_NEVER_CLONED(SlotWheelController)

  float accel = 1;
  float maxAccel = 45;
  AnimationCurve accelStartCurve;
  std::vector<std::shared_ptr<Texture>> defaultSprites;
  std::vector<std::shared_ptr<Texture>> fastSprites;
  std::vector<Node*> icons;
  float startTime = -1;  // not above 0: not spinning
  float rotation = 0;    // degrees, kept in [0, 360)
  bool speedMaxed = false;
  std::shared_ptr<AudioClip> spinSound;
  int soundTarget = 0;
  int soundDt = 120;
  bool hasSound = false;
  int id = 0;
  ClipPlayer playSound;  // optional: installed by the screens; unset, the drum is silent

  void Reset();
  void Spin();
  void Stop(int result);
  bool spinning() const { return startTime > 0; }
  // The angle at which a result's icon faces the front.
  int ResultAngle(int result) const;

  void Update() override;
  void CheckWiring(WiringReport& report) const override;

 private:
  void UpdateIcons(bool fast);
  void PlaySpinSound();
};

}  // namespace hf
