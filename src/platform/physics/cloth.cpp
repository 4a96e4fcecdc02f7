/*
 * Simulates a net as particles joined by distance constraints. Build lays out the rest shape and
 * its links, Reset places it under the node, and Simulate moves the particles, pins the rim,
 * repeats constraint passes with sphere push-out and finally caps each distance from the rim.
 * Speed is not stored: it is the gap between positions_ and previous_, so a move meant to add no
 * speed must shift both. Particles lie row by row, which makes the first Segments() entries the
 * pinned rim.
 */
#include "platform/physics/cloth.h"

#include <algorithm>
#include <cmath>

#include "platform/core/node.h"
#include "platform/core/portable_math.h"
#include "platform/core/scene.h"
#include "platform/physics/physics.h"
#include "platform/physics/world_shape.h"

namespace hf {

namespace {

constexpr float kShearShare = 0.3f;    // shear and bend springs are softer than the threads
constexpr float kTetherSlack = 1.15f;  // how far a particle may hang below its rest distance
constexpr float kSkin = 0.02f;         // particles stay this far outside a collider
constexpr int kMaxSpheres = 16;

// The public counts are clamped on reading, not on writing, so index arithmetic must use these two
// functions and not the fields.
int Segments(const Cloth& c) { return std::clamp(c.segments, 3, 256); }
int Rings(const Cloth& c) { return std::clamp(c.rings, 2, 64); }

Vec4 ShapeOf(const Cloth& c) { return Vec4(c.topRadius, c.bottomRadius, c.depth, c.stiffness); }

bool Stale(const Cloth& c) {
  return !c.initialised_ || c.restLocal_.size() != size_t(Segments(c) * Rings(c)) ||
         c.builtShape_ != ShapeOf(c);
}

bool Finite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Reorders constraints into runs that share no particle, so that consecutive corrections do
// not wait on each other (the solve is bound by that chain, not by arithmetic).
void OrderIndependent(std::vector<Cloth::Constraint>& cs, size_t particles) {
  std::vector<Cloth::Constraint> ordered;
  ordered.reserve(cs.size());
  std::vector<char> used(particles), taken(cs.size());
  // Each round starts with no particle used and therefore takes at least one constraint, so the
  // loop ends. Links 0-1, 1-2, 2-3 come out as 0-1, 2-3, 1-2.
  while (ordered.size() < cs.size()) {
    std::fill(used.begin(), used.end(), 0);
    for (size_t i = 0; i < cs.size(); ++i) {
      if (taken[i] || used[size_t(cs[i].a)] || used[size_t(cs[i].b)]) continue;
      taken[i] = 1;
      used[size_t(cs[i].a)] = used[size_t(cs[i].b)] = 1;
      ordered.push_back(cs[i]);
    }
  }
  cs.swap(ordered);
}

void Build(Cloth& c) {
  const int segs = Segments(c), rings = Rings(c);
  const size_t count = size_t(segs * rings);
  c.restLocal_.resize(count);
  for (int j = 0; j < rings; ++j) {
    float t = float(j) / float(rings - 1);
    float radius = Lerp(c.topRadius, c.bottomRadius, t);
    for (int s = 0; s < segs; ++s) {
      float a = 2 * kPi * float(s) / float(segs);
      c.restLocal_[size_t(j * segs + s)] =
          Vec3(radius * math::Cos(a), -c.depth * t, radius * math::Sin(a));
    }
  }
  c.constraints_.clear();
  float k = std::clamp(c.stiffness, 0.0f, 1.0f);
  // Wraps around the tube: with 16 segments, s = 16 is column 0 again.
  auto at = [segs](int j, int s) { return j * segs + ((s % segs) + segs) % segs; };
  auto add = [&](int a, int b, float w) {
    float wa = a < segs ? 0.0f : 1.0f, wb = b < segs ? 0.0f : 1.0f;
    // Two free ends split the weight, so 0.9 gives 0.45 each; beside a pinned end the free one
    // takes all 0.9. Links between two pinned ends are dropped. The rest length stays 0 until
    // Simulate fills it in.
    if (wa + wb > 0) c.constraints_.push_back({a, b, w, 0, w * wa / (wa + wb), w * wb / (wa + wb)});
  };
  for (int j = 0; j < rings; ++j)
    for (int s = 0; s < segs; ++s) {
      if (j > 0) add(at(j, s), at(j, s + 1), k);  // along the ring (the rim ring is pinned)
      if (j + 1 < rings) {
        add(at(j, s), at(j + 1, s), k);  // down to the next ring
        add(at(j, s), at(j + 1, s + 1), k * kShearShare);
        add(at(j, s + 1), at(j + 1, s), k * kShearShare);
      }
      // Links to the second neighbour, down and around, resist folding.
      if (j + 2 < rings) add(at(j, s), at(j + 2, s), k * kShearShare);
      if (j > 0) add(at(j, s), at(j, s + 2), k * kShearShare);
    }
  OrderIndependent(c.constraints_, count);
  // Only sized here; the particles have no valid place until Reset fills both arrays.
  c.positions_.resize(count);
  c.previous_.resize(count);
  c.builtShape_ = ShapeOf(c);
  c.initialised_ = true;
}

struct Sphere {
  Vec3 centre;
  float radius;
};

// Moves p straight out to the surface: 0.1 from the centre of a sphere of radius 0.25 it ends at
// 0.25 on the same line. At the very centre there is no direction, so it goes down. previous_ is
// left alone, so the push becomes speed in the next frame.
void PushOut(Vec3& p, const Sphere* spheres, int n) {
  for (int i = 0; i < n; ++i) {
    Vec3 d = p - spheres[i].centre;
    float r = spheres[i].radius;
    float len2 = glm::dot(d, d);
    if (len2 >= r * r) continue;
    float len = std::sqrt(len2);
    p = len > 1e-6f ? spheres[i].centre + d * (r / len) : spheres[i].centre + Vec3(0, -r, 0);
  }
}

}  // namespace

void Cloth::SetSphereColliders(const ClothSphereColliderPair* pairs, size_t count) {
  if (!pairs) count = 0;
  // The pairs are copied but the colliders are not owned. Simulate reads them every frame, so the
  // list must be replaced before one of them is destroyed.
  colliders_.assign(pairs, pairs + count);
}

void Cloth::Reset() {
  if (Stale(*this)) Build(*this);
  if (!node()) return;
  const Mat4& m = node()->localToWorld();
  // Equal positions mean no speed, and storing the current pose as lastWorld_ leaves no rim motion
  // to carry over.
  for (size_t i = 0; i < restLocal_.size(); ++i)
    positions_[i] = previous_[i] = Vec3(m * Vec4(restLocal_[i], 1));
  lastWorld_ = m;
  ++version_;
}

void Cloth::Simulate(float dt, const Vec3& gravity, int64_t frame) {
  if (!node()) return;
  const int segs = Segments(*this);
  // After a hidden spell the rim may be anywhere: start again from the rest shape.
  if (Stale(*this) || lastFrame_ < 0 || frame - lastFrame_ > 1) Reset();
  lastFrame_ = frame;
  const Mat4 m = node()->localToWorld();
  const size_t n = positions_.size();

  // Carry part of the rim's motion over to every particle, without speed.
  float carry = Clamp01(carryShare);
  if (carry > 0) {
    // The rim's world motion since the last frame, turning included. If it moved 1 unit and the
    // share is 0.5, every free particle shifts by 0.5.
    Mat4 delta = m * glm::inverse(lastWorld_);
    for (size_t i = size_t(segs); i < n; ++i) {
      Vec3 moved = Vec3(delta * Vec4(positions_[i], 1)) - positions_[i];
      positions_[i] += moved * carry;
      previous_[i] += moved * carry;
    }
  }
  lastWorld_ = m;

  // Keeps the node's rotation and scale without its translation, so rest lengths follow a scaled
  // hoop.
  glm::mat3 basis(m);
  for (auto& c : constraints_)
    c.rest = glm::length(basis * (restLocal_[size_t(c.a)] - restLocal_[size_t(c.b)]));

  Vec3 acc = externalAcceleration + (useGravity ? gravity : Vec3(0));
  float keep = 1.0f - Clamp01(damping);
  for (size_t i = size_t(segs); i < n; ++i) {
    // This is a displacement per call, not per second, so damping 0.1 removes a tenth of it each
    // frame whatever dt is.
    Vec3 v = (positions_[i] - previous_[i]) * keep;
    previous_[i] = positions_[i];
    positions_[i] += v + acc * (dt * dt);
  }
  // The rim takes its new place before the passes, so the links below pull towards where it is
  // now.
  for (int s = 0; s < segs; ++s)
    positions_[size_t(s)] = previous_[size_t(s)] = Vec3(m * Vec4(restLocal_[size_t(s)], 1));

  Sphere spheres[kMaxSpheres];
  int sphereCount = 0;
  for (auto& pair : colliders_) {
    SphereCollider* c = pair.first;
    // Colliders past the sixteenth usable one are ignored.
    if (!c || !c->isActiveAndEnabled() || sphereCount == kMaxSpheres) continue;
    Node* cn = c->node();
    float r = std::fabs(c->radius) * MaxAbs(cn->lossyScale());
    spheres[sphereCount++] = {cn->TransformPoint(c->center), r + kSkin * r};
  }

  int passes = std::clamp(iterations, 1, 64);
  for (int it = 0; it < passes; ++it) {
    for (const auto& c : constraints_) {
      Vec3& pa = positions_[size_t(c.a)];
      Vec3& pb = positions_[size_t(c.b)];
      Vec3 d = pb - pa;
      float len = glm::length(d);
      if (len < 1e-7f) continue;
      // Positive when stretched, negative when squeezed. At length 1.2 with rest 1 the error is
      // 0.2, and ends taking 0.45 each close 0.18 of it in one pass.
      Vec3 corr = d * (1.0f - c.rest / len);
      pa += corr * c.ka;
      pb -= corr * c.kb;
    }
    // Done inside each pass, so the next one spreads the ball's push to the neighbouring threads.
    for (size_t i = size_t(segs); i < n; ++i) PushOut(positions_[i], spheres, sphereCount);
  }

  // Tethers to the rim keep the net attached whatever the rim did this frame.
  for (size_t i = size_t(segs); i < n; ++i) {
    // The rim particle of the same column: with 16 segments, particle 37 hangs from particle 5.
    size_t top = i % size_t(segs);
    Vec3 anchor = positions_[top];
    float maxLen = glm::length(basis * (restLocal_[i] - restLocal_[top])) * kTetherSlack;
    Vec3 d = positions_[i] - anchor;
    float len = glm::length(d);
    if (len > maxLen && len > 0) positions_[i] = anchor + d * (maxLen / len);
    // The tether may have pulled the particle into a ball, so the spheres get the last word, even
    // if that exceeds the tether.
    PushOut(positions_[i], spheres, sphereCount);
    // One broken value would spread through the links in the next frame, so the whole net restarts
    // at rest and the remaining tethers are not needed.
    if (!Finite(positions_[i])) {
      Reset();
      break;
    }
  }
  ++version_;
}

void Cloth::OnAttach() {
  if (Scene* s = scene()) s->Register<Cloth>(this);
}

void Cloth::OnDetach() {
  if (Scene* s = scene()) s->Unregister<Cloth>(this);
}

}  // namespace hf
