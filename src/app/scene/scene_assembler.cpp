#include "app/scene/scene_assembler.h"

#include "app/scene/prize_factory.h"
#include "app/scene/ui_builder.h"
#include "customization/custom_skin_info.h"
#include "customization/shop_controller.h"
#include "gameplay/ball_controller.h"
#include "gameplay/game_controller.h"
#include "gameplay/sound_controller.h"
#include "gameplay/trigger_tags.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/graphics/text_mesh.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/cloth.h"
#include "platform/physics/physics.h"
#include "platform/text/font.h"
#include "platform/ui/widgets.h"
#include "rig/player_controller.h"
#include "services/global_manager.h"
#include "ui/key_controller.h"
#include "ui/pause_screen.h"
#include "ui/ui_controller.h"

namespace hf::app {

// Defined here because the header only forward-declares RenderSettings, and the unique_ptr member
// needs the complete type to destroy it.
AssembledScene::AssembledScene() = default;
AssembledScene::~AssembledScene() = default;

namespace {

// The tag doubles as the node's name. The node stays at its parent's origin, so center and size
// are relative to the parent: the score volume travels with the rig, while the court's volumes
// read as world coordinates because the Court node is not moved here.
Node* TriggerVolume(Engine& e, Node* parent, const char* tag, const VolumeConfig& v) {
  Node* n = e.scene.CreateNode(tag, parent);
  n->SetTag(tag);
  auto& box = n->AddComponent<BoxCollider>();
  box.isTrigger = true;
  box.center = v.center;
  box.size = v.size;
  return n;
}

constexpr float kStandsWidth = 70;
constexpr float kApronWidth = 220;
const Color kApronColor{0.52f, 0.36f, 0.24f, 1};  // darker wood than the court's

void BuildCourt(Engine& e, const SceneConfig& c) {
  Node* court = e.scene.CreateNode("Court");
  // The floor, its lines and the far wall: scenery only. Balls fall through the floor (the
  // court has no floor collider) into the "Die" volume below it.
  Node* floor = e.scene.CreateNode("Floor", court);
  floor->SetPosition(Vec3(6, BallController::kFloorY - 0.01f, 0));
  floor->SetEulerAngles(Vec3(0, 90, 0));  // the floor texture's length runs down the court
  AddMeshRenderer(floor, meshes::Grid(24, 48, 1, 1),
                  Material::Make(ShaderKind::Lit, c.floorColor, DeferredSceneTexture("court")));
  // Around the court, a plain floor far wider than any window: a turned tablet or a wide
  // desktop window sees no edge of the world beside the court.
  Node* apron = e.scene.CreateNode("Apron", court);
  apron->SetPosition(Vec3(6, BallController::kFloorY - 0.08f, 0));
  apron->SetEulerAngles(Vec3(0, 90, 0));
  AddMeshRenderer(apron, meshes::Grid(kApronWidth, 48, 1, 1),
                  Material::Make(ShaderKind::Lit, kApronColor));
  // Low stands at the far end, the sky above them; to each side more of them, as wide.
  for (int side : {0, -1, 1}) {
    Node* wall = e.scene.CreateNode(side == 0 ? "Stands" : "SideStands", court);
    wall->SetPosition(Vec3(30, BallController::kFloorY + 3.5f, float(side) * kStandsWidth));
    wall->SetEulerAngles(Vec3(0, 90, 0));
    AddMeshRenderer(wall, meshes::Quad(kStandsWidth, 7),
                    Material::Make(ShaderKind::Unlit, c.wallColor, SceneTexture("stands")));
  }
  TriggerVolume(e, court, tags::kMiss, c.missVolume);
  TriggerVolume(e, court, tags::kDie, c.dieVolume);
}

Camera* BuildCamera(Engine& e, const SceneConfig& c) {
  Node* n = e.scene.CreateNode("Main Camera");
  n->SetPosition(c.cameraPosition);
  n->SetEulerAngles(c.cameraRotation);
  auto& cam = n->AddComponent<Camera>();
  cam.fieldOfView = c.designFOV;
  cam.backgroundColor = c.backgroundColor;
  cam.nearClip = 0.3f;
  // Far enough to keep the stands in view: at x = 30 they are 41 units from the default camera
  // position at x = -11.
  cam.farClip = 200;
  return &cam;
}

ParticleSystem* Effect(Engine& e, Node* parent, const char* name, const EffectConfig& cfg,
                       Vec3 localPos) {
  Node* n = e.scene.CreateNode(name, parent);
  n->SetLocalPosition(localPos);
  auto& ps = n->AddComponent<ParticleSystem>();
  ConfigureEffect(ps, cfg);
  return &ps;
}

// Gathers the hoop, net, score volume, effects and score text under one inactive node, so that
// moving or hiding the rig takes them all along. The controller is handed its references while it
// is being built, which is why the camera has to exist first.
PlayerController* BuildRig(Engine& e, const SceneConfig& c, Camera* cam, AssembledScene& out) {
  Node* rig = e.scene.CreateNode("Player");
  rig->SetPosition(c.rigPosition);
  rig->SetActive(false);  // shown by the run controller's creation step
  auto& pc = rig->AddComponent<PlayerController>();
  pc.cam = cam;
  pc.damping = c.damping;
  pc.designFOV = c.designFOV;
  pc.defaultScoreTextColor = c.defaultScoreTextColor;
  pc.dummyMaterial = Material::Make(ShaderKind::Unlit, c.backgroundColor);

  Node* hoop = e.scene.CreateNode("Hoop", rig);
  hoop->SetTag(tags::kHoop);
  AddMeshRenderer(hoop, meshes::Torus(c.rimRadius, c.rimThickness),
                  Material::Make(ShaderKind::Lit, Color(1, 0.35f, 0.12f)));
  // The collider takes the same two radii as the torus mesh above, so balls bounce where the rim
  // is drawn. Changing one without the other would make them disagree.
  auto& rim = hoop->AddComponent<TorusCollider>();
  rim.majorRadius = c.rimRadius;
  rim.minorRadius = c.rimThickness;
  rim.material.bounciness = 0.5f;
  pc.hoop = hoop;

  Node* net = e.scene.CreateNode("Net", rig);
  auto& cloth = net->AddComponent<Cloth>();
  cloth.segments = c.netSegments;
  cloth.rings = c.netRings;
  // The net opens as wide as the rim and then narrows or widens to bottomRadius over its depth.
  cloth.topRadius = c.rimRadius;
  cloth.bottomRadius = c.netBottomRadius;
  cloth.depth = c.netDepth;
  auto& netRenderer = AddMeshRenderer(
      net, nullptr, Material::Make(ShaderKind::Transparent, Color::White(), SceneTexture("net")));
  netRenderer.castShadows = false;
  pc.playerNet = &cloth;
  pc.net = &netRenderer;

  TriggerVolume(e, rig, tags::kScore, c.scoreVolume);

  Node* effects = e.scene.CreateNode("Effects", rig);
  const char* comboNames[3] = {"ComboSmoke", "ComboHardSmoke", "ComboFire"};
  // Relies on the parser having accepted exactly three effects, since comboNames has no fourth
  // entry. The order of the file is kept, so index 0 is smoke, 1 is hard smoke and 2 is fire.
  for (size_t i = 0; i < c.comboEffects.size(); ++i)
    pc.comboEffects.push_back(
        Effect(e, effects, comboNames[i], c.comboEffects[i], Vec3(0, 0.1f, 0)));
  pc.perfectRing = Effect(e, effects, "PerfectRing", c.perfectRing, Vec3(0, 0.02f, 0));

  // The floating score: a holder whose height is animated, and the text inside it, turned to
  // face the camera.
  Node* field = e.scene.CreateNode("ScoreField", rig);
  field->SetLocalPosition(Vec3(0, 1, 0));
  // A local rotation equal to the camera's world rotation faces the camera only while the rig
  // above it is unrotated, as it is here.
  field->SetLocalEulerAngles(c.cameraRotation);
  Node* text = e.scene.CreateNode("ScoreFieldText", field);
  auto& tm = text->AddComponent<TextMesh>();
  tm.text = "+1";
  tm.characterSize = 0.02f;
  tm.fontSize = 64;
  tm.outlineColor = Color(0.06f, 0.07f, 0.13f, 0.85f);  // legible on the pale wood and the flashes
  AddMeshRenderer(text, nullptr, Material::Make(ShaderKind::Transparent, c.defaultScoreTextColor));
  pc.scoreField = field;
  pc.scoreFieldText = text;

  // The miss marker, placed in the world where a ball was missed.
  Node* fail = e.scene.CreateNode("Fail");
  // This node has no parent, so its angles are world angles and the marker stays put when the rig
  // moves on.
  fail->SetEulerAngles(c.cameraRotation);
  AddMeshRenderer(
      fail, meshes::Quad(1.2f, 1.2f),
      Material::Make(ShaderKind::Transparent, c.failMarkerColor, SceneTexture("cross")));
  fail->SetActive(false);
  pc.fail = fail;

  out.rig = rig;
  out.hoop = hoop;
  out.net = &cloth;
  return &pc;
}

SoundController* BuildSounds(Engine& e, Node* game, const SceneConfig& c,
                             const std::string& assetsDir, AssembledScene& out,
                             std::string* error) {
  auto& sc = game->AddComponent<SoundController>();
  Node* bank = e.scene.CreateNode("SoundPlayers", game);
  for (int i = 0; i < c.playerSources; ++i)
    sc.players.push_back(&bank->AddComponent<AudioSource>());
  Node* pitchBank = e.scene.CreateNode("PitchPlayers", game);
  for (int i = 0; i < c.pitchPlayerSources; ++i)
    sc.pitchPlayers.push_back(&pitchBank->AddComponent<AudioSource>());
  for (const std::string& file : c.sounds) {
    std::string path = assetsDir + "/sounds/" + file;
    std::string why;
    auto clip = AudioClip::Load(path, &why, out.deferSoundDecoding);
    if (!clip) {
      *error = c.file + ": sounds.clips: " + (why.empty() ? path + " cannot be read" : why);
      return nullptr;
    }
    out.clips.push_back(clip);
    sc.sounds.push_back(clip);
  }
  return &sc;
}

// The three shop lists keep the order of the skins in the wiring file. The builders get the hidden
// root as parent, so a finished template does not appear in the scene by itself.
ShopController* BuildSkins(Engine& e, const SceneConfig& c, AssembledScene& out) {
  // Skin objects live under a hidden root: templates that are copied, shown and looked up.
  Node* skins = e.scene.CreateNode("Skins");
  skins->SetActive(false);
  // The shop controller sits on the shop screen's canvas, which the screens fill in.
  Node* shopNode = e.scene.CreateNode("ShopCanvas");
  shopNode->SetActive(false);
  auto& shop = shopNode->AddComponent<ShopController>();
  for (const auto& b : c.balls) shop.balls.push_back(BuildBallSkin(e, skins, b, c));
  for (const auto& h : c.hoops) shop.hoops.push_back(BuildHoopSkin(e, skins, h, c));
  for (const auto& n : c.nets) shop.nets.push_back(BuildNetSkin(e, skins, n));
  shop.selectedColor = c.shopSelectedColor;
  shop.defaultColor = c.shopDefaultColor;
  shop.itemLockedColor = c.shopLockedColor;
  return &shop;
}

}  // namespace

namespace {
// Every text of the scene takes the game's font (icons keep theirs).
void ApplyFonts(Engine& e, AssembledScene& out) {
  // Only texts that already exist are reached, so this has to run after every builder that adds
  // one.
  std::vector<Text*> texts;
  for (size_t i = 0; i < e.scene.rootCount(); ++i)
    e.scene.root(i)->GetComponentsInChildren<Text>(texts, true);
  for (Text* t : texts)
    if (!t->font) t->font = out.font;
  for (TextMesh* t : e.scene.Registry<TextMesh>())
    if (!t->font) t->font = out.font;
}
}  // namespace

bool AssembleScene(Engine& e, const SceneConfig& c, const std::string& assetsDir,
                   AssembledScene* out, std::string* error) {
  std::string why;
  out->font = Font::Load(assetsDir + "/fonts/Quicksand-Bold.ttf", &why);
  if (!out->font) {
    *error = why.empty() ? assetsDir + "/fonts/Quicksand-Bold.ttf: cannot be read" : why;
    return false;
  }
  out->iconFont = Font::Load(assetsDir + "/fonts/fontawesome-webfont.ttf", &why);
  // Icons inside the game's texts come from the icon font.
  out->font->AddFallback(assetsDir + "/fonts/fontawesome-webfont.ttf", &why);
  out->render = std::make_unique<RenderSettings>();
  RenderSettings& rs = *out->render;
  rs.fog = c.fog;
  rs.fogColor = c.backgroundColor;
  rs.fogStart = c.fogStart;
  rs.fogEnd = c.fogEnd;
  rs.ambientLight = c.ambientLight;
  rs.lightColor = c.lightColor;
  rs.lightDirection = c.lightDirection;
  rs.lightIntensity = c.lightIntensity;
  e.SetService<RenderSettings>(out->render.get());

  // Creation order is wake order: the service object first, the run controller last.
  Node* globalNode = e.scene.CreateNode("GlobalManager");
  auto& global = globalNode->AddComponent<GlobalManager>();
  global.useTestConfig = c.useTestConfig;
  out->global = &global;

  out->camera = BuildCamera(e, c);
  BuildCourt(e, c);
  out->player = BuildRig(e, c, out->camera, *out);
  out->shop = BuildSkins(e, c, *out);
  BuildScreens(e, c, *out);

  Node* gameNode = e.scene.CreateNode("GameController");
  out->sound = BuildSounds(e, gameNode, c, assetsDir, *out, error);
  if (!out->sound) return false;
  if (!LoadPrizeSounds(c, assetsDir, *out, error)) return false;
  auto& game = gameNode->AddComponent<GameController>();
  game.player = out->player;
  game.difficulty = c.difficulty;
  game.facebookAppLink = c.facebookApp;
  game.facebookWebLink = c.facebookWeb;
  game.instagramAppLink = c.instagramApp;
  game.instagramWebLink = c.instagramWeb;
  out->game = &game;
  UiBuilder pauseBuilder{e, c, out->iconFont};
  out->pause = BuildPauseScreen(pauseBuilder, out->camera, &game);
  out->pause->onMenu = [ui = out->ui] { ui->LeaveRun(); };
  auto& keys = e.scene.CreateNode("KeyController")->AddComponent<KeyController>();
  keys.UI = out->ui;
  keys.pause = out->pause;
  keys.game = &game;
  WireScreens(e, *out);
  BuildFirstMinuteTips(e, c, *out);
  ApplyFonts(e, *out);
  // Past this point the game trusts its wiring: a missing reference stops here, named.
  std::vector<std::string> missing = e.scene.CheckWiring();
  if (!missing.empty()) {
    *error = "The scene is not wired: " + missing.front();
    if (missing.size() > 1) *error += " (and " + std::to_string(missing.size() - 1) + " more)";
    return false;
  }
  return true;
}

}  // namespace hf::app
