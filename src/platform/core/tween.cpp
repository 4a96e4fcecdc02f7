/*
 * Runs tweens kept in reusable slots and stepped in creation order. A factory call fills a slot
 * and returns a handle; the getter is not read until a later pass finds the delay used up, when
 * Start fixes the end points. From then on Advance moves the elapsed time, Apply turns it into a
 * value for the setter, and Finish marks the slot dead. Dead slots stay in the order list until
 * Compact runs at the end of a pass, so callbacks may kill or create tweens while a pass is
 * running.
 */
#include "platform/core/tween.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/portable_math.h"

namespace hf {

namespace {
// Tolerance in seconds: a sum of frame steps that lands a hair short of a delay or duration still
// ends on that frame, not one later.
constexpr double kEps = 1e-5;
constexpr int kMaxShakePoints = 32;
Vec4 PackQuat(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
// The Vec4 holds x, y, z, w while the constructor takes w first. Normalising removes the drift of
// blended or rounded components.
Quat UnpackQuat(const Vec4& v) { return glm::normalize(Quat(v.w, v.x, v.y, v.z)); }
}  // namespace

// Selects how Start reads the input and how Apply builds a value. RotEuler keeps both ends as
// Euler angles; the other rotation modes keep a quaternion in from, and the two adding modes keep
// an Euler delta in to.
enum class TweenMode : uint8_t {
  Value,
  Punch,
  Shake,
  RotShortest,
  RotEuler,
  RotLocalAdd,
  RotWorldAdd,
  Delay
};

struct Slot {
  // Raised by Finish and again by Create, so a handle to an earlier tween in this slot no longer
  // matches.
  uint32_t gen = 0;
  bool alive = false;
  bool started = false;
  bool relative = false;
  TimeBase base = TimeBase::Game;
  TweenMode mode = TweenMode::Value;
  LoopType loopType = LoopType::Restart;
  int components = 4;
  int loops = 1;
  int loopsDone = 0;
  Ease ease = kDefaultEase;
  // Not owned: the curve must outlive the tween. When set, it takes precedence over ease.
  const AnimationCurve* curve = nullptr;
  // Only compared, never dereferenced; it is the key for Kill and IsTweening.
  const void* target = nullptr;
  uint32_t id = 0;
  float duration = 0;
  double delayLeft = 0;
  double elapsed = 0;
  // input is the caller's value as given; from and to are worked out from it in Start.
  Vec4 from{0}, to{0}, input{0};
  TweenGetter get;
  TweenSetter set;
  Callback onStart, onUpdate, onStep, onComplete;
  // Punch and shake.
  int vibrato = 10;
  float elasticity = 1, strength = 0, randomness = 90;
  bool fadeOut = true;
  Vec3 axisMask{1, 1, 1};
  int shakeCount = 0;
  // Offsets from the start value; the extra entry holds the closing zero when all the points are
  // used.
  Vec3 shake[kMaxShakePoints + 1];
};

// ---- handle ----------------------------------------------------------------

Slot* TweenHandle::slot() const {
  // Null for a finished tween or a reused slot, which turns every setter on a stale handle into a
  // no-op and lets callers keep handles without tracking the tween's end.
  if (!engine_) return nullptr;
  Slot* s = engine_->At(index_);
  return (s && s->alive && s->gen == gen_) ? s : nullptr;
}
bool TweenHandle::IsActive() const { return slot() != nullptr; }
bool TweenHandle::IsPlaying() const {
  Slot* s = slot();
  // False while the delay is still running, although IsActive is already true.
  return s && s->started;
}
void TweenHandle::Kill(bool complete) {
  if (Slot* s = slot()) engine_->Finish(*s, complete);
}
int TweenHandle::CompletedLoops() const {
  Slot* s = slot();
  // Goes up after the step callback has run, so that callback does not yet see its own loop
  // counted. A finished tween reports 0.
  return s ? s->loopsDone : 0;
}
TweenHandle& TweenHandle::SetEase(Ease e) {
  if (Slot* s = slot()) {
    s->ease = e;
    // Apply prefers a curve over an ease, so an old curve would hide the new ease.
    s->curve = nullptr;
  }
  return *this;
}
TweenHandle& TweenHandle::SetEase(const AnimationCurve* c) {
  if (Slot* s = slot()) s->curve = c;
  return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
  // Only read before the start; later calls change nothing. On a delayed call it adds to the wait:
  // a delay of 2 with SetDelay(1) fires after 3 seconds.
  if (Slot* s = slot()) s->delayLeft = seconds;
  return *this;
}
TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
  if (Slot* s = slot()) {
    // Zero counts as one loop; a negative number never reaches the end test in Advance and so
    // repeats until killed.
    s->loops = loops == 0 ? 1 : loops;
    s->loopType = type;
  }
  return *this;
}
TweenHandle& TweenHandle::SetTarget(const void* t) {
  if (Slot* s = slot()) s->target = t;
  return *this;
}
TweenHandle& TweenHandle::SetId(uint32_t id) {
  if (Slot* s = slot()) s->id = id;
  return *this;
}
TweenHandle& TweenHandle::SetTimeBase(TimeBase b) {
  if (Slot* s = slot()) s->base = b;
  return *this;
}
TweenHandle& TweenHandle::SetRelative(bool r) {
  // Read once in Start, and only by the Value and RotEuler modes.
  if (Slot* s = slot()) s->relative = r;
  return *this;
}
TweenHandle& TweenHandle::OnStart(Callback cb) {
  if (Slot* s = slot()) s->onStart = std::move(cb);
  return *this;
}
TweenHandle& TweenHandle::OnUpdate(Callback cb) {
  if (Slot* s = slot()) s->onUpdate = std::move(cb);
  return *this;
}
TweenHandle& TweenHandle::OnStepComplete(Callback cb) {
  if (Slot* s = slot()) s->onStep = std::move(cb);
  return *this;
}
TweenHandle& TweenHandle::OnComplete(Callback cb) {
  if (Slot* s = slot()) s->onComplete = std::move(cb);
  return *this;
}

// ---- engine ----------------------------------------------------------------

TweenEngine::TweenEngine() {
  order_.reserve(1024);
  free_.reserve(1024);
}
TweenEngine::~TweenEngine() = default;

Slot* TweenEngine::At(uint32_t index) const {
  uint32_t c = index / kChunk;
  if (c >= chunks_.size()) return nullptr;
  // Growing the chunk list moves only the pointers to the chunks, so a Slot reference stays valid
  // when a callback creates more tweens.
  return &chunks_[c][index % kChunk];
}

TweenHandle TweenEngine::Create() {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = uint32_t(chunks_.size() * kChunk);
    chunks_.push_back(std::make_unique<Slot[]>(kChunk));
    // Pushed from high to low so that indices are handed out in rising order; the chunk's first
    // slot is used right away and stays off the list.
    for (uint32_t i = kChunk; i-- > 1;) free_.push_back(index + i);
  }
  Slot& s = *At(index);
  uint32_t gen = s.gen + 1;
  // Rebuilding the slot puts every field back to its default, so nothing of the previous tween
  // carries over; only the generation is kept.
  s.~Slot();
  new (&s) Slot();
  s.gen = gen;
  s.alive = true;
  order_.push_back(index);
  return TweenHandle(this, index, gen);
}

