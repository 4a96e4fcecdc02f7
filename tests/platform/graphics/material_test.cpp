/*
 * Checks the named colours of materials, the mapping between shader kinds and names, and who owns
 * the material a renderer draws with. A renderer can point at a material shared with others; the
 * first call to material() gives it an instance of its own, and sharedMaterial() then returns that
 * instance. Setting a shared material again goes back to sharing. The renderer tests build nodes
 * in a fresh engine, whose scene also keeps the registries that they count.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/graphics/text_mesh.h"

namespace hf {
namespace {

TEST(Material, NamedColoursAndMainColour) {
  Material m;
  EXPECT_TRUE(m.HasProperty("_Color"));
  EXPECT_FALSE(m.HasProperty("_TintColor"));
  // A name not yet present becomes a property on its first SetColor, while _Color writes the color
  // field itself.
  m.SetColor("_TintColor", {1, 0, 0, 1});
  m.SetColor("_Color", {0, 1, 0, 1});
  EXPECT_TRUE(m.HasProperty("_TintColor"));
  EXPECT_EQ(m.GetColor("_TintColor"), Color(1, 0, 0, 1));
  EXPECT_EQ(m.color, Color(0, 1, 0, 1));
  // The named colours must be copied by value: writing blue to the copy leaves red in the source.
  Material copy = m;
  copy.SetColor("_TintColor", {0, 0, 1, 1});
  EXPECT_EQ(m.GetColor("_TintColor"), Color(1, 0, 0, 1));
  // The shaders' own light and highlight are fields of every material.
  EXPECT_TRUE(m.HasProperty("_EmisColor"));
  m.SetColor("_EmisColor", {0.5f, 0, 0, 1});
  m.SetColor("_SpecColor", {1, 1, 1, 0.5f});
  EXPECT_EQ(m.emission, Color(0.5f, 0, 0, 1));
  EXPECT_EQ(m.GetColor("_SpecColor"), m.specular);
}

TEST(Material, ShaderNamesRoundTripAndRejectUnknown) {
  for (ShaderKind k :
       {ShaderKind::Lit, ShaderKind::Unlit, ShaderKind::Transparent, ShaderKind::Additive,
        ShaderKind::LockedDiffuse, ShaderKind::ParticlesBlended}) {
    // This starts as Unlit, so for that kind only the returned true proves the lookup.
    ShaderKind back = ShaderKind::Unlit;
    ASSERT_TRUE(ShaderFromName(ShaderName(k), back));
    EXPECT_EQ(back, k);
  }
  // Preset so that a failed lookup can be seen to leave its output untouched.
  ShaderKind out = ShaderKind::Additive;
  EXPECT_FALSE(ShaderFromName("Standard", out));
  EXPECT_EQ(out, ShaderKind::Additive);
}

class MeshRendererTest : public ::testing::Test {
 protected:
  Engine engine;
  std::shared_ptr<Material> shared = std::make_shared<Material>();
};

TEST_F(MeshRendererTest, OwnInstanceLeavesTheSharedMaterialAlone) {
  shared->color = {1, 1, 1, 1};
  Node* a = engine.scene.CreateNode("A");
  Node* b = engine.scene.CreateNode("B");
  auto& ra = a->AddComponent<MeshRenderer>();
  auto& rb = b->AddComponent<MeshRenderer>();
  ra.SetSharedMaterial(shared);
  rb.SetSharedMaterial(shared);
  ra.material().color = {1, 0, 0, 1};
  EXPECT_EQ(shared->color, Color(1, 1, 1, 1));
  EXPECT_EQ(rb.sharedMaterial()->color, Color(1, 1, 1, 1));
  EXPECT_EQ(ra.sharedMaterial()->color, Color(1, 0, 0, 1));
  // The instance is made once.
  Material* first = &ra.material();
  EXPECT_EQ(&ra.material(), first);
  // Setting a shared material drops the instance.
  ra.SetSharedMaterial(shared);
  EXPECT_FALSE(ra.hasOwnMaterial());
  EXPECT_EQ(ra.sharedMaterial(), shared);
}

TEST_F(MeshRendererTest, InstantiatedCopiesGetTheirOwnInstance) {
  Node* a = engine.scene.CreateNode("Ball");
  auto& ra = a->AddComponent<MeshRenderer>();
  ra.SetSharedMaterial(shared);
  // Gives the source an instance of its own before it is cloned; the clone must copy its colour
  // rather than share it.
  ra.material().color = {0, 0, 1, 1};
  Node* copy = engine.scene.Instantiate(*a);
  auto* rc = copy->GetComponent<MeshRenderer>();
  ASSERT_NE(rc, nullptr);
  EXPECT_EQ(rc->sharedMaterial()->color, Color(0, 0, 1, 1));
  rc->material().color = {0, 1, 0, 1};
  EXPECT_EQ(ra.material().color, Color(0, 0, 1, 1));
  EXPECT_EQ(engine.scene.Registry<MeshRenderer>().size(), 2u);
}

TEST_F(MeshRendererTest, RendererWithoutMaterialGetsADefaultInstance) {
  Node* a = engine.scene.CreateNode("A");
  auto& r = a->AddComponent<MeshRenderer>();
  // With no material set, material() makes a Lit one instead of failing, and sharedMaterial() is
  // not null after it.
  EXPECT_EQ(r.material().shader, ShaderKind::Lit);
  EXPECT_NE(r.sharedMaterial(), nullptr);
}

TEST_F(MeshRendererTest, TextMeshesRegister) {
  Node* a = engine.scene.CreateNode("Score");
  a->AddComponent<TextMesh>();
  EXPECT_EQ(engine.scene.Registry<TextMesh>().size(), 1u);
  engine.scene.DestroyImmediate(a);
  EXPECT_TRUE(engine.scene.Registry<TextMesh>().empty());
}

}  // namespace
}  // namespace hf
