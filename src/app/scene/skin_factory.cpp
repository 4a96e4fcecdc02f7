// The skin objects: a ball skin is a complete ball (the pool copies it), a hoop skin a rim
// mesh and material, a net skin a material (and a mesh the info panel shows).
#include <cmath>

#include "app/scene/scene_assembler.h"
#include "customization/custom_skin_info.h"
#include "gameplay/ball_controller.h"
#include "platform/core/engine.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/graphics/texture.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/physics.h"

namespace hf::app {

namespace {
void MarkSkin(Node* n, SkinUnlockType type) { n->AddComponent<CustomSkinInfo>().unlockType = type; }

// Rim tubes: beads strung round the ring, a twisted rope, ridges along the tube.
float Beads(float u, float) {
  return 0.7f + 0.6f * std::pow(std::fabs(std::cos(u * kPi * 18)), 3.0f);
}
float Rope(float u, float v) { return 1 + 0.2f * std::cos(2 * kPi * (v * 3 + u * 40)); }
float Ridged(float, float v) { return 1 + 0.14f * std::cos(2 * kPi * v * 8); }

std::shared_ptr<Mesh> RimMesh(const std::string& shape, float radius, float thickness) {
  float (*profile)(float, float) = shape == "beads"    ? Beads
                                   : shape == "rope"   ? Rope
                                   : shape == "ridged" ? Ridged
                                                       : nullptr;
  // A shaped tube needs more rings round the hoop to show its detail.
  return profile ? meshes::ShapedTorus(radius, thickness, 144, 16, profile)
                 : meshes::Torus(radius, thickness, 40, 12);
}
}  // namespace

Node* BuildBallSkin(Engine& e, Node* parent, const BallSkinConfig& s, const SceneConfig& c) {
  Node* ball = e.scene.CreateNode(s.id, parent);
  ball->SetTag("Ball");
  ball->SetPosition(BallController::ThrowPoint());
  auto& body = ball->AddComponent<RigidBody>();
  body.mass = s.mass;
  body.drag = 0;
  auto& col = ball->AddComponent<SphereCollider>();
  col.radius = s.radius;
  col.material.bounciness = s.bounciness;
  auto mat = std::make_shared<Material>();
  mat->shader = ShaderKind::Lit;
  mat->color = s.color;
  mat->mainTexture = DeferredSceneTexture(s.texture);
  mat->emission = s.emission;
  mat->specular = s.specular;
  auto& r = ball->AddComponent<MeshRenderer>();
  r.mesh = meshes::Sphere(s.radius, 18, 28);
  r.SetSharedMaterial(mat);

  auto& bc = ball->AddComponent<BallController>();
  bc.throwForce = s.throwForce;
  bc.defaultTex = mat->mainTexture;
  bc.fireTex = DeferredSceneTexture(s.fireTexture);
  bc.defaultFlashColor = s.defaultFlashColor;
  bc.fireFlashColor = s.fireFlashColor;
  bc.useGradientFlashColor = s.useGradientFlashColor;
  bc.gradientFlashColor = s.gradientFlashColor;
  bc.idleRotation = s.idleRotation;

  // The flat shadow: a child so every copy has its own; the ball sets its world pose and
  // scale each frame. Radius 0.08 at scale 5 under a ball scaled 2: 0.8 on the floor, the
  // ball's own width plus its soft edge.
  Node* shadow = e.scene.CreateNode("Shadow", ball);
  auto shadowMat = std::make_shared<Material>();
  shadowMat->shader = ShaderKind::Transparent;
  shadowMat->color = Color(1, 1, 1, 0.8f);  // the texture is a dark soft disc
  shadowMat->mainTexture = SceneTexture("shadow");
  auto& sr = shadow->AddComponent<MeshRenderer>();
  sr.mesh = meshes::Disc(0.08f, 24);
  sr.SetSharedMaterial(shadowMat);
  sr.castShadows = false;
  bc.shadow = shadow;

  const EffectConfig looks[3] = {{"smoke", Color(0.92f, 0.94f, 0.97f)},
                                 {"hardSmoke", Color(0.55f, 0.58f, 0.62f)},
                                 {"fire", Color(1, 0.5f, 0.1f)}};
  const char* names[3] = {"Smoke", "HardSmoke", "Fire"};
  for (int i = 0; i < 3; ++i) {
    Node* fx = e.scene.CreateNode(names[i], ball);
    auto& ps = fx->AddComponent<ParticleSystem>();
    ConfigureEffect(ps, looks[i]);
    bc.effects.push_back(&ps);
  }
  MarkSkin(ball, s.unlockType);
  return ball;
}

Node* BuildHoopSkin(Engine& e, Node* parent, const HoopSkinConfig& s, const SceneConfig& c) {
  Node* hoop = e.scene.CreateNode(s.id, parent);
  auto mat = std::make_shared<Material>();
  mat->shader = ShaderKind::Lit;
  mat->color = s.color;
  if (!s.texture.empty()) mat->mainTexture = SceneTexture(s.texture);
  mat->emission = s.emission;
  mat->specular = s.specular;
  auto& r = hoop->AddComponent<MeshRenderer>();
  r.mesh = RimMesh(s.shape, c.rimRadius, s.thickness);
  r.SetSharedMaterial(mat);
  MarkSkin(hoop, s.unlockType);
  return hoop;
}

Node* BuildNetSkin(Engine& e, Node* parent, const NetSkinConfig& s) {
  Node* net = e.scene.CreateNode(s.id, parent);
  auto mat = std::make_shared<Material>();
  mat->shader = ShaderKind::Transparent;
  mat->color = s.color;
  mat->mainTexture = SceneTexture(s.pattern);
  mat->emission = s.emission;
  mat->doubleSided = true;
  auto& r = net->AddComponent<MeshRenderer>();
  r.mesh = meshes::Cylinder(0.8f, 1.3f, 16);
  r.SetSharedMaterial(mat);
  MarkSkin(net, s.unlockType);
  return net;
}

}  // namespace hf::app
