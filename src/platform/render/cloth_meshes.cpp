/*
 * Turns the positions of each active cloth into a tube mesh for the renderer on the same node.
 * Update pairs cloths with entries by pointer, rebuilds a mesh when its vertex count or the
 * cloth's version has changed, and drops entries that the pass did not see. Rebuild writes indices
 * and UVs only for a new vertex count, but positions and normals on every call.
 */
#include "platform/render/cloth_meshes.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/physics/cloth.h"

namespace hf {

namespace {
// Update and Rebuild must split the positions into the same rings, so both take the clamped count
// from here.
int SegmentsOf(const Cloth& c) { return std::clamp(c.segments, 3, 256); }
// The net's texture repeats every four cloth cells each way (textures::Net has four threads
// a tile), so the threads follow the cloth's cells.
constexpr float kUvPerCell = 0.25f;
}  // namespace

bool ClothMeshes::IsClothMesh(const Mesh* mesh) const {
  for (auto& e : entries_)
    if (e.mesh.get() == mesh) return true;
  return false;
}

void ClothMeshes::Update(Engine& engine) {
  for (auto& e : entries_) e.seen = false;
  for (Cloth* cloth : engine.scene.Registry<Cloth>()) {
    if (!cloth->isActiveAndEnabled()) continue;
    MeshRenderer* r = cloth->node()->GetComponent<MeshRenderer>();
    int segs = SegmentsOf(*cloth);
    size_t n = cloth->positions().size();
    // A tube needs at least two rings, all complete. A cloth skipped here stays unseen, so its
    // entry is erased below.
    if (!r || n < size_t(segs) * 2 || n % size_t(segs) != 0) continue;
    Entry* entry = nullptr;
    for (auto& e : entries_)
      if (e.cloth == cloth) entry = &e;
    if (!entry) {
      // Adding may move the entries in memory, so the pointer is taken afterwards.
      entries_.push_back({cloth, std::make_shared<Mesh>(), ~0ull, false});
      entry = &entries_.back();
      entry->mesh->name = "Net";
    }
    entry->seen = true;
    // The seam adds one column: 96 positions at 16 segments are 6 rings, so the mesh has 6 * 17 =
    // 102 vertices.
    bool topology = entry->mesh->vertices.size() != (n / size_t(segs)) * size_t(segs + 1);
    if (r->mesh != entry->mesh) r->mesh = entry->mesh;
    if (topology || entry->clothVersion != cloth->version()) {
      Rebuild(*cloth, *entry->mesh, topology);
      entry->clothVersion = cloth->version();
    }
  }
  // Nets that left the scene give their meshes back.
  entries_.erase(
      std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.seen; }),
      entries_.end());
}

void ClothMeshes::Rebuild(const Cloth& cloth, Mesh& mesh, bool topology) {
  const int segs = SegmentsOf(cloth);
  const auto& pos = cloth.positions();
  const int rings = int(pos.size()) / segs;
  const int cols = segs + 1;
  if (topology) {
    mesh.vertices.assign(size_t(rings * cols), Vertex{});
    mesh.indices.clear();
    for (int r = 0; r + 1 < rings; ++r)
      for (int s = 0; s < segs; ++s) {
        // Two triangles per cell: with 17 columns, a = 0 gives b = 1, c = 18 and d = 17.
        uint32_t a = uint32_t(r * cols + s), b = a + 1, c = a + uint32_t(cols) + 1,
                 d = a + uint32_t(cols);
        mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
      }
    for (int r = 0; r < rings; ++r)
      for (int s = 0; s < cols; ++s)
        mesh.vertices[size_t(r * cols + s)].uv = Vec2(float(s), -float(r)) * kUvPerCell;
  }
  // The cloth's positions are in world space. In the loop, s % segs wraps the last column to the
  // first, so both seam vertices share a place but keep their own u.
  Mat4 toLocal = cloth.node()->worldToLocal();
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < cols; ++s)
      mesh.vertices[size_t(r * cols + s)].position =
          Vec3(toLocal * Vec4(pos[size_t(r * segs + s % segs)], 1));
  // Normals point out of the tube whichever way the triangles happen to wind.
  mesh.RecalculateNormals();
  // The mean of the first ring stands for the tube's axis along local y; the seam's copy is left
  // out so that no point counts twice.
  Vec3 axis(0);
  for (int s = 0; s < segs; ++s) axis += mesh.vertices[size_t(s)].position;
  axis /= float(segs);
  for (auto& v : mesh.vertices) {
    Vec3 out = v.position - Vec3(axis.x, v.position.y, axis.z);
    if (glm::dot(out, v.normal) < 0) v.normal = -v.normal;
  }
}

}  // namespace hf