// Only stores the arguments. The start value is read when the delay ends, so changes made to the
// property before then are taken into account.
TweenHandle TweenEngine::To(TweenGetter get, TweenSetter set, Vec4 end, float duration,
                            int components) {
  TweenHandle h = Create();
  Slot& s = *At(h.index_);
  s.get = std::move(get);
  s.set = std::move(set);
  s.input = end;
  s.duration = duration;
  s.components = components;
  return h;
}

TweenHandle TweenEngine::Float(TweenGetter get, TweenSetter set, float end, float duration) {
  // With one component, Start leaves the other three equal to their start values.
  return To(std::move(get), std::move(set), Vec4(end, 0, 0, 0), duration, 1);
}
TweenHandle TweenEngine::Vector3(TweenGetter get, TweenSetter set, Vec3 end, float duration) {
  return To(std::move(get), std::move(set), Vec4(end, 0), duration, 3);
}
TweenHandle TweenEngine::ColorTo(TweenGetter get, TweenSetter set, Color end, float duration) {
  return To(std::move(get), std::move(set), end.ToVec4(), duration, 4);
}

// The value swings around its start and returns to it at the end; the punch vector is the size of
// the swing, not a destination.
TweenHandle TweenEngine::Punch(TweenGetter get, TweenSetter set, Vec3 punch, float duration,
                               int vibrato, float elasticity) {
  TweenHandle h = To(std::move(get), std::move(set), Vec4(punch, 0), duration, 3);
  Slot& s = *At(h.index_);
  s.mode = TweenMode::Punch;
  s.vibrato = vibrato;
  s.elasticity = std::clamp(elasticity, 0.0f, 1.0f);
  return h;
}

