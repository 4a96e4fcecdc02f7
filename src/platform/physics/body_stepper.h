#pragma once
// BodyStepper: moves one dynamic sphere through one fixed step against the obstacles of that
// step, answers its contacts and raises its events. Continuous bodies advance in substeps
// short enough (a quarter of the ball's radius of relative motion) that neither a thin rim
// nor a thin trigger can be crossed between two looks.
#include <vector>

#include "platform/physics/physics.h"

namespace hf {

// A collider as one step sees it: its pose at the start and end of the step, and the motion
// between them as its velocity. collider is cleared if the collider leaves mid-step.
struct Obstacle {
  Collider* collider = nullptr;
  ColliderPose p0, p1;
  Vec3 linearVelocity{0};
  Vec3 angularVelocity{0};
  float speed = 0;  // bound on the speed of any point of its surface
  float bound = 0;  // reach of its surface from the node's position
};

class BodyStepper {
 public:
  BodyStepper(std::vector<Obstacle>& obstacles, std::vector<Collider*>& newSolid,
              std::vector<Collider*>& newTriggers)
      : obstacles_(obstacles), newSolid_(newSolid), newTriggers_(newTriggers) {}

  // Per step.
  float dt = 0;
  Vec3 gravity{0};
  int contacts = 0;
  int substeps = 0;

  // slot is the world's snapshot entry of the body; it is cleared if the body leaves while
  // one of its handlers runs.
  void Step(RigidBody* const* slot);

  static constexpr int kMaxSubsteps = 128;

 private:
  struct State {
    Vec3 pos, v, w, offset;
    Quat rot;
    float radius;
  };
  bool Sweep(RigidBody* const* slot, SphereCollider& sphere, State& s);
  // After a handler: false if the body is gone, hidden or kinematic (the step stops there).
  bool Resume(RigidBody* const* slot, uint32_t& epoch, State& s);
  void Respond(State& s, const Vec3& rel, const Vec3& normal, const PhysicMaterial& a,
               const PhysicMaterial& b);

  std::vector<Obstacle>& obstacles_;
  std::vector<Collider*>& newSolid_;
  std::vector<Collider*>& newTriggers_;
};

}  // namespace hf
