// The prize machine in the world and its screen: a cabinet of the engine's boxes with a
// window onto three drums of painted icons, four lamps above it, a marquee and a lever at
// its side, standing in front of the court; the recharge timer on a node of its own (active
// from launch, so it connects at once); and the prize canvas's status text, countdown and the
// free and video launch buttons.
//
// The machine's local frame: its front faces -x (the camera), the drums stand along z (wheel 0
// at z 1.2, on the left of the screen), y is up.
#include <algorithm>
#include <cmath>

#include "app/scene/prize_factory.h"
#include "app/scene/ui_builder.h"
#include "customization/prize_machine_controller.h"
#include "customization/prize_machine_lamp_controller.h"
#include "customization/slot_wheel_controller.h"
#include "gameplay/game_controller.h"
#include "persistence/timer_controller.h"
#include "platform/audio/audio_clip.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/graphics/text_mesh.h"
#include "platform/particles/particle_system.h"
#include "ui/widgets/video_ads_button.h"

namespace hf::app {

namespace {

constexpr float kDrumRadius = 0.6f;
constexpr float kDrumX = -0.25f;
constexpr float kWindowY = 0.35f;
constexpr float kWheelZ[3] = {1.2f, 0, -1.2f};

Node* Part(Engine& e, Node* parent, const char* name, std::shared_ptr<Mesh> mesh, Vec3 at,
           std::shared_ptr<Material> material) {
  Node* n = e.scene.CreateNode(name, parent);
  n->SetLocalPosition(at);
  AddMeshRenderer(n, std::move(mesh), std::move(material));
  return n;
}
std::shared_ptr<Material> Lit(Color c, std::shared_ptr<Texture> t = nullptr) {
  return Material::Make(ShaderKind::Lit, c, std::move(t));
}

// A drum and its icons: icon k faces the front when the drum stands at k x (360 div N).
SlotWheelController* BuildWheel(Engine& e, Node* machine, int i, const PrizeConfig& c) {
  const PrizeWheelConfig& wc = c.wheels[size_t(i)];
  Node* drum = Part(e, machine, "Wheel", meshes::Cylinder(kDrumRadius, 1.0f, 36),
                    Vec3(kDrumX, kWindowY, kWheelZ[i]), Lit(c.drumColor));
  auto& w = drum->AddComponent<SlotWheelController>();
  w.accelStartCurve = c.accelStartCurve;
  w.maxAccel = c.maxAccel;
  int n = int(wc.icons.size());
  int step = 360 / n;
  auto quad = meshes::Quad(0.58f, 0.58f);
  for (int k = 0; k < n; ++k) {
    w.defaultSprites.push_back(PrizeTexture(wc.sprites[size_t(k)]));
    w.fastSprites.push_back(PrizeTexture(wc.fastSprites[size_t(k)]));
    Quat standing = QuatFromEuler(Vec3(-float(step * k), 90, -90));
    Quat toDrum = glm::inverse(standing);
    Node* icon = e.scene.CreateNode("Icon", drum);
    icon->SetLocalPosition(toDrum * Vec3(-(kDrumRadius + 0.015f), 0, 0));
    icon->SetLocalRotation(toDrum * QuatFromEuler(Vec3(0, 90, 0)));
    auto mat = Material::Make(ShaderKind::Transparent, Color::White(), w.defaultSprites.back());
    AddMeshRenderer(icon, quad, mat).castShadows = false;
    w.icons.push_back(icon);
  }
  w.Stop(0);  // at rest on a ball, so the first frame shows icons upright
  drum->SetLocalEulerAngles(Vec3(0, 90, -90));
  return &w;
}

void BuildCabinet(Engine& e, Node* m, const PrizeConfig& c) {
  auto body = Lit(c.cabinetColor, PrizeTexture("cabinet"));
  auto trim = Lit(c.trimColor);
  // The back block, and a frame in front of it that leaves a window onto the drums.
  Part(e, m, "Back", meshes::Box(Vec3(1.0f, 4.0f, 4.4f)), Vec3(0.3f, 0, 0), body);
  Part(e, m, "FrameTop", meshes::Box(Vec3(0.6f, 0.95f, 4.4f)), Vec3(-0.5f, 1.525f, 0), body);
  Part(e, m, "FrameBottom", meshes::Box(Vec3(0.6f, 1.65f, 4.4f)), Vec3(-0.5f, -1.175f, 0), body);
  for (float z : {2.025f, -2.025f})
    Part(e, m, "FrameSide", meshes::Box(Vec3(0.6f, 1.4f, 0.35f)), Vec3(-0.5f, kWindowY, z), body);
  for (float z : {0.6f, -0.6f})
    Part(e, m, "Divider", meshes::Box(Vec3(0.5f, 1.4f, 0.08f)), Vec3(-0.45f, kWindowY, z), trim);
  Node* inset = Part(e, m, "Window", meshes::Quad(3.7f, 1.4f), Vec3(-0.21f, kWindowY, 0),
                     Material::Make(ShaderKind::Unlit, c.windowColor));
  inset->SetLocalEulerAngles(Vec3(0, 90, 0));
  // Trim bands around the window, the base and the marquee on top.
  Part(e, m, "WindowTrimTop", meshes::Box(Vec3(0.08f, 0.08f, 3.8f)), Vec3(-0.82f, 1.09f, 0), trim);
  Part(e, m, "WindowTrimBottom", meshes::Box(Vec3(0.08f, 0.08f, 3.8f)), Vec3(-0.82f, -0.39f, 0),
       trim);
  Part(e, m, "Base", meshes::Box(Vec3(1.9f, 0.35f, 4.7f)), Vec3(0, -2.17f, 0), trim);
  Part(e, m, "Tray", meshes::Box(Vec3(0.5f, 0.12f, 2.0f)), Vec3(-1.0f, -1.3f, 0), trim);
  Part(e, m, "Marquee", meshes::Box(Vec3(0.4f, 0.9f, 3.6f)), Vec3(0.1f, 2.45f, 0), trim);
  Node* title = e.scene.CreateNode("MarqueeText", m);
  title->SetLocalPosition(Vec3(-0.12f, 2.45f, 0));
  title->SetLocalEulerAngles(Vec3(0, 90, 0));
  auto& text = title->AddComponent<TextMesh>();
  text.text = "PRIZE";
  text.characterSize = 0.016f;
  text.fontSize = 64;
  AddMeshRenderer(title, nullptr, Material::Make(ShaderKind::Transparent, c.cabinetColor));
}

PrizeMachineController* BuildMachine(Engine& e, const SceneConfig& sc, AssembledScene& out) {
  const PrizeConfig& c = sc.prize;
  Node* m = e.scene.CreateNode("PrizeMachine");
  m->SetPosition(c.position);
  m->SetActive(false);  // shown by the prize screen
  auto& pm = m->AddComponent<PrizeMachineController>();
  pm.prizeMachineReloadTimes = c.reloadTimes;
  pm.launchCurve = c.launchCurve;
  pm.squeezeCurve = c.squeezeCurve;
  pm.shop = out.shop;
  BuildCabinet(e, m, c);
  for (int i = 0; i < 3; ++i) pm.wheels.push_back(BuildWheel(e, m, i, c));
  auto lampMesh = meshes::Sphere(0.17f, 12, 16);
  for (size_t i = 0; i < c.lamps.size(); ++i) {
    float z = 1.5f - 3.0f * float(i) / float(std::max<size_t>(c.lamps.size() - 1, 1));
    Node* lamp = Part(e, m, "Lamp", lampMesh, Vec3(-0.85f, 1.6f, z),
                      Material::Make(ShaderKind::Unlit, c.lamps[i].defaultColor));
    auto& l = lamp->AddComponent<PrizeMachineLampController>();
    l.defaultColor = c.lamps[i].defaultColor;
    l.highlightedColor = c.lamps[i].highlightedColor;
    pm.lamps.push_back(&l);
  }
  // The lever at the right side: a stick with a knob on a pivot; it swings towards the player.
  Node* pivot = e.scene.CreateNode("Lever", m);
  pivot->SetLocalPosition(Vec3(0, 0.3f, -2.45f));
  Part(e, m, "LeverMount", meshes::Box(Vec3(0.5f, 0.5f, 0.2f)), Vec3(0, 0.3f, -2.3f),
       Lit(c.trimColor));
  Part(e, pivot, "Stick", meshes::Cylinder(0.06f, 1.3f, 12), Vec3(0, 0.65f, 0), Lit(c.leverColor));
  Part(e, pivot, "Knob", meshes::Sphere(0.22f, 12, 16), Vec3(0, 1.3f, 0), Lit(c.cabinetColor));
  pm.lever = pivot;

  Node* sparks = e.scene.CreateNode("LaunchSparks", m);
  sparks->SetLocalPosition(Vec3(-1.0f, 1.6f, 0));
  pm.launchParticleSystem = &sparks->AddComponent<ParticleSystem>();
  ConfigureEffect(*pm.launchParticleSystem, {"sparkle", c.trimColor});
  Node* confetti = e.scene.CreateNode("Confetti", m);
  confetti->SetLocalPosition(Vec3(-1.5f, -0.5f, 0));
  pm.confettiParticleSystem = &confetti->AddComponent<ParticleSystem>();
  ConfigureEffect(*pm.confettiParticleSystem, sc.confetti);
  pm.confettiParticleSystem->Stop();
  return &pm;
}

TimerController* BuildTimer(Engine& e, const PrizeConfig& c, Text* display) {
  Node* n = e.scene.CreateNode("PrizeMachineTimer");
  auto& t = n->AddComponent<TimerController>();
  t.id = c.timerId;
  t.observers.push_back({TimerFormat::H_MM_SS, display});
  for (int seconds : c.reloadTimes) t.longestSeconds = std::max<int64_t>(t.longestSeconds, seconds);
  return &t;
}

Node* LaunchButton(UiBuilder& b, const char* name, Node* parent, Color color, uint32_t icon) {
  Node* n = b.ButtonNode(name, parent, Vec2(0.5f, 0), Vec2(0, 330), Vec2(560, 190), color, 95);
  b.Glyph("Icon", n, Vec2(-150, 0), 90, icon, kWhite);
  b.Label("Label", n, Vec2(0.5f), Vec2(60, 0), Vec2(320, 150), 96, "SPIN");
  return n;
}

}  // namespace

void BuildPrizeScreen(UiBuilder& b, Node* canvas, AssembledScene& out) {
  Engine& e = b.e;
  const SceneConfig& c = b.c;
  // The machine stands in front of the court: no backdrop, and the screen's controls in
  // front of the machine.
  if (Node* backdrop = canvas->FindChild("Background")) backdrop->SetActive(false);
  canvas->GetComponent<Canvas>()->planeDistance = 4;
  Node* safe = canvas->FindChild("SafeArea");

  Text* status = b.Label("prizeStatusField", safe, Vec2(0.5f, 1), Vec2(0, -330), Vec2(1040, 200),
                         150, "", c.uiAccentColor);
  status->node()->AddComponent<Shadow>().effectColor = Color(0, 0, 0, 0.5f);
  status->node()->SetActive(false);

  Node* wait =
      b.At("prizeTimeNotificationContainer", safe, Vec2(0.5f, 0), Vec2(0, 560), Vec2(520, 120));
  b.Fill(wait, Color(0, 0, 0, 0.45f), 60);
  b.Glyph("Icon", wait, Vec2(-190, 0), 64, kClock, kWhite);
  Text* countdown =
      b.Label("Countdown", wait, Vec2(0.5f), Vec2(40, 0), Vec2(380, 110), 72, "connecting");
  countdown->tabularDigits = true;  // it ticks every second

  Node* launch = LaunchButton(b, "prizeLaunchButton", safe, c.uiAccentColor, kGift);
  Node* launchVideo =
      LaunchButton(b, "prizeLaunchButtonVideo", safe, Color(0.2f, 0.72f, 0.42f), kVideo);
  launchVideo->AddComponent<VideoAdsButton>();
  launchVideo->SetActive(false);

  PrizeMachineController* m = out.prizeMachine = BuildMachine(e, c, out);
  m->prizeMachineTimer = BuildTimer(e, c.prize, countdown);
  m->prizeBackButton = safe->FindChild("prizeBackButton");
  m->prizeLaunchButton = launch;
  m->prizeLaunchButtonVideo = launchVideo;
  m->prizeTimeNotificationContainer = wait;
  m->prizeStatusField = status;
  b.ButtonOf(launch)->onClick = [m] { m->Launch(true); };
  b.ButtonOf(launchVideo)->onClick = [] {
    if (GameController* g = GameController::instance) g->TrySpin();
  };
}

bool LoadPrizeSounds(const SceneConfig& c, const std::string& assetsDir, AssembledScene& out,
                     std::string* error) {
  PrizeMachineController* m = out.prizeMachine;
  if (!m) return true;
  const PrizeConfig& p = c.prize;
  struct Slot {
    const std::string* file;
    std::shared_ptr<AudioClip>* clip;
    const char* field;
  } slots[] = {{&p.failSound, &m->failSound, "fail"},
               {&p.happySound, &m->happySound, "happy"},
               {&p.jackpotSound, &m->jackpotSound, "jackpot"},
               {&p.preItemSound, &m->preItemSound, "preItem"},
               {&p.startSound, &m->startSound, "start"},
               {&p.leverSound, &m->leverSound, "lever"},
               {&p.unluckySound, &m->unluckySound, "unlucky"}};
  auto load = [&](const std::string& file, const char* field) -> std::shared_ptr<AudioClip> {
    std::string why;
    auto clip = AudioClip::Load(assetsDir + "/sounds/" + file, &why, out.deferSoundDecoding);
    if (!clip)
      *error = c.file + ": prize.sounds." + field + ": " +
               (why.empty() ? file + " cannot be read" : why);
    else
      out.clips.push_back(clip);
    return clip;
  };
  for (const Slot& s : slots)
    if (!(*s.clip = load(*s.file, s.field))) return false;
  auto spin = load(p.wheelSpinSound, "wheelSpin");
  if (!spin) return false;
  for (SlotWheelController* w : m->wheels) w->spinSound = spin;
  return true;
}

}  // namespace hf::app
