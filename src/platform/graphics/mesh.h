#pragma once
// Triangle meshes, made in code. The renderer uploads a mesh on first use and again when its
// version changes (the cloth net).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace hf {

struct Vertex {
  Vec3 position{0};
  Vec3 normal{0, 1, 0};
  Vec2 uv{0};
  Color color;
};

// Owned through shared_ptr (meshes:: and every component hold them so); the renderer keeps a
// weak reference to notice when one is gone.
class Mesh : public std::enable_shared_from_this<Mesh> {
 public:
  std::string name;
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  uint64_t version = 1;            // bump after changing the data
  mutable uint32_t gpuHandle = 0;  // the renderer's
  mutable uint64_t gpuVersion = 0;

  void RecalculateNormals();
  Vec3 boundsMin() const;
  Vec3 boundsMax() const;
};

// Procedural meshes, all centred on the origin.
namespace meshes {
std::shared_ptr<Mesh> Sphere(float radius, int rings = 16, int segments = 24);
// Ring in the xz plane.
std::shared_ptr<Mesh> Torus(float majorRadius, float minorRadius, int majorSegments = 32,
                            int minorSegments = 12);
// A torus whose tube swells and narrows: its radius at (u around the ring, v around the tube,
// both in [0, 1]) is minorRadius * profile(u, v). Beads, ropes, ridges.
std::shared_ptr<Mesh> ShapedTorus(float majorRadius, float minorRadius, int majorSegments,
                                  int minorSegments, float (*profile)(float u, float v));
std::shared_ptr<Mesh> Box(Vec3 size);
std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 24);
// Quad in the xy plane, its front facing -z.
std::shared_ptr<Mesh> Quad(float width, float height);
// Disc in the xy plane.
std::shared_ptr<Mesh> Disc(float radius, int segments = 32);
// Grid in the xz plane.
std::shared_ptr<Mesh> Grid(float width, float depth, int cellsX, int cellsZ);
}  // namespace meshes

}  // namespace hf
