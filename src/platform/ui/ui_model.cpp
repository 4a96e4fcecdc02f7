/*
 * Builds the matrix that places a mesh in a canvas, keeping the mesh's bounds in mutable fields so
 * that the vertex scan runs again only when the mesh's address or version changes.
 */
#include "platform/ui/ui_model.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/ui/ui_layout.h"

namespace hf {

Mat4 UiModel::ModelMatrix(const UiFrame& f) const {
  if (!fitToRect || !mesh || mesh->vertices.empty())
    return glm::scale(f.toCanvas, Vec3(modelScale));
  if (boundsOf_ != mesh.get() || boundsVersion_ != mesh->version) {
    boundsOf_ = mesh.get();
    boundsVersion_ = mesh->version;
    boundsMin_ = boundsMax_ = mesh->vertices[0].position;
    for (const Vertex& v : mesh->vertices) {
      boundsMin_ = glm::min(boundsMin_, v.position);
      boundsMax_ = glm::max(boundsMax_, v.position);
    }
  }
  Vec3 extent = boundsMax_ - boundsMin_;
  float across = std::max(extent.x, extent.y);
  float room = std::min(f.rect.width, f.rect.height);
  // A mesh 2 units across in a 300 by 100 rectangle with modelScale 1 gets s = 50. A mesh without
  // extent in x and y skips the division.
  float s = across > 0 ? modelScale * room / across : modelScale;
  Vec3 centre = (boundsMin_ + boundsMax_) * 0.5f;
  Mat4 m = glm::translate(f.toCanvas, Vec3(f.rect.center(), 0));
  m = glm::scale(m, Vec3(s));
  return glm::translate(m, -centre);
}

}  // namespace hf