TweenHandle TweenEngine::Shake(TweenGetter get, TweenSetter set, float duration, float strength,
                               int vibrato, float randomness, bool fadeOut, Vec3 axisMask) {
  TweenHandle h = To(std::move(get), std::move(set), Vec4(0), duration, 3);
  Slot& s = *At(h.index_);
  s.mode = TweenMode::Shake;
  s.strength = strength;
  s.vibrato = vibrato;
  s.randomness = randomness;
  s.fadeOut = fadeOut;
  s.axisMask = axisMask;
  return h;
}

// The wait is stored as the duration, and the callback as onComplete. Killing it with complete set
// therefore runs the callback at once; without it the callback is dropped.
TweenHandle TweenEngine::DelayedCall(float delay, Callback cb, TimeBase base) {
  TweenHandle h = Create();
  Slot& s = *At(h.index_);
  s.mode = TweenMode::Delay;
  s.duration = delay;
  s.base = base;
  s.onComplete = std::move(cb);
  return h;
}

// ---- node tweens -----------------------------------------------------------

namespace {
// These closures hold the bare node pointer, so the node must outlive the tween. The node tweens
// below set the node as target, which lets Kill(node) end them first.
TweenGetter WorldPos(Node* n) {
  return [n] { return Vec4(n->position(), 0); };
}
TweenGetter LocalPos(Node* n) {
  return [n] { return Vec4(n->localPosition(), 0); };
}
TweenGetter LocalScl(Node* n) {
  return [n] { return Vec4(n->localScale(), 0); };
}
TweenGetter WorldRot(Node* n) {
  return [n] { return PackQuat(n->rotation()); };
}
TweenGetter LocalRot(Node* n) {
  return [n] { return PackQuat(n->localRotation()); };
}
TweenSetter SetWorldPos(Node* n) {
  return [n](const Vec4& v) { n->SetPosition(Vec3(v)); };
}
TweenSetter SetLocalPos(Node* n) {
  return [n](const Vec4& v) { n->SetLocalPosition(Vec3(v)); };
}
TweenSetter SetLocalScl(Node* n) {
  return [n](const Vec4& v) { n->SetLocalScale(Vec3(v)); };
}
TweenSetter SetWorldRot(Node* n) {
  return [n](const Vec4& v) { n->SetRotation(UnpackQuat(v)); };
}
TweenSetter SetLocalRot(Node* n) {
  return [n](const Vec4& v) { n->SetLocalRotation(UnpackQuat(v)); };
}

}  // namespace

// The setter reads the whole vector again on each step and replaces one axis, so tweens on
// different axes of one node can run side by side.
#define HF_AXIS_TWEEN(Name, Getter, Setter, Axis)                   \
  TweenHandle TweenEngine::Name(Node* n, float v, float duration) { \
    return Float([n] { return Vec4(Getter()[Axis], 0, 0, 0); },     \
                 [n](const Vec4& x) {                               \
                   Vec3 p = Getter();                               \
                   p[Axis] = x.x;                                   \
                   Setter(p);                                       \
                 },                                                 \
                 v, duration)                                       \
        .SetTarget(n);                                              \
  }
HF_AXIS_TWEEN(MoveX, n->position, n->SetPosition, 0)
HF_AXIS_TWEEN(MoveY, n->position, n->SetPosition, 1)
HF_AXIS_TWEEN(MoveZ, n->position, n->SetPosition, 2)
HF_AXIS_TWEEN(LocalMoveX, n->localPosition, n->SetLocalPosition, 0)
HF_AXIS_TWEEN(LocalMoveY, n->localPosition, n->SetLocalPosition, 1)
HF_AXIS_TWEEN(LocalMoveZ, n->localPosition, n->SetLocalPosition, 2)
HF_AXIS_TWEEN(ScaleX, n->localScale, n->SetLocalScale, 0)
HF_AXIS_TWEEN(ScaleY, n->localScale, n->SetLocalScale, 1)
HF_AXIS_TWEEN(ScaleZ, n->localScale, n->SetLocalScale, 2)
#undef HF_AXIS_TWEEN

