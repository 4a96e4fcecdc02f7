/*
 * Advances one body by a fixed step: Step turns gravity and pending forces into velocity, Sweep
 * moves the sphere and answers what it touches, and Step then applies the spin and writes the pose
 * back. The working values live in State. They are written to the node and body before each event
 * and read back by Resume after it, so a handler's changes carry into the rest of the step.
 * newSolid_ and newTriggers_ gather this step's touches and then become the body's contacts, which
 * tell the next step whether a touch is new.
 */
#include "platform/physics/body_stepper.h"

#include <algorithm>

#include "platform/core/behaviour.h"
#include "platform/core/node.h"
#include "platform/core/portable_math.h"
#include "platform/physics/world_shape.h"

namespace hf {

namespace {

// Relative motion allowed per substep, as a share of the ball's radius.
constexpr float kMoveShare = 0.25f;
// A contact persists while the surfaces are this close (share of the radius), so a resting
// or rolling ball does not raise a new collision every step.
constexpr float kContactSlop = 0.02f;
// Slower normal speeds than this settle instead of bouncing.
constexpr float kBounceThreshold = 1.0f;
// Share of the friction impulse that spins the ball.
constexpr float kSpinShare = 0.5f;

bool Contains(const std::vector<Collider*>& v, const Collider* c) {
  return std::find(v.begin(), v.end(), c) != v.end();
}

SphereCollider* BodySphere(const Node& n) {
  for (auto& comp : n.components())
    if (auto* s = dynamic_cast<SphereCollider*>(comp.get()))
      if (s->enabled()) return s;
  return nullptr;
}

template <class Fn>
void ForEachBehaviour(Node& n, Fn&& fn) {
  // By index: a handler may add components to the node.
  for (size_t i = 0; i < n.components().size(); ++i) {
    auto* b = dynamic_cast<Behaviour*>(n.components()[i].get());
    // Checked just before each call, so a behaviour disabled by an earlier handler is passed over.
    if (b && b->isActiveAndEnabled()) fn(*b);
  }
}

}  // namespace

void BodyStepper::Step(RigidBody* const* slot) {
  RigidBody* b = *slot;
  if (!b) return;
  // Forgetting the contacts makes a touch count as new once the body is simulated again. Pending
  // forces are dropped only for an active kinematic body; a hidden one keeps them until it
  // returns.
  if (!b->isActiveAndEnabled() || b->isKinematic()) {
    b->contacts_.solid.clear();
    b->contacts_.triggers.clear();
    if (b->isKinematic() && b->isActiveAndEnabled()) {
      b->pendingForce = b->pendingImpulse = b->pendingTorque = b->pendingAngularImpulse = Vec3(0);
      b->pendingAngularAcceleration = b->pendingAngularVelocityChange = Vec3(0);
    }
    return;
  }
  Node& n = *b->node();
  SphereCollider* sphere = BodySphere(n);
  State s;
  s.pos = n.position();
  s.rot = n.rotation();
  Vec3 scale = n.lossyScale();
  // The largest axis scales the radius, so the shape stays a sphere: radius 0.5 under scale (1, 2,
  // 1) becomes 1.
  s.radius = sphere ? std::fabs(sphere->radius) * MaxAbs(scale) : 0.0f;
  // Taken with the rotation at the start of the step and held through the sweep, since the spin is
  // applied only afterwards.
  s.offset = sphere ? s.rot * (scale * sphere->center) : Vec3(0);

  // Forces added since the last step are taken up now.
  float m = std::max(b->mass, 1e-4f);
  // The floor keeps a tiny or absent sphere from getting almost no inertia and spinning wildly
  // from a small torque; mass 1 gives at least 0.001.
  float r = std::max(s.radius, 0.05f);
  float inertia = 0.4f * m * r * r;
  s.v = b->velocity;
  s.w = b->angularVelocity;
  if (b->useGravity) s.v += gravity * dt;
  s.v += b->pendingForce / m * dt + b->pendingImpulse / m;
  s.w += (b->pendingTorque * dt + b->pendingAngularImpulse) / inertia +
         b->pendingAngularAcceleration * dt + b->pendingAngularVelocityChange;
  // Cleared before the sweep, so a force added by a handler during it is kept for the next step.
  b->pendingForce = b->pendingImpulse = b->pendingTorque = b->pendingAngularImpulse = Vec3(0);
  b->pendingAngularAcceleration = b->pendingAngularVelocityChange = Vec3(0);
  s.v *= 1.0f / (1.0f + std::max(0.0f, b->drag) * dt);
  s.w *= 1.0f / (1.0f + std::max(0.0f, b->angularDrag) * dt);

  newSolid_.clear();
  newTriggers_.clear();
  if (sphere) {
    // A handler has removed, hidden or frozen the body. The slot may be empty by now, so nothing
    // more is written and its own changes stand.
    if (!Sweep(slot, *sphere, s)) return;
  } else {
    s.pos += s.v * dt;
    ++substeps;
  }

  float speed = glm::length(s.w);
  float limit = std::max(0.0f, b->maxAngularVelocity);
  if (speed > limit) {
    s.w *= limit / speed;
    speed = limit;
  }
  // A body without spin has no axis to divide out, so its rotation is left as it is.
  if (speed > 1e-6f)
    s.rot = glm::normalize(math::AngleAxisRadians(speed * dt, s.w / speed) * s.rot);
  n.SetPosition(s.pos);
  n.SetRotation(s.rot);
  b->velocity = s.v;
  b->angularVelocity = s.w;
  std::swap(b->contacts_.solid, newSolid_);
  std::swap(b->contacts_.triggers, newTriggers_);
}

bool BodyStepper::Sweep(RigidBody* const* slot, SphereCollider& sphere, State& s) {
  RigidBody* b = *slot;
  Node& n = *b->node();
  const bool continuous = b->collisionDetection() != CollisionDetection::Discrete;
  uint32_t epoch = b->contacts_.epoch;
  const float maxMove = kMoveShare * s.radius;
  const float slop = kContactSlop * s.radius + 1e-4f;
  // Only obstacles that can come within reach during this step set the pace of the substeps.
  float obstacleSpeed = 0;
  if (continuous) {
    float travel = glm::length(s.v) * dt;
    for (const Obstacle& o : obstacles_) {
      if (!o.collider || o.speed <= obstacleSpeed) continue;
      // The obstacle is placed at mid-step and the reach adds the full travel of both sides, so
      // the test errs towards counting an obstacle in.
      Vec3 d = s.pos + s.offset - Interpolate(o.p0, o.p1, 0.5f).position;
      float reach = o.bound + s.radius + slop + travel + o.speed * dt;
      if (glm::dot(d, d) < reach * reach) obstacleSpeed = o.speed;
    }
  }
  float tau = 0;
  int sub = 0;
  while (tau < dt) {
    float h = dt - tau;
    if (continuous && maxMove > 0) {
      float speed = glm::length(s.v) + obstacleSpeed;
      // With radius 0.25 the largest move is 0.0625: at relative speed 10 and dt 0.02 the ball
      // would cover 0.2, so h becomes 0.00625 and the step takes four substeps. Speed is read anew
      // each time because a bounce changes it. The floor of dt / kMaxSubsteps bounds the count, at
      // the price of longer moves for extremely fast balls.
      if (speed * h > maxMove) h = std::max(maxMove / speed, dt / kMaxSubsteps);
    }
    if (h > dt - tau || sub + 1 >= kMaxSubsteps) h = dt - tau;
    tau += h;
    ++sub;
    ++substeps;
    s.pos += s.v * h;
    const float f = tau / dt;

    for (size_t i = 0; i < obstacles_.size(); ++i) {
      const Obstacle& o = obstacles_[i];
      Collider* c = o.collider;
      // Looked up afresh in every substep, because a handler may have destroyed or disabled a
      // collider since the last one. The body's own colliders are skipped.
      if (!c || !c->isActiveAndEnabled() || c->node() == &n) continue;
      ColliderPose pose = Interpolate(o.p0, o.p1, f);
      WorldShape shape = MakeWorldShape(*c, pose);
      Vec3 centre = s.pos + s.offset;
      float reach = shape.bound + s.radius + slop;
      Vec3 d = centre - shape.centre;
      if (glm::dot(d, d) > reach * reach) continue;
      SurfaceHit hit = ClosestSurface(shape, centre);

      if (c->isTrigger) {
        if (hit.distance >= s.radius || Contains(newTriggers_, c)) continue;
        // Recorded before the event, so later substeps stay quiet and a teleport inside the
        // handler can still wipe the entry in Resume.
        newTriggers_.push_back(c);
        if (Contains(b->contacts_.triggers, c)) continue;
        n.SetPosition(s.pos);
        b->velocity = s.v;
        b->angularVelocity = s.w;
        ForEachBehaviour(n, [c](Behaviour& beh) { beh.OnTriggerEnter(*c); });
        if (!Resume(slot, epoch, s)) return false;
        continue;
      }

      if (hit.distance >= s.radius + slop) continue;
      // Velocity of the obstacle at the touched point, its turning included. The ball's own spin
      // does not enter the relative velocity.
      Vec3 vc = o.linearVelocity + glm::cross(o.angularVelocity, hit.point - pose.position);
      Vec3 rel = s.v - vc;
      // Must be decided before c is added to newSolid_, or no contact would ever look new.
      bool enter = !Contains(newSolid_, c) && !Contains(b->contacts_.solid, c);
      if (!Contains(newSolid_, c)) newSolid_.push_back(c);
      // Inside the slop but not overlapping, the contact is kept and may raise its event, yet the
      // ball is neither pushed nor bounced.
      if (hit.distance < s.radius) {
        s.pos += hit.normal * (s.radius - hit.distance);
        Respond(s, rel, hit.normal, sphere.material, c->material);
        ++contacts;
      }
      if (enter) {
        // The handler finds the velocity after the bounce on the body, while the collision carries
        // the relative velocity from before it.
        n.SetPosition(s.pos);
        b->velocity = s.v;
        b->angularVelocity = s.w;
        Collision col;
        col.collider = c;
        col.body = b;
        col.relativeVelocity = rel;
        col.point = hit.point;
        col.normal = hit.normal;
        ForEachBehaviour(n, [&col](Behaviour& beh) { beh.OnCollisionEnter(col); });
        if (!Resume(slot, epoch, s)) return false;
      }
    }
  }
  return true;
}

bool BodyStepper::Resume(RigidBody* const* slot, uint32_t& epoch, State& s) {
  RigidBody* b = *slot;
  if (!b || !b->isActiveAndEnabled() || b->isKinematic()) return false;
  if (b->contacts_.epoch != epoch) {
    // Teleported by the handler: what was touched before no longer is.
    newSolid_.clear();
    newTriggers_.clear();
    epoch = b->contacts_.epoch;
  }
  s.pos = b->node()->position();
  s.v = b->velocity;
  s.w = b->angularVelocity;
  return true;
}

// Changes only the ball, so mass cancels out. Approaching at 4 with bounciness 0.5, vn is -4 and
// dvn is 6, which leaves the ball departing at 2. Friction 0.3 may then remove up to 1.8 of the
// sliding speed: 3 becomes 1.2, and a slide of 1 stops dead, because the share is capped at 1 and
// cannot reverse it.
void BodyStepper::Respond(State& s, const Vec3& rel, const Vec3& normal, const PhysicMaterial& a,
                          const PhysicMaterial& b) {
  float vn = glm::dot(rel, normal);
  if (vn >= 0) return;  // already separating
  float bounce = -vn > kBounceThreshold ? std::max(a.bounciness, b.bounciness) : 0.0f;
  float friction = std::max(0.0f, 0.5f * (a.friction + b.friction));
  float dvn = -(1.0f + std::clamp(bounce, 0.0f, 1.0f)) * vn;
  Vec3 vt = rel - vn * normal;
  float vtLen = glm::length(vt);
  Vec3 dvt(0);
  if (vtLen > 1e-6f) dvt = -vt * std::min(1.0f, friction * dvn / vtLen);
  s.v += normal * dvn + dvt;
  // 2.5 / radius is the lever arm over a solid sphere's inertia with the mass cancelled; -normal
  // points from the centre to the contact.
  if (s.radius > 0) s.w += glm::cross(-normal, dvt) * (2.5f / s.radius) * kSpinShare;
}

}  // namespace hf
