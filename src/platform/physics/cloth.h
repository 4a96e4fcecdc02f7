#pragma once
// Position-based cloth: the net. A grid of particles hanging from a ring of pinned points
// that follow the node (the rim), with gravity and damping, pushed out of sphere colliders.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace hf {

class SphereCollider;

struct ClothSphereColliderPair {
  SphereCollider* first = nullptr;
  SphereCollider* second = nullptr;  // unused by the game: a capsule between two spheres
};

class Cloth : public Component {
 public:
  HF_COMPONENT_CLONE(Cloth)
  // Shape of the net in the node's local space: a tapered tube below the rim.
  int segments = 16;  // around
  int rings = 6;      // down, pinned ring included
  float topRadius = 1.0f;
  float bottomRadius = 0.6f;
  float depth = 1.4f;
  float damping = 0.1f;
  float stiffness = 0.9f;
  Vec3 externalAcceleration{0};
  bool useGravity = true;
  int iterations = 8;  // constraint passes per frame
  // Share of the rim's own motion that carries the whole net along each frame without giving
  // it speed; the rest of the motion the net follows by swinging.
  float carryShare = 0.5f;

  void SetSphereColliders(const ClothSphereColliderPair* pairs, size_t count);
  // World positions, rings * segments, row by row from the rim down. Moved by the late step.
  const std::vector<Vec3>& positions() const { return positions_; }
  uint64_t version() const { return version_; }  // bumps every simulated frame (mesh upload)
  void Reset();                                  // back to the rest shape under the node

  // One frame of simulation under the node's current pose (the system calls it).
  void Simulate(float dt, const Vec3& gravity, int64_t frame);

  // Internal state, public for the simulation system.
  struct Constraint {
    int a, b;
    float weight;          // share of the error corrected per pass
    float rest;            // world length, refreshed every frame from the local rest shape
    float ka = 0, kb = 0;  // share of the correction each end takes (a pinned end none)
  };
  std::vector<Vec3> positions_, previous_;
  std::vector<Vec3> restLocal_;  // the rest shape in the node's space
  std::vector<Constraint> constraints_;
  std::vector<ClothSphereColliderPair> colliders_;
  uint64_t version_ = 0;
  bool initialised_ = false;
  Mat4 lastWorld_{1.0f};
  int64_t lastFrame_ = -1;
  Vec4 builtShape_{-1};  // topRadius, bottomRadius, depth, stiffness the constraints were built for

 protected:
  void OnAttach() override;
  void OnDetach() override;
};

// Steps every cloth in the late phase of the frame (after the rig moved the hoop). The
// constructor adds it to the engine's systems; gravity is the PhysicsWorld's when there is one.
class ClothSystem : public EngineSystem {
 public:
  explicit ClothSystem(Engine& engine);
  ~ClothSystem() override;
  void OnLateFrame(Engine& e, float dt) override;

 private:
  Engine& engine_;
};

}  // namespace hf