TweenHandle TweenEngine::Move(Node* n, Vec3 p, float d) {
  return Vector3(WorldPos(n), SetWorldPos(n), p, d).SetTarget(n);
}
TweenHandle TweenEngine::LocalMove(Node* n, Vec3 p, float d) {
  return Vector3(LocalPos(n), SetLocalPos(n), p, d).SetTarget(n);
}
TweenHandle TweenEngine::Scale(Node* n, Vec3 s, float d) {
  return Vector3(LocalScl(n), SetLocalScl(n), s, d).SetTarget(n);
}

static TweenMode RotMode(RotateMode m) {
  switch (m) {
    case RotateMode::Shortest:
      return TweenMode::RotShortest;
    case RotateMode::Beyond360:
      return TweenMode::RotEuler;
    case RotateMode::LocalAxisAdd:
      return TweenMode::RotLocalAdd;
    case RotateMode::WorldAxisAdd:
      return TweenMode::RotWorldAdd;
  }
  // Reached only by a value outside the enumerators.
  return TweenMode::RotShortest;
}

TweenHandle TweenEngine::Rotate(Node* n, Vec3 e, float d, RotateMode m) {
  TweenHandle h = To(WorldRot(n), SetWorldRot(n), Vec4(e, 0), d, 4).SetTarget(n);
  // Can be set after To because Start reads the mode in a later step.
  At(h.index_)->mode = RotMode(m);
  return h;
}
TweenHandle TweenEngine::LocalRotate(Node* n, Vec3 e, float d, RotateMode m) {
  TweenHandle h = To(LocalRot(n), SetLocalRot(n), Vec4(e, 0), d, 4).SetTarget(n);
  At(h.index_)->mode = RotMode(m);
  return h;
}
TweenHandle TweenEngine::PunchScale(Node* n, Vec3 p, float d, int v, float e) {
  return Punch(LocalScl(n), SetLocalScl(n), p, d, v, e).SetTarget(n);
}
TweenHandle TweenEngine::PunchPosition(Node* n, Vec3 p, float d, int v, float e) {
  return Punch(LocalPos(n), SetLocalPos(n), p, d, v, e).SetTarget(n);
}
TweenHandle TweenEngine::PunchRotation(Node* n, Vec3 p, float d, int v, float e) {
  // Punches Euler offsets onto the start orientation; four components mark a rotation.
  TweenHandle h = Punch(LocalRot(n), SetLocalRot(n), p, d, v, e).SetTarget(n);
  // Makes Start and Apply treat from as a quaternion and the punch as an Euler offset, instead of
  // adding the two as vectors.
  At(h.index_)->components = 4;
  return h;
}

// ---- stepping ----------------------------------------------------------------

