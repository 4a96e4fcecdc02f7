#include "platform/render/demo/demo_scene.h"

#include <cmath>

#include "platform/core/behaviour.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/graphics/text_mesh.h"
#include "platform/graphics/texture_painter.h"
#include "platform/graphics/textures.h"
#include "platform/text/font.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_model.h"
#include "platform/ui/widgets.h"

namespace hf {

namespace {
const Color kOrange{0.95f, 0.45f, 0.10f, 1};
const Color kFlame{1.0f, 0.35f, 0.05f, 1};
// A seamed ball of one colour, painted with the engine's brushes: the demo needs no skin art.
std::shared_ptr<Texture> DemoBall(Color leather) {
  return textures::paint::Ball("DemoBall", 128, Color(0.06f, 0.04f, 0.03f), 0.045f,
                               [leather](Vec3, float grain, float) {
                                 return textures::paint::Shade(leather, 0.88f + 0.12f * grain);
                               });
}

constexpr float kFloorY = -10;
constexpr float kGravity = 20;

// A ball on a looping throw from the far end towards the hoop, placing its shadow on the
// floor under it the way the game does (larger the lower the ball).
class DemoFlight : public Behaviour {
 public:
  HF_COMPONENT_CLONE(DemoFlight)
  float z = 0, phase = 0, period = 2.0f;
  Node* shadow = nullptr;

