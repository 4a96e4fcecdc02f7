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
  int segments = 16;          // around
  int rings = 6;              // down, pinned ring included
  float topRadius = 1.0f;
  float bottomRadius = 0.6f;
  float depth = 1.4f;
  float damping = 0.1f;
  float stiffness = 0.9f;
  Vec3 externalAcceleration{0};
  bool useGravity = true;

  void SetSphereColliders(const ClothSphereColliderPair* pairs, size_t count);
  // World positions, rings * segments, row by row from the rim down. Moved by the late step.
  const std::vector<Vec3>& positions() const { return positions_; }
  uint64_t version() const { return version_; }  // bumps every simulated frame (mesh upload)
  void Reset();  // back to the rest shape under the node

  // Internal state, public for the simulation system.
  std::vector<Vec3> positions_, previous_;
  std::vector<ClothSphereColliderPair> colliders_;
  uint64_t version_ = 0;
  bool initialised_ = false;

 protected:
  void OnAttach() override;
  void OnDetach() override;
};

// Steps every cloth in the late phase of the frame (after the rig moved the hoop).
class ClothSystem : public EngineSystem {
 public:
  explicit ClothSystem(Engine& engine);
  ~ClothSystem() override;
  void OnLateFrame(Engine& e, float dt) override;

 private:
  Engine& engine_;
};

}  // namespace hf
