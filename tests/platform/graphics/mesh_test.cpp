/*
 * Checks the generated meshes and the recalculation of normals. One parameterised test runs over
 * the listed generators and compares each triangle's winding with its stored normals; separate
 * tests then measure the torus, the sphere and the flat shapes against their known geometry. The
 * last test spoils a mesh's normals and has them rebuilt from the winding.
 */
#include "platform/graphics/mesh.h"

#include <gtest/gtest.h>

#include <functional>

namespace hf {
namespace {

struct GeneratorCase {
  const char* name;
  std::function<std::shared_ptr<Mesh>()> make;
};

class MeshGeneratorTest : public ::testing::TestWithParam<GeneratorCase> {};

// Every generated triangle must face the way its normals point (the renderer culls the other
// side), normals must be unit length and indices in range.
TEST_P(MeshGeneratorTest, TrianglesFaceTheirNormals) {
  auto m = GetParam().make();
  ASSERT_FALSE(m->vertices.empty());
  ASSERT_FALSE(m->indices.empty());
  // Fatal, because the loop below reads indices three at a time.
  ASSERT_EQ(m->indices.size() % 3, 0u);
  for (auto& v : m->vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
  for (size_t i = 0; i < m->indices.size(); i += 3) {
    // Also fatal: an index past the end would be used to read a vertex just below.
    for (int k = 0; k < 3; ++k) ASSERT_LT(m->indices[i + k], m->vertices.size());
    const auto& a = m->vertices[m->indices[i]];
    const auto& b = m->vertices[m->indices[i + 1]];
    const auto& c = m->vertices[m->indices[i + 2]];
    // The cross product points to the side from which a, b, c run counterclockwise. A triangle
    // without area gives zero, and so fails the strict comparison too.
    Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0) << "triangle " << i / 3;
  }
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Generators, MeshGeneratorTest,
    ::testing::Values(GeneratorCase{"Sphere", [] { return meshes::Sphere(0.5f, 8, 12); }},
                      GeneratorCase{"Torus", [] { return meshes::Torus(1, 0.1f, 16, 6); }},
                      GeneratorCase{"Box",
                                    [] {
                                      return meshes::Box({1, 2, 3});
                                    }},
                      GeneratorCase{"Cylinder", [] { return meshes::Cylinder(0.5f, 2, 10); }},
                      GeneratorCase{"Quad", [] { return meshes::Quad(2, 1); }},
                      GeneratorCase{"Disc", [] { return meshes::Disc(1, 12); }},
                      GeneratorCase{"Grid", [] { return meshes::Grid(4, 2, 4, 2); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshGenerators, TorusIsARingInTheXzPlane) {
  const float R = 1.0f, r = 0.08f;
  auto m = meshes::Torus(R, r, 24, 8);
  for (auto& v : m->vertices) {
    Vec2 xz(v.position.x, v.position.z);
    // The nearest point on the ring's centre line: a vertex at (1.08, 0, 0) scales to (1, 0, 0),
    // 0.08 away.
    Vec3 centre = Vec3(xz.x, 0, xz.y) * (R / glm::length(xz));
    EXPECT_NEAR(glm::length(v.position - centre), r, 1e-4f);
  }
  EXPECT_NEAR(m->boundsMax().x, R + r, 1e-4f);
  EXPECT_NEAR(m->boundsMax().y, r, 1e-3f);
}

TEST(MeshGenerators, SphereRadiusAndBounds) {
  auto m = meshes::Sphere(0.7f);
  for (auto& v : m->vertices) EXPECT_NEAR(glm::length(v.position), 0.7f, 1e-4f);
  EXPECT_NEAR(m->boundsMin().y, -0.7f, 1e-4f);
}

TEST(MeshGenerators, FlatShapesFaceTheirDocumentedSide) {
  EXPECT_EQ(meshes::Quad(1, 1)->vertices[0].normal, Vec3(0, 0, -1));
  EXPECT_EQ(meshes::Disc(1)->vertices[0].normal, Vec3(0, 0, -1));
  EXPECT_EQ(meshes::Grid(1, 1, 1, 1)->vertices[0].normal, Vec3(0, 1, 0));
}

TEST(Mesh, RecalculateNormalsFollowsWinding) {
  auto m = meshes::Quad(1, 1);
  // Wrong on purpose, so that the expected -z can only come from the winding.
  for (auto& v : m->vertices) v.normal = Vec3(1, 0, 0);
  uint64_t before = m->version;
  m->RecalculateNormals();
  for (auto& v : m->vertices) EXPECT_NEAR(glm::distance(v.normal, Vec3(0, 0, -1)), 0, 1e-5f);
  EXPECT_GT(m->version, before);
}

}  // namespace
}  // namespace hf