  void Update() override {
    // The phase shifts a ball within the loop and fmod restarts the throw: time 1 with phase 1.6
    // and period 2 gives t = 0.6.
    float t = float(std::fmod(Engine::Get().time.time + phase, double(period)));
    // The throw starts on the floor at x = 17.7, peaks at t = 22 / 20 = 1.1 with y = 2.1, and at t
    // = 2 has come down to y = -6 at x = -8.1.
    Vec3 p(17.7f - 12.9f * t, kFloorY + 22 * t - 0.5f * kGravity * t * t, z);
    node()->SetPosition(p);
    node()->SetLocalEulerAngles({0, 0, -400 * t});
    if (!shadow) return;
    // The shadow keeps to the floor's height; min takes it down with a ball that a longer period
    // would carry below the floor.
    shadow->SetPosition({p.x, std::min(kFloorY, p.y), p.z});
    // Linear in height: a ball at y = -10 gives 5, one at y = 7 gives 2.5, and the peak at 2.1
    // about 3.2.
    float s = ((p.y + 10) / -17 + 1) * 2.5f + 2.5f;
    shadow->SetLocalScale(Vec3(s));
    shadow->SetRotation(QuatFromEuler({90, 0, 0}));
  }
};

ParticleSystem& AddFire(Node* n, std::shared_ptr<Texture> puff) {
  auto& ps = n->AddComponent<ParticleSystem>();
  ps.blend = ParticleBlend::Additive;
  ps.texture = std::move(puff);
  // Flames already emitted stay where they were while the ball flies on, which leaves a trail; in
  // the ball's own space they would travel and spin with it.
  ps.simulationSpace = ParticleSpace::World;
  ps.shape = EmitterShape::Sphere;
  ps.shapeRadius = 0.4f;
  ps.rateOverTime = 70;
  ps.startLifetime = {0.35f, 0.6f};
  ps.startSpeed = {0.3f, 1.0f};
  ps.startSize = {0.7f, 1.2f};
  ps.startColor = {1.0f, 0.55f, 0.15f, 0.9f};
  // The negative factor makes the flames rise.
  ps.gravityModifier = -0.15f;
  ps.colorOverLifetime = Gradient(
      {{0, {1, 1, 0.6f}}, {0.5f, {1, 0.6f, 0.2f}}, {1, {0.8f, 0.1f, 0.0f}}}, {{0, 1}, {1, 0}});
  ps.sizeOverLifetime = AnimationCurve({{0, 1, 0, 0}, {1, 0.3f, 0, 0}});
  // Well above the need: 70 a second living at most 0.6 s makes about 42 at a time.
  ps.maxParticles = 120;
  ps.Play();
  return ps;
}

}  // namespace

DemoScene::DemoScene(Engine& e) : engine(e), clothSystem(e), particleRunner(e) {
  engine.SetService<RenderSettings>(&settings);
  settings.fogColor = kBackground;
  settings.fogStart = 22;
  settings.fogEnd = 52;
  settings.ambientLight = {0.54f, 0.58f, 0.66f, 1};
  settings.lightDirection = {0.35f, -1, 0.45f};
  settings.lightColor = {1, 0.96f, 0.88f, 1};
  settings.lightIntensity = 0.85f;
  Scene& scene = engine.scene;

  camera = scene.CreateNode("Camera");
  camera->SetPosition({-11, 7.3f, 0});
  camera->SetEulerAngles({25, 90, 0});
  auto& cam = camera->AddComponent<Camera>();
  cam.backgroundColor = kBackground;
  cam.fieldOfView = 60;

  // The court: a wooden floor along x, fading into the fog beyond the throw point.
  Node* floor = scene.CreateNode("Floor");
  floor->SetPosition({12, kFloorY, 0});
  floor->SetEulerAngles({0, 90, 0});  // planks along the throw
  auto court = textures::CourtFloor(256);
  AddMeshRenderer(floor, meshes::Grid(24, 48, 1, 1),
                  Material::Make(ShaderKind::Lit, Color::White(), court));

  // The hoop: the rim ring with the cloth net hanging from it.
  hoop = scene.CreateNode("Hoop");
  hoop->SetPosition({0, 0, 0.4f});
  AddMeshRenderer(hoop, meshes::Torus(1.0f, 0.08f, 40, 12),
                  Material::Make(ShaderKind::Lit, {1.0f, 0.35f, 0.12f, 1}));
  Node* net = scene.CreateNode("Net", hoop);
  auto& cloth = net->AddComponent<Cloth>();
  cloth.segments = 16;
  cloth.rings = 6;
  cloth.bottomRadius = 0.62f;
  cloth.depth = 1.35f;
  auto netMat = Material::Make(ShaderKind::Transparent, Color::White(), textures::Net());
  netMat->doubleSided = true;
  AddMeshRenderer(net, nullptr, netMat);

  // Balls in flight with their shadows; the second one is on fire.
  auto ballMesh = meshes::Sphere(0.25f, 16, 24);
  auto shadowMesh = meshes::Quad(0.32f, 0.32f);
  auto shadowMat = Material::Make(ShaderKind::Transparent, Color::White(), textures::ShadowDisc());
  auto puff = textures::Puff();
  // Phases put the plain ball over the hoop and the fire ball halfway at frame 90.
  const struct {
    float z, phase;
    bool fire;
  } kBalls[] = {{1.2f, 1.6f, false}, {-1.8f, 1.25f, true}};
  for (auto& b : kBalls) {
    Node* ball = scene.CreateNode("Ball");
    ball->SetLocalScale(Vec3(2));
    auto& r = AddMeshRenderer(ball, ballMesh,
                              Material::Make(ShaderKind::Lit, Color::White(), DemoBall(kOrange)));
    Node* shadow = scene.CreateNode("BallShadow");
    AddMeshRenderer(shadow, shadowMesh, shadowMat);
    auto& flight = ball->AddComponent<DemoFlight>();
    flight.z = b.z;
    flight.phase = b.phase;
    flight.shadow = shadow;
    if (b.fire) {
      r.material().mainTexture = DemoBall(kFlame);
      Node* fire = scene.CreateNode("Fire", ball);
      AddFire(fire, puff);
    }
    balls.push_back(ball);
  }

  // Sparks bursting from the rim, alpha blended confetti lying around it.
  Node* sparks = scene.CreateNode("Sparks", hoop);
  auto& sp = sparks->AddComponent<ParticleSystem>();
  sp.blend = ParticleBlend::Additive;
  sp.texture = textures::Spark();
  sp.shape = EmitterShape::Ring;
  sp.shapeRadius = 1.0f;
  sp.rateOverTime = 40;
  sp.startLifetime = {0.4f, 0.8f};
  sp.startSpeed = {1.5f, 3.0f};
  sp.startSize = {0.25f, 0.45f};
  sp.startColor = {1.0f, 0.85f, 0.4f, 1};
  sp.gravityModifier = 0.3f;
  sp.Play();

  // The floating score above the hoop, facing the camera.
  std::string error;
  font = Font::Load(std::string(HF_DEMO_ASSETS_DIR) + "/fonts/Quicksand-Bold.ttf", &error);
  if (font) {
    Node* score = scene.CreateNode("ScoreText", hoop);
    score->SetLocalPosition({0, 1.8f, 0});
    score->SetEulerAngles({25, 90, 0});
    auto& text = score->AddComponent<TextMesh>();
    text.font = font;
    text.text = "+2";
    text.fontSize = 64;
    text.characterSize = 0.02f;
    AddMeshRenderer(score, nullptr,
                    Material::Make(ShaderKind::Transparent, {1.0f, 0.82f, 0.25f, 1}));
  }
  BuildUi(cam);
  scene.Load();
}

// Both anchors sit on one point, so the box keeps the given size whatever the size of its parent,
// and pos is its offset from that point.
Node* DemoScene::AddBox(Node* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
  Node* n = engine.scene.CreateNode("Box", parent);
  auto& rt = n->AddComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = anchor;
  rt.SetAnchoredPosition(pos);
  rt.sizeDelta = size;
  return n;
}

// A sky canvas far behind the court, and a front canvas with the score panel and a ball
// model in the corner.
void DemoScene::BuildUi(Camera& cam) {
  Scene& scene = engine.scene;
  Node* back = skyCanvas = scene.CreateNode("SkyCanvas");
  auto& bc = back->AddComponent<Canvas>();
  bc.worldCamera = &cam;
  bc.planeDistance = 500;
  Node* sky = AddBox(back, {0, 0}, {0, 0}, {0, 0});
  sky->GetComponent<RectTransform>()->SetAnchorsStretched({0, 0}, {1, 1});
  auto& skyImage = sky->AddComponent<Image>();
  skyImage.sprite = textures::SkyGradient(kBackground, {0.16f, 0.36f, 0.70f, 1});

  Node* front = scene.CreateNode("HudCanvas");
  auto& fc = front->AddComponent<Canvas>();
  fc.worldCamera = &cam;
  fc.planeDistance = 1;
  Node* panel = AddBox(front, {0.5f, 1}, {0, -150}, {360, 150});
  auto& img = panel->AddComponent<Image>();
  img.color = {0.11f, 0.17f, 0.27f, 0.9f};
  img.cornerRadius = 40;
  panel->AddComponent<Shadow>().effectDistance = {0, -10};
  if (font) {
    Node* label = AddBox(panel, {0.5f, 0.5f}, {0, 0}, {360, 150});
    auto& t = label->AddComponent<Text>();
    t.font = font;
    t.text = "12";
    t.fontSize = 110;
    t.color = Color::White();
  }
  Node* logo = AddBox(front, {0, 1}, {120, -140}, {160, 160});
  logo->SetLocalEulerAngles({10, 20, 0});
  auto& model = logo->AddComponent<UiModel>();
  model.mesh = meshes::Sphere(0.5f, 16, 24);
  model.material = Material::Make(ShaderKind::Lit, Color::White(), DemoBall(kOrange));
}

DemoScene::~DemoScene() {
  // Members are destroyed only after this body has run, so the nodes go while the cloth system,
  // the particle runner and the settings still exist.
  engine.scene.Clear();
  // Withdrawn only if still registered, so that settings which someone else has set since then
  // stay in place.
  if (engine.Service<RenderSettings>() == &settings) engine.SetService<RenderSettings>(nullptr);
}

}  // namespace hf
