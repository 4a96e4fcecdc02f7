/*
 * Builds the procedural meshes by computing vertices from formulas and joining them into
 * triangles. Spheres, tori, cylinder sides and grids go through one lattice helper, while boxes,
 * quads and round caps add their vertices themselves. Every triangle ends in AddTriangle, which
 * reads the positions and normals of its corners, so vertices must carry their outward normals
 * before they are joined. Segment and cell counts that are too small are raised to a minimum, not
 * refused.
 */
#include <algorithm>

#include "platform/graphics/mesh.h"

namespace hf::meshes {

namespace {

uint32_t AddVertex(Mesh& m, Vec3 p, Vec3 n, Vec2 uv) {
  Vertex v;
  v.position = p;
  v.normal = n;
  v.uv = uv;
  m.vertices.push_back(v);
  return uint32_t(m.vertices.size() - 1);
}

// Emits a triangle wound so that it faces the way its vertex normals point; slivers at the
// poles of a sphere are dropped.
void AddTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
  const auto& va = m.vertices[a];
  const auto& vb = m.vertices[b];
  const auto& vc = m.vertices[c];
  Vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
  // Compares the squared length of the cross product with an absolute limit, so very small meshes
  // lose triangles too: legs of 0.0003 at a right angle give 8.1e-15 and are dropped.
  if (glm::dot(face, face) < 1e-14f) return;
  // Swapping two corners reverses the cross product, which frees callers from caring about
  // winding.
  if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

// The corners must go round the edge in order, either way, as the split runs along the diagonal a
// to c.
void AddQuad(Mesh& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  AddTriangle(m, a, b, c);
  AddTriangle(m, a, c, d);
}

std::shared_ptr<Mesh> Make(const char* name) {
  auto m = std::make_shared<Mesh>();
  m->name = name;
  return m;
}

// A (cols + 1) x (rows + 1) lattice of vertices from a function, joined into quads.
template <class F>
void Lattice(Mesh& m, int cols, int rows, F vertexAt) {
  // Indices count from here, so a lattice can be added to a mesh that already has vertices.
  uint32_t base = uint32_t(m.vertices.size());
  // vertexAt must add exactly one vertex per call, in this row order, or at() points to the wrong
  // ones. With 4 columns a row holds 5 vertices, so at(2, 1) is base + 7.
  for (int r = 0; r <= rows; ++r)
    for (int c = 0; c <= cols; ++c) vertexAt(c, r);
  auto at = [&](int c, int r) { return base + uint32_t(r * (cols + 1) + c); };
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      AddQuad(m, at(c, r), at(c + 1, r), at(c + 1, r + 1), at(c, r + 1));
}

}  // namespace

std::shared_ptr<Mesh> Sphere(float radius, int rings, int segments) {
  rings = std::max(rings, 2);
  segments = std::max(segments, 3);
  auto m = Make("Sphere");
  Lattice(*m, segments, rings, [&](int s, int r) {
    float theta = kPi * float(r) / float(rings);  // from the north pole
    float phi = 2 * kPi * float(s) / float(segments);
    Vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
    // The first and last columns share positions but have u 0 and 1, which lets the texture wrap
    // without running backwards over the last segment. v is 1 at the north pole.
    AddVertex(*m, n * radius, n, {float(s) / float(segments), 1.0f - float(r) / float(rings)});
  });
  return m;
}

std::shared_ptr<Mesh> Torus(float majorRadius, float minorRadius, int majorSegments,
                            int minorSegments) {
  return ShapedTorus(majorRadius, minorRadius, majorSegments, minorSegments, nullptr);
}

std::shared_ptr<Mesh> ShapedTorus(float majorRadius, float minorRadius, int majorSegments,
                                  int minorSegments, float (*profile)(float u, float v)) {
  majorSegments = std::max(majorSegments, 3);
  minorSegments = std::max(minorSegments, 3);
  auto m = Make("Torus");
  Lattice(*m, majorSegments, minorSegments, [&](int s, int r) {
    float u = float(s) / float(majorSegments), v = float(r) / float(minorSegments);
    float phi = 2 * kPi * u;
    float theta = 2 * kPi * v;
    Vec3 radial(std::cos(phi), 0, std::sin(phi));
    Vec3 n = std::cos(theta) * radial + std::sin(theta) * Vec3(0, 1, 0);
    // Without a profile the factor is 1 and the tube stays round.
    float k = profile ? profile(u, v) : 1.0f;
    AddVertex(*m, radial * majorRadius + n * (minorRadius * k), n, {u, v});
  });
  // A profile tilts the surface away from the round tube's normals, so they are computed afresh.
  // This comes after the lattice because the round normals decide the winding.
  if (profile) m->RecalculateNormals();
  return m;
}

std::shared_ptr<Mesh> Box(Vec3 size) {
  auto m = Make("Box");
  Vec3 h = size * 0.5f;
  const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vec3& n : normals) {
    // Two axes across the face, so that u runs left to right seen from outside.
    Vec3 up = std::fabs(n.y) > 0.5f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    Vec3 right = glm::cross(n, up);
    uint32_t v[4];
    const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i) {
      // The three axes are perpendicular units, so p is a corner of a cube from -1 to 1. For size
      // (2, 4, 6), corner (1, 1, 1) lands on (1, 2, 3). Each face has its own four vertices, which
      // keeps the edges hard.
      Vec3 p = n + right * corners[i].x + up * corners[i].y;
      v[i] = AddVertex(*m, p * h, n, corners[i] * 0.5f + 0.5f);
    }
    AddQuad(*m, v[0], v[1], v[2], v[3]);
  }
  return m;
}

