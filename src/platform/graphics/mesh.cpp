#include "platform/graphics/mesh.h"

#include <limits>

namespace hf {

// Face normals summed per vertex, weighted by area (the cross product's length).
// A triangle a, b, c faces the side cross(b - a, c - a) points to; the renderer treats that
// winding (clockwise as seen from the front in the left-handed world) as the front.
void Mesh::RecalculateNormals() {
  for (auto& v : vertices) v.normal = Vec3(0);
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
    Vec3 n = glm::cross(vertices[b].position - vertices[a].position,
                        vertices[c].position - vertices[a].position);
    vertices[a].normal += n;
    vertices[b].normal += n;
    vertices[c].normal += n;
  }
  for (auto& v : vertices) {
    float len = glm::length(v.normal);
    v.normal = len > 1e-12f ? v.normal / len : Vec3(0, 1, 0);
  }
  ++version;
}

Vec3 Mesh::boundsMin() const {
  if (vertices.empty()) return Vec3(0);
  Vec3 m(std::numeric_limits<float>::max());
  for (auto& v : vertices) m = glm::min(m, v.position);
  return m;
}

Vec3 Mesh::boundsMax() const {
  if (vertices.empty()) return Vec3(0);
  Vec3 m(std::numeric_limits<float>::lowest());
  for (auto& v : vertices) m = glm::max(m, v.position);
  return m;
}

}  // namespace hf
