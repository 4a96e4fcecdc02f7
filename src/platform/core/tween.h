#pragma once
// The one tween engine of the game: every animation, delayed call and timed callback.
//
// A tween drives a value of up to four floats through a getter and a setter, from the value
// it finds when it starts (after its delay) to an end value, over a duration, on one of three
// clocks: game time, real time (unaffected by any time scale) or fixed-step time (advanced
// with the physics steps). Tweens have an owner target, so stopping "the tweens of a target"
// is exact.
//
// Loops: a count (-1 endless) and a type. Restart jumps back to the start value; PingPong
// runs every second loop backwards; Incremental moves start and end on by (end - start) each
// loop. Callbacks per tween: OnStart when it starts after its delay, OnUpdate after each
// value change, OnStepComplete at the end of every loop (the last included), OnComplete once
// at the very end; within one update they come in that order.
//
// Punch: a decaying oscillation around the start value. The offset is
//   amplitude(t) = punch * (1 - t) * sin(2 * pi * vibrato * t),
// with the lobes on the far side of the start scaled by elasticity; it ends exactly at the
// start value. Shake: the value jumps between random offsets of the given strength (vibrato
// points per second, each direction turned from the opposite of the last by up to
// `randomness` degrees), fading to zero over the duration when fadeOut is set; it too ends
// exactly at the start value.
//
// Update order within a frame: tweens advance in creation order. A tween created before the
// tween phase of a frame (in a behaviour's Update, say) advances in that same frame; one
// created by a tween callback starts advancing in the next frame.
//
// The engine never allocates once its slot pool is warm: callbacks are SmallFunctions.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/curve.h"
#include "platform/core/easing.h"
#include "platform/core/math.h"
#include "platform/core/small_function.h"

namespace hf {

class Node;
class TweenEngine;

enum class LoopType { Restart, PingPong, Incremental };
enum class TimeBase { Game, Real, Fixed };
// How a rotation tween turns: Shortest goes the short way between two orientations;
// Beyond360 interpolates Euler angles, so (0,0,0) to (720,0,0) turns twice; LocalAxisAdd and
// WorldAxisAdd turn by the given Euler angles about the node's own or the world's axes.
enum class RotateMode { Shortest, Beyond360, LocalAxisAdd, WorldAxisAdd };

using TweenGetter = SmallFunction<Vec4(), 32>;
using TweenSetter = SmallFunction<void(const Vec4&), 32>;

// A cheap reference to a tween. Stays safe after the tween ends: every call is then a no-op.
class TweenHandle {
 public:
  TweenHandle() = default;
  bool IsActive() const;   // neither completed nor killed
  bool IsPlaying() const;  // active and past its delay
  void Kill(bool complete = false);
  int CompletedLoops() const;

  // Set-up, meant right after creation.
  TweenHandle& SetEase(Ease ease);
  TweenHandle& SetEase(const AnimationCurve* curve);  // the curve must outlive the tween
  TweenHandle& SetDelay(float seconds);
  TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
  TweenHandle& SetTarget(const void* target);
  TweenHandle& SetId(uint32_t id);
  TweenHandle& SetTimeBase(TimeBase base);
  TweenHandle& SetRelative(bool relative = true);  // end = start + the given value
  TweenHandle& OnStart(Callback cb);
  TweenHandle& OnUpdate(Callback cb);
  TweenHandle& OnStepComplete(Callback cb);
  TweenHandle& OnComplete(Callback cb);

  bool operator==(const TweenHandle& o) const {
    return engine_ == o.engine_ && index_ == o.index_ && gen_ == o.gen_;
  }

 private:
  friend class TweenEngine;
  TweenHandle(TweenEngine* e, uint32_t index, uint32_t gen)
      : engine_(e), index_(index), gen_(gen) {}
  struct Slot* slot() const;
  TweenEngine* engine_ = nullptr;
  uint32_t index_ = 0;
  uint32_t gen_ = 0;
};

class TweenEngine {
 public:
  TweenEngine();
  ~TweenEngine();
  TweenEngine(const TweenEngine&) = delete;
  TweenEngine& operator=(const TweenEngine&) = delete;

