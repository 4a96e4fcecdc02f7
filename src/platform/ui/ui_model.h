#pragma once
// A 3D model inside a canvas (shop showcases, the logo ball, the info panel model): a mesh and
// a material drawn at the node's rectangle. With fitToRect the mesh's bounds are centred on the
// rectangle and scaled uniformly so their larger side across (x or y) fills the rectangle's
// smaller side; modelScale multiplies that. Without it one mesh unit is modelScale canvas
// units, placed at the pivot. The node's rotation turns the model about the rectangle's pivot.
#include <memory>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh.h"

namespace hf {

struct UiFrame;

class UiModel : public Component {
 public:
  HF_COMPONENT_CLONE(UiModel)
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> material;
  bool fitToRect = true;
  float modelScale = 1;

  // Mesh space to canvas units for the node's frame.
  Mat4 ModelMatrix(const UiFrame& frame) const;

 private:
  mutable const Mesh* boundsOf_ = nullptr;
  mutable uint64_t boundsVersion_ = 0;
  mutable Vec3 boundsMin_{0}, boundsMax_{0};
};

}  // namespace hf