void TweenEngine::Start(Slot& s) {
  s.started = true;
  if (s.mode == TweenMode::Delay) return;
  s.from = s.get ? s.get() : Vec4(0);
  switch (s.mode) {
    case TweenMode::Value:
      s.to = s.from;
      for (int i = 0; i < s.components; ++i)
        s.to[i] = s.relative ? s.from[i] + s.input[i] : s.input[i];
      break;
    case TweenMode::RotShortest: {
      Quat a = UnpackQuat(s.from), b = QuatFromEuler(Vec3(s.input));
      // q and -q are the same rotation; choosing the sign nearer to a makes the blend take the
      // shorter arc.
      if (glm::dot(a, b) < 0) b = -b;
      s.to = PackQuat(b);
      break;
    }
    case TweenMode::RotEuler: {
      // Euler space: from the current angles to the given ones, whole turns included.
      Vec3 fe = EulerFromQuat(UnpackQuat(s.from));
      Vec3 te = s.relative ? fe + Vec3(s.input) : Vec3(s.input);
      s.from = Vec4(fe, 0);
      s.to = Vec4(te, 0);
      break;
    }
    case TweenMode::RotLocalAdd:
    case TweenMode::RotWorldAdd:
      // Kept as angles and scaled in Apply before the conversion, so a delta beyond a full turn is
      // travelled in full.
      s.to = s.input;  // Euler delta
      break;
    case TweenMode::Punch:
      if (s.get && s.components == 4) {  // rotation punch: from is a quaternion
        s.to = s.input;
      } else {
        s.to = s.from;
      }
      break;
    case TweenMode::Shake: {
      // Draws from the engine's shared generator when one runs, so changing the number of draws
      // here shifts later random results elsewhere. Without an engine a fixed seed gives the same
      // shake each time.
      Random* r = Engine::TryGet() ? &Engine::Get().random : nullptr;
      Random local(7);
      Random& rnd = r ? *r : local;
      // vibrato is points per second: 10 over 0.5 s gives 5 segments. The upper bound keeps the
      // writes inside the shake array.
      int n = std::clamp(int(std::lround(s.vibrato * s.duration)), 1, kMaxShakePoints);
      s.shakeCount = n;
      s.shake[0] = Vec3(0);
      Vec3 prev(0);
      for (int k = 1; k < n; ++k) {
        Vec3 rv(rnd.Range(-1.f, 1.f), rnd.Range(-1.f, 1.f), rnd.Range(-1.f, 1.f));
        rv *= s.axisMask;
        Vec3 d;
        if (k == 1 || glm::length(prev) < 1e-6f) {
          d = glm::length(rv) > 1e-6f ? glm::normalize(rv) : glm::normalize(s.axisMask);
        } else {
          // Each point swings back against the previous one, turned by up to randomness degrees;
          // with 0 the shake runs to and fro on one line.
          float a = rnd.Range(-s.randomness, s.randomness) * kDeg2Rad;
          Vec3 back = -prev;
          // Removes the part of the random vector along back, leaving a direction at right angles
          // to tilt towards.
          Vec3 perp = rv - glm::dot(rv, back) * back;
          d = glm::length(perp) > 1e-6f ? back * math::Cos(a) + glm::normalize(perp) * math::Sin(a)
                                        : back;
          // The tilt is masked again to keep locked axes still, then brought back to unit length
          // so that strength alone sets the distance.
          d *= s.axisMask;
          if (glm::length(d) > 1e-6f) d = glm::normalize(d);
        }
        prev = d;
        // Linear fade: with 5 segments the first point keeps 0.8 of the strength and the fourth
        // 0.2.
        float fade = s.fadeOut ? 1.0f - float(k) / float(n) : 1.0f;
        s.shake[k] = d * s.strength * fade;
      }
      s.shake[n] = Vec3(0);
      s.to = s.from;
      break;
    }
    case TweenMode::Delay:
      break;
  }
}

void TweenEngine::Apply(Slot& s, float loopT) {
  if (s.mode == TweenMode::Delay || !s.set) return;
  float t = loopT;
  // Odd loops run backwards, so a ping-pong tween with two loops ends at its start value.
  if (s.loopType == LoopType::PingPong && (s.loopsDone % 2) == 1) t = 1 - t;
  switch (s.mode) {
    case TweenMode::Value: {
      float e = s.curve ? s.curve->Evaluate(t) : EaseValue(s.ease, t);
      // Lands exactly on the target whatever the ease's rounding; a curve keeps its own end value,
      // which need not be 1.
      if (t >= 1) e = s.curve ? s.curve->Evaluate(1) : 1;
      // e is not clamped: from 0 to 10, a curve value of 1.1 gives 11.
      Vec4 v = s.from + (s.to - s.from) * e;
      s.set(v);
      break;
    }
    case TweenMode::RotShortest: {
      float e = s.curve ? s.curve->Evaluate(t) : EaseValue(s.ease, t);
      s.set(PackQuat(math::Slerp(UnpackQuat(s.from), UnpackQuat(s.to), e)));
      break;
    }
    case TweenMode::RotEuler: {
      float e = s.curve ? s.curve->Evaluate(t) : EaseValue(s.ease, t);
      s.set(PackQuat(QuatFromEuler(Vec3(s.from + (s.to - s.from) * e))));
      break;
    }
    case TweenMode::RotLocalAdd:
    case TweenMode::RotWorldAdd: {
      float e = s.curve ? s.curve->Evaluate(t) : EaseValue(s.ease, t);
      Quat d = QuatFromEuler(Vec3(s.to) * e);
      Quat a = UnpackQuat(s.from);
      // Multiplying on the right turns about the node's own axes, on the left about the axes of
      // the parent or world space.
      s.set(PackQuat(s.mode == TweenMode::RotLocalAdd ? a * d : d * a));
      break;
    }
    case TweenMode::Punch: {
      float w = 0;
      if (t > 0 && t < 1) {
        // A sine of vibrato full swings under a falling line. With vibrato 10, t = 0.025 gives
        // 0.975, and t = 0.075 gives -0.925 before elasticity. At both ends the weight stays 0, so
        // the start value is restored exactly.
        w = (1 - t) * math::Sin(2 * kPi * float(s.vibrato) * t);
        if (w < 0) w *= s.elasticity;
      }
      if (s.components == 4) {  // rotation
        s.set(PackQuat(UnpackQuat(s.from) * QuatFromEuler(Vec3(s.to) * w)));
      } else {
        s.set(s.from + Vec4(Vec3(s.input) * w, 0));
      }
      break;
    }
    case TweenMode::Shake: {
      Vec3 off(0);
      if (t > 0 && t < 1) {
        float f = t * float(s.shakeCount);
        // With 5 segments, t = 0.5 gives f = 2.5, halfway between points 2 and 3. The limit
        // matters when t is just below 1 and f rounds up to the count.
        int k = std::min(int(f), s.shakeCount - 1);
        off = glm::mix(s.shake[k], s.shake[k + 1], f - float(k));
      }
      s.set(s.from + Vec4(off, 0));
      break;
    }
    case TweenMode::Delay:
      break;
  }
}

