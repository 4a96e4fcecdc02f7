// Parts of the renderer that need no GL context: the net's mesh and the world's sprites.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/cloth.h"
#include "platform/render/cloth_meshes.h"
#include "platform/render/sprite_batch.h"
#include "platform/render/world_sprites.h"

namespace hf {
namespace {

// Checks geometry built on the CPU: the mesh that ClothMeshes makes from a cloth, and the quads
// that AppendParticleQuads makes from particles. For the net, frames move the cloth first, then
// Update writes its particles into the renderer's mesh in the node's local space, so a changed
// cloth shows only after another Update. The sprite tests emit directly, without running frames,
// and read the batch back as four vertices per quad.
class NetMeshTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rim = engine.scene.CreateNode("Rim");
    // Away from the origin, so a mesh left in world space would not match once transformed.
    rim->SetPosition({2, 1, -3});
    cloth = &rim->AddComponent<Cloth>();
    // The tests below rely on these sizes in their index arithmetic.
    cloth->segments = 12;
    cloth->rings = 5;
    renderer = &rim->AddComponent<MeshRenderer>();
    engine.scene.Load();
    for (int i = 0; i < 10; ++i) engine.RunFrame();
  }
  Engine engine;
  ClothSystem system{engine};
  Node* rim = nullptr;
  Cloth* cloth = nullptr;
  MeshRenderer* renderer = nullptr;
  ClothMeshes meshes;
};

TEST_F(NetMeshTest, FollowsTheClothInTheNodesSpace) {
  meshes.Update(engine);
  ASSERT_NE(renderer->mesh, nullptr);
  EXPECT_TRUE(meshes.IsClothMesh(renderer->mesh.get()));
  const Mesh& m = *renderer->mesh;
  // Each ring has 13 vertices for 12 particles, because the column at the seam is stored twice to
  // close the tube.
  ASSERT_EQ(m.vertices.size(), size_t(5 * 13));
  // Four bands between five rings, 12 quads each, two triangles per quad: 288 indices.
  EXPECT_EQ(m.indices.size(), size_t(4 * 12 * 6));
  const auto& pos = cloth->positions();
  for (int r = 0; r < 5; ++r)
    for (int s = 0; s <= 12; ++s) {
      Vec3 world = rim->TransformPoint(m.vertices[size_t(r * 13 + s)].position);
      // The modulo maps the extra column back to the first particle: r = 1, s = 12 compares vertex
      // 25 with particle 12.
      EXPECT_NEAR(glm::distance(world, pos[size_t(r * 12 + s % 12)]), 0, 1e-4f);
    }
  // Normals point out of the tube.
  for (const Vertex& v : m.vertices)
    EXPECT_GT(glm::dot(v.normal, Vec3(v.position.x, 0, v.position.z)), 0);
}

TEST_F(NetMeshTest, RewritesOnlyWhenTheClothMoved) {
  meshes.Update(engine);
  uint64_t v = renderer->mesh->version;
  // No frame has run since the last update, so the cloth is unchanged and the mesh version must
  // stay the same.
  meshes.Update(engine);
  EXPECT_EQ(renderer->mesh->version, v);
  engine.RunFrame();
  meshes.Update(engine);
  EXPECT_GT(renderer->mesh->version, v);
}

TEST(WorldSprites, ParticlesFaceTheCameraOrLieFlat) {
  Engine engine;
  ParticleSystemRunner runner(engine);
  Node* n = engine.scene.CreateNode("Fx");
  auto& ps = n->AddComponent<ParticleSystem>();
  // Equal ends fix the size at 0.5, so the edge length can be checked exactly, while the rotation
  // still varies between particles.
  ps.startSize = {0.5f, 0.5f};
  ps.startRotation = {0, 90};
  ps.Emit(5);
  ASSERT_EQ(ps.particleCount(), 5u);
  // The cross product gives forward = (1, 0, 0), which fits the eye at x = -10 looking towards the
  // origin.
  const Vec3 right(0, 0, -1), up(0, 1, 0),
      forward = glm::cross(right, up);  // the game camera's axes
  for (bool flat : {false, true}) {
    ps.faceUp = flat;
    SpriteBatch batch;
    std::vector<std::pair<float, uint32_t>> order;
    AppendParticleQuads(batch, ps, right, up, Vec3(-10, 0, 0), order);
    ASSERT_EQ(batch.quadCount(), 5u);
    Vec3 normal = flat ? Vec3(0, 1, 0) : forward;
    for (uint32_t q = 0; q < 5; ++q) {
      // Corners 1 and 3 are both neighbours of corner 0. Two edges at right angles to the normal
      // fix the quad's plane, whatever the particle's rotation within it.
      Vec3 a = batch.vertices()[q * 4].position, b = batch.vertices()[q * 4 + 1].position,
           d = batch.vertices()[q * 4 + 3].position;
      EXPECT_NEAR(glm::dot(b - a, normal), 0, 1e-4f);
      EXPECT_NEAR(glm::dot(d - a, normal), 0, 1e-4f);
      EXPECT_NEAR(glm::length(b - a), 0.5f, 1e-4f);
    }
  }
}

TEST(WorldSprites, BlendedParticlesGoBackToFront) {
  Engine engine;
  Node* n = engine.scene.CreateNode("Smoke");
  auto& ps = n->AddComponent<ParticleSystem>();
  ps.shape = EmitterShape::Sphere;
  ps.shapeRadius = 3;
  ps.blend = ParticleBlend::Alpha;
  ps.Emit(40);
  // A fixed seed keeps the simulated step repeatable.
  Random random(7);
  ps.Simulate(0.2f, random);
  SpriteBatch batch;
  std::vector<std::pair<float, uint32_t>> order;
  const Vec3 eye(-10, 2, 0);
  AppendParticleQuads(batch, ps, {0, 0, -1}, {0, 1, 0}, eye, order);
  // Compared with the live count and not with the 40 emitted, so the check holds even if particles
  // end during Simulate.
  ASSERT_EQ(batch.quadCount(), ps.particleCount());
  // Larger than the distances in this scene, so the first quad passes.
  float last = 1e9f;
  for (uint32_t q = 0; q < batch.quadCount(); ++q) {
    const auto* v = &batch.vertices()[q * 4];
    // Corners 0 and 2 are opposite, so their midpoint is the particle's centre. Its distance to
    // the eye may only fall or stay level from one quad to the next.
    Vec3 centre = (v[0].position + v[2].position) * 0.5f;
    float d = glm::distance(centre, eye);
    EXPECT_LE(d, last + 1e-4f);
    last = d;
  }
}

}  // namespace
}  // namespace hf