  // Generic value tweens. `components` says how many floats of the Vec4 are driven.
  TweenHandle To(TweenGetter get, TweenSetter set, Vec4 end, float duration, int components = 4);
  TweenHandle Float(TweenGetter get, TweenSetter set, float end, float duration);
  TweenHandle Vector3(TweenGetter get, TweenSetter set, Vec3 end, float duration);
  TweenHandle ColorTo(TweenGetter get, TweenSetter set, Color end, float duration);
  TweenHandle Punch(TweenGetter get, TweenSetter set, Vec3 punch, float duration, int vibrato = 10,
                    float elasticity = 1);
  // axisMask: 1 for each component that shakes.
  TweenHandle Shake(TweenGetter get, TweenSetter set, float duration, float strength,
                    int vibrato = 10, float randomness = 90, bool fadeOut = true,
                    Vec3 axisMask = Vec3(1, 1, 1));
  // Runs `cb` after `delay` seconds of the given clock. Real time by default.
  TweenHandle DelayedCall(float delay, Callback cb, TimeBase base = TimeBase::Real);

  // Node tweens; the node is the target.
  TweenHandle Move(Node* n, Vec3 world, float duration);
  TweenHandle MoveX(Node* n, float x, float duration);
  TweenHandle MoveY(Node* n, float y, float duration);
  TweenHandle MoveZ(Node* n, float z, float duration);
  TweenHandle LocalMove(Node* n, Vec3 local, float duration);
  TweenHandle LocalMoveX(Node* n, float x, float duration);
  TweenHandle LocalMoveY(Node* n, float y, float duration);
  TweenHandle LocalMoveZ(Node* n, float z, float duration);
  TweenHandle Rotate(Node* n, Vec3 eulerWorld, float duration,
                     RotateMode mode = RotateMode::Shortest);
  TweenHandle LocalRotate(Node* n, Vec3 eulerLocal, float duration,
                          RotateMode mode = RotateMode::Shortest);
  TweenHandle Scale(Node* n, Vec3 scale, float duration);
  TweenHandle Scale(Node* n, float uniform, float duration) {
    return Scale(n, Vec3(uniform), duration);
  }
  TweenHandle ScaleX(Node* n, float x, float duration);
  TweenHandle ScaleY(Node* n, float y, float duration);
  TweenHandle ScaleZ(Node* n, float z, float duration);
  TweenHandle PunchScale(Node* n, Vec3 punch, float duration, int vibrato = 10,
                         float elasticity = 1);
  TweenHandle PunchPosition(Node* n, Vec3 punch, float duration, int vibrato = 10,
                            float elasticity = 1);
  TweenHandle PunchRotation(Node* n, Vec3 punchEuler, float duration, int vibrato = 10,
                            float elasticity = 1);

  // Stops every tween whose target is `target`. With complete, each first jumps to its end
  // value and runs its OnComplete. Returns how many were stopped.
  int Kill(const void* target, bool complete = false);
  int KillById(const void* target, uint32_t id, bool complete = false);
  int KillAll(bool complete = false);
  bool IsTweening(const void* target) const;
  // A tween of `target` that will end by itself (not an endless loop) is still alive: the
  // target is on its way somewhere (a pop-in, a slide).
  bool IsSettling(const void* target) const;
  bool HasId(const void* target, uint32_t id) const;
  int activeCount() const;

  // Every live tween stands still until ReleaseAll (the game's pause); tweens created in
  // between run as usual.
  void HoldAll();
  void ReleaseAll();

  // Frame loop entry points.
  void UpdateFrame(float gameDt, float realDt);  // game- and real-time tweens
  void UpdateFixed(float fixedDt);               // fixed-step tweens

 private:
  friend class TweenHandle;
  TweenHandle Create();
  struct Slot* At(uint32_t index) const;
  void Advance(struct Slot& s, float dt);
  void Start(struct Slot& s);
  void Apply(struct Slot& s, float loopT);
  void Finish(struct Slot& s, bool complete);
  void Compact();
  void RunPass(bool fixed, float gameDt, float realDt);

  static constexpr uint32_t kChunk = 256;
  std::vector<std::unique_ptr<struct Slot[]>> chunks_;
  std::vector<uint32_t> free_;
  std::vector<uint32_t> order_;  // live tweens in creation order
  bool needsCompact_ = false;
};

}  // namespace hf