void TweenEngine::Advance(Slot& s, float dtf) {
  double dt = dtf;
  if (!s.started) {
    s.delayLeft -= dt;
    if (s.delayLeft > kEps) return;
    // The part of the step beyond the delay counts as play time: with 0.01 s left and a step of
    // 0.016 s, the tween starts 0.006 s in.
    dt = -s.delayLeft;
    if (dt < 0) dt = 0;
    s.delayLeft = 0;
    Start(s);
    if (s.onStart) s.onStart();
    // Any callback may kill this tween, hence the check after each one. The reference is still
    // good, since a dead slot is not reused before Compact.
    if (!s.alive) return;
  }
  s.elapsed += dt;
  int guard = 0;
  // One step can cross several loops: a duration of 0.1 with 0.25 elapsed ends two loops, then
  // applies the third at its midpoint.
  while (s.alive) {
    if (s.duration <= 0 || s.elapsed >= double(s.duration) - kEps) {
      Apply(s, 1);
      if (s.onUpdate) s.onUpdate();
      if (!s.alive) return;
      if (s.onStep) s.onStep();
      if (!s.alive) return;
      s.loopsDone++;
      if (s.loops >= 0 && s.loopsDone >= s.loops) {
        // Taken out first so that the callback runs after the tween is dead: it sees an inactive
        // handle and can start a follow-up on the same target.
        Callback done = std::move(s.onComplete);
        Finish(s, false);
        if (done) done();
        return;
      }
      if (s.loopType == LoopType::Incremental) {
        if (s.mode == TweenMode::RotLocalAdd || s.mode == TweenMode::RotWorldAdd) {
          // The adding modes keep their delta in to, so only the start orientation moves on by one
          // full delta.
          Quat a = UnpackQuat(s.from), d = QuatFromEuler(Vec3(s.to));
          s.from = PackQuat(s.mode == TweenMode::RotLocalAdd ? a * d : d * a);
        } else {
          // Both ends move by the same distance: 0 to 10 becomes 10 to 20.
          Vec4 delta = s.to - s.from;
          s.from = s.to;
          s.to += delta;
        }
      }
      if (s.duration <= 0) {
        s.elapsed = 0;
        if (++guard > 1000) return;  // an endless zero-length tween steps once a frame at most
        return;
      }
      s.elapsed -= s.duration;
      if (s.elapsed < 0) s.elapsed = 0;
      if (s.elapsed <= kEps) return;  // exactly at a loop boundary: the next loop starts next frame
    } else {
      Apply(s, float(s.elapsed / s.duration));
      if (s.onUpdate) s.onUpdate();
      return;
    }
  }
}