std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  auto m = Make("Cylinder");
  float h = height * 0.5f;
  Lattice(*m, segments, 1, [&](int s, int r) {
    float phi = 2 * kPi * float(s) / float(segments);
    Vec3 n(std::cos(phi), 0, std::sin(phi));
    AddVertex(*m, n * radius + Vec3(0, r == 0 ? -h : h, 0), n,
              {float(s) / float(segments), float(r)});
  });
  // The caps repeat the rim positions with vertical normals, so the edge to the side stays sharp
  // in the shading.
  for (float side : {-1.0f, 1.0f}) {
    Vec3 n(0, side, 0);
    uint32_t centre = AddVertex(*m, n * h, n, {0.5f, 0.5f});
    uint32_t first = uint32_t(m->vertices.size());
    for (int s = 0; s <= segments; ++s) {
      float phi = 2 * kPi * float(s) / float(segments);
      Vec2 c(std::cos(phi), std::sin(phi));
      AddVertex(*m, Vec3(c.x * radius, side * h, c.y * radius), n, c * 0.5f + 0.5f);
    }
    for (int s = 0; s < segments; ++s)
      AddTriangle(*m, centre, first + uint32_t(s), first + uint32_t(s + 1));
  }
  return m;
}

std::shared_ptr<Mesh> Quad(float width, float height) {
  auto m = Make("Quad");
  Vec3 n(0, 0, -1);
  float w = width * 0.5f, h = height * 0.5f;
  uint32_t a = AddVertex(*m, {-w, -h, 0}, n, {0, 0});
  uint32_t b = AddVertex(*m, {w, -h, 0}, n, {1, 0});
  uint32_t c = AddVertex(*m, {w, h, 0}, n, {1, 1});
  uint32_t d = AddVertex(*m, {-w, h, 0}, n, {0, 1});
  // In this order the corners face +z for a positive size; AddTriangle turns them round to match
  // the -z normal.
  AddQuad(*m, a, b, c, d);
  return m;
}

std::shared_ptr<Mesh> Disc(float radius, int segments) {
  segments = std::max(segments, 3);
  auto m = Make("Disc");
  Vec3 n(0, 0, -1);
  uint32_t centre = AddVertex(*m, Vec3(0), n, {0.5f, 0.5f});
  for (int s = 0; s <= segments; ++s) {
    float phi = 2 * kPi * float(s) / float(segments);
    Vec2 c(std::cos(phi), std::sin(phi));
    AddVertex(*m, Vec3(c * radius, 0), n, c * 0.5f + 0.5f);
  }
  // The centre is vertex 0 of a fresh mesh, so the rim starts at index 1 and its last vertex,
  // segments + 1, repeats the first position.
  for (int s = 0; s < segments; ++s) AddTriangle(*m, centre, uint32_t(s + 1), uint32_t(s + 2));
  return m;
}

std::shared_ptr<Mesh> Grid(float width, float depth, int cellsX, int cellsZ) {
  cellsX = std::max(cellsX, 1);
  cellsZ = std::max(cellsZ, 1);
  auto m = Make("Grid");
  Lattice(*m, cellsX, cellsZ, [&](int x, int z) {
    // uv also places the vertex: with 2 cells and width 4, x takes the values -2, 0 and 2.
    Vec2 uv(float(x) / float(cellsX), float(z) / float(cellsZ));
    AddVertex(*m, Vec3((uv.x - 0.5f) * width, 0, (uv.y - 0.5f) * depth), Vec3(0, 1, 0), uv);
  });
  return m;
}

}  // namespace hf::meshes
