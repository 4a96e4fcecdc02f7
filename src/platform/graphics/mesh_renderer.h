#pragma once
// Draws a mesh with a material at its node's transform.
#include <memory>

#include "platform/core/component.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh.h"

namespace hf {

class MeshRenderer : public Component {
 public:
  HF_COMPONENT_CLONE(MeshRenderer)
  MeshRenderer() = default;
  // A copy shares the original's material until it asks for its own.
  MeshRenderer(const MeshRenderer& o);
  std::shared_ptr<Mesh> mesh;  // the mesh filter's mesh

  // The shared material; setting it drops this renderer's own instance.
  const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<Material> m) {
    material_ = std::move(m);
    ownsInstance_ = false;
  }
  // This renderer's own material: copied from the shared one on first use, so changes
  // affect this renderer alone (copies made by Instantiate get their own on first use too).
  Material& material();
  bool hasOwnMaterial() const { return ownsInstance_; }

  bool castShadows = true;
  bool receiveShadows = true;
  int sortingOrder = 0;

 protected:
  void OnAttach() override;
  void OnDetach() override;

 private:
  std::shared_ptr<Material> material_;
  bool ownsInstance_ = false;
};

// Adds a renderer of `mesh` with the shared material `material` to a node.
MeshRenderer& AddMeshRenderer(Node* node, std::shared_ptr<Mesh> mesh,
                              std::shared_ptr<Material> material);

}  // namespace hf