// Ends a tween once; further calls do nothing. With complete set it jumps to the final value and
// runs onComplete, but not the start, update or step callbacks.
void TweenEngine::Finish(Slot& s, bool complete) {
  if (!s.alive) return;
  if (complete) {
    // A tween still in its delay has no end points yet, and Apply needs them.
    if (!s.started) Start(s);
    if (s.mode != TweenMode::Delay) {
      // Makes Apply pick the direction of the last loop.
      if (s.loops > 0 && s.loopType == LoopType::PingPong) s.loopsDone = s.loops - 1;
      if (s.loops > 0 && s.loopType == LoopType::Incremental) {
        Vec4 delta = s.to - s.from;
        // Skips the remaining loops: 0 to 10 with three loops, none done, becomes 20 to 30 and
        // ends on 30.
        int left = s.loops - 1 - s.loopsDone;
        if (left > 0 && s.mode != TweenMode::RotLocalAdd && s.mode != TweenMode::RotWorldAdd) {
          s.from += delta * float(left);
          s.to += delta * float(left);
        }
      }
      Apply(s, 1);
    }
  }
  Callback done = complete ? std::move(s.onComplete) : Callback();
  // The callbacks are left in place because one of them may be what is running now; Compact
  // releases them later.
  s.alive = false;
  s.gen++;
  needsCompact_ = true;
  if (done) done();
}

// Returns how many tweens it ended itself. A null target matches the tweens that were given none,
// plain delayed calls included.
int TweenEngine::Kill(const void* target, bool complete) {
  int n = 0;
  // Fixed up front so that tweens created by completion callbacks are spared. Indexing also
  // survives the list growing during the loop.
  size_t count = order_.size();
  for (size_t i = 0; i < count; ++i) {
    Slot& s = *At(order_[i]);
    if (s.alive && s.target == target) {
      Finish(s, complete);
      ++n;
    }
  }
  return n;
}

int TweenEngine::KillById(const void* target, uint32_t id, bool complete) {
  int n = 0;
  size_t count = order_.size();
  for (size_t i = 0; i < count; ++i) {
    Slot& s = *At(order_[i]);
    if (s.alive && s.target == target && s.id == id) {
      Finish(s, complete);
      ++n;
    }
  }
  return n;
}

int TweenEngine::KillAll(bool complete) {
  int n = 0;
  size_t count = order_.size();
  for (size_t i = 0; i < count; ++i) {
    Slot& s = *At(order_[i]);
    if (s.alive) {
      Finish(s, complete);
      ++n;
    }
  }
  return n;
}

bool TweenEngine::IsTweening(const void* target) const {
  for (uint32_t i : order_) {
    const Slot& s = *At(i);
    if (s.alive && s.target == target) return true;
  }
  return false;
}

bool TweenEngine::HasId(const void* target, uint32_t id) const {
  for (uint32_t i : order_) {
    const Slot& s = *At(i);
    if (s.alive && s.target == target && s.id == id) return true;
  }
  return false;
}

int TweenEngine::activeCount() const {
  int n = 0;
  // The list may still hold dead slots awaiting Compact, so its size is not the answer.
  for (uint32_t i : order_) n += At(i)->alive ? 1 : 0;
  return n;
}

void TweenEngine::RunPass(bool fixed, float gameDt, float realDt) {
  // Tweens created by callbacks during this pass take their first step in a later one.
  size_t count = order_.size();
  for (size_t i = 0; i < count; ++i) {
    Slot& s = *At(order_[i]);
    if (!s.alive) continue;
    bool isFixed = s.base == TimeBase::Fixed;
    if (isFixed != fixed) continue;
    // In the fixed pass gameDt carries the fixed step.
    float dt = fixed ? gameDt : (s.base == TimeBase::Real ? realDt : gameDt);
    Advance(s, dt);
  }
  // Must come after the loop, since it shifts the entries that the loop indexes.
  Compact();
}

void TweenEngine::UpdateFrame(float gameDt, float realDt) { RunPass(false, gameDt, realDt); }
void TweenEngine::UpdateFixed(float fixedDt) { RunPass(true, fixedDt, fixedDt); }

void TweenEngine::Compact() {
  if (!needsCompact_) return;
  needsCompact_ = false;
  size_t w = 0;
  for (size_t r = 0; r < order_.size(); ++r) {
    uint32_t idx = order_[r];
    Slot& s = *At(idx);
    if (s.alive) {
      // Living entries slide down in place, which keeps creation order: with 7 dead, 4, 7, 9
      // becomes 4, 9 and slot 7 goes to the free list.
      order_[w++] = idx;
    } else {
      // Frees whatever the closures captured now, not when the slot is next reused.
      s.get.Reset();
      s.set.Reset();
      s.onStart.Reset();
      s.onUpdate.Reset();
      s.onStep.Reset();
      s.onComplete.Reset();
      free_.push_back(idx);
    }
  }
  order_.resize(w);
}

}  // namespace hf
