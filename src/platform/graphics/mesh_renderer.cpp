/*
 * Attaches a mesh and material to a node and registers the renderer with the scene while attached.
 */
#include "platform/graphics/mesh_renderer.h"

#include "platform/core/node.h"
#include "platform/core/scene.h"

namespace hf {

// Ownership is not copied, so the copy's first material() call clones the material instead of
// editing the original's.
MeshRenderer::MeshRenderer(const MeshRenderer& o)
    : Component(o),
      mesh(o.mesh),
      castShadows(o.castShadows),
      receiveShadows(o.receiveShadows),
      sortingOrder(o.sortingOrder),
      material_(o.material_),
      ownsInstance_(false) {}

Material& MeshRenderer::material() {
  if (!ownsInstance_) {
    // With no material set, a default one is made, so the dereference below holds.
    material_ = material_ ? std::make_shared<Material>(*material_) : std::make_shared<Material>();
    ownsInstance_ = true;
  }
  return *material_;
}

void MeshRenderer::OnAttach() { scene()->Register(this); }
void MeshRenderer::OnDetach() { scene()->Unregister(this); }

MeshRenderer& AddMeshRenderer(Node* node, std::shared_ptr<Mesh> mesh,
                              std::shared_ptr<Material> material) {
  auto& r = node->AddComponent<MeshRenderer>();
  r.mesh = std::move(mesh);
  r.SetSharedMaterial(std::move(material));
  return r;
}

}  // namespace hf
