/*
 * Builds a complete prize machine scene in memory, so that a test can launch a spin, step the
 * frames and then look at what was recorded. The constructor registers the settings store and
 * picks the time source; Build creates and wires the nodes, loads the scene and initialises the
 * machine, and has to run before the first launch. The hooks stamp their records with the engine's
 * frame count, which tests compare with the count noted at launch. Frames and Seconds move that
 * count on, so timings are checked in frames and not in real time.
 */
#pragma once
// A prize machine built by hand: three wheels of three icons, four lamps, a lever, the two
// effects, the recharge timer on a chosen time source and a shop with a few locked skins (its
// tabs stand-ins, hidden with the skins).
// Sounds, pop-ins and screen calls are recorded through the machine's hooks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "customization/custom_skin_info.h"
#include "customization/prize_machine_controller.h"
#include "customization/prize_machine_lamp_controller.h"
#include "customization/slot_wheel_controller.h"
#include "persistence/server_time_source.h"
#include "persistence/storage.h"
#include "persistence/timer_controller.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/engine.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/graphics/texture.h"
#include "platform/particles/particle_system.h"
#include "platform/storage/memory_settings_store.h"
#include "platform/ui/widgets.h"
#include "support/shop_stand_ins.h"

namespace hf::test {

// One recorded sound. The frame is the engine's count at the moment of the call; fireworks share
// the list under the name "FIREWORK" with a pitch of 0, so their order among the clips is kept.
struct PlayedClip {
  std::string clip;
  float pitch, volume;
  int64_t frame;
};

// Lit lamps have a red of 1 and an unlit one 0.2, so no lit colour compares equal to this one.
// Tests rely on that when they count a lamp as lit because its colour differs from kLampOff.
inline const Color kLampOff{0.2f, 0.2f, 0.2f, 1};
inline Color LampOn(int i) { return Color(1, 0.1f * float(i), 0, 1); }

// Raw pointers to shop, machine and timer refer to components owned by the scene and are valid
// from Build until the scene is cleared. The hooks capture the address of the rig, so a rig must
// stay where it was constructed.
struct MachineRig {
  Engine engine;
  MemorySettingsStore store;
  std::unique_ptr<ServerTimeSource> time;
  ShopController* shop = nullptr;
  PrizeMachineController* machine = nullptr;
  TimerController* timer = nullptr;
  std::vector<PlayedClip> played;
  // Frame numbers, one entry per call: the size tells how often the hook ran and the entry tells
  // when.
  std::vector<int64_t> infoOpened, refreshed;
  // Answer given to the machine when it asks whether an earned spin may start now. Setting it to
  // false holds such a spin back.
  bool onScreen = true;
  bool reviewAsked = false;
  std::vector<std::shared_ptr<Texture>> rest, fast;

  // `aheadSeconds` empty: a time source that never answers.
  explicit MachineRig(std::optional<double> aheadSeconds = 0.0) {
    // Storage is static and shared by every rig in the process. Its cache is reset here so that
    // values left by an earlier rig do not show up in this one.
    engine.SetService<SettingsStore>(&store);
    Storage::ResetCacheForTests();
    // An offset of 0 is still a working clock; an empty optional is what selects the offline mode.
    // Passing 0.0 and std::nullopt therefore gives opposite results.
    time = aheadSeconds
               ? std::make_unique<ClockTimeSource>(ClockTimeSource::Mode::Ahead, *aheadSeconds)
               : std::make_unique<ClockTimeSource>(ClockTimeSource::Mode::Offline);
  }
  // Members are destroyed in reverse order, which would end the time source and the recorded lists
  // before the engine. Clearing the scene first removes the timer that points to that source and
  // the hooks that write to those lists.
  ~MachineRig() { engine.scene.Clear(); }

  Node* Make(const char* name, Node* parent = nullptr) {
    return engine.scene.CreateNode(name, parent);
  }
  // The node's name doubles as the skin's id and as its key in the store, where a value of 1 means
  // unlocked.
  Node* Skin(Node* parent, const char* id, SkinUnlockType type = SkinUnlockType::REGULAR) {
    Node* n = Make(id, parent);
    n->AddComponent<CustomSkinInfo>().unlockType = type;
    return n;
  }
  static std::shared_ptr<AudioClip> Clip(const char* name) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    return c;
  }
  // A new material is made for each node, so a colour set on one lamp or icon cannot reach
  // another.
  Node* Lit(const char* name, Node* parent) {
    Node* n = Make(name, parent);
    n->AddComponent<MeshRenderer>().SetSharedMaterial(std::make_shared<Material>());
    return n;
  }

  // Skins: balls Ball, BallR, BallC (challenge); hoops Hoop, HoopR; nets Net, NoNet, NetR.
  void Build(int icons = 3) {
    Storage::Init();
    Node* skins = Make("Skins");
    skins->SetActive(false);
    shop = &Make("Shop")->AddComponent<ShopController>();
    // BallR, HoopR and NetR are the single regular locked skin of their kinds. Once a scripted
    // draw has chosen the kind, the prize is known; a second one in a list would make the last
    // scripted value matter.
    shop->balls = {Skin(skins, "Ball"), Skin(skins, "BallR"),
                   Skin(skins, "BallC", SkinUnlockType::CHALLENGE)};
    shop->hoops = {Skin(skins, "Hoop"), Skin(skins, "HoopR")};
    shop->nets = {Skin(skins, "Net"), Skin(skins, "NoNet"), Skin(skins, "NetR")};

    Node* timerNode = Make("Timers");
    timer = &timerNode->AddComponent<TimerController>();
    timer->id = "prizeMachineTimer";
    timer->SetTimeSource(time.get());

    Node* m = Make("PrizeMachine");
    machine = &m->AddComponent<PrizeMachineController>();
    machine->shop = shop;
    machine->prizeMachineTimer = timer;
    machine->lever = Make("Lever", m);
    machine->launchParticleSystem = &Make("Launch", m)->AddComponent<ParticleSystem>();
    machine->confettiParticleSystem = &Make("Confetti", m)->AddComponent<ParticleSystem>();
    for (int k = 0; k < icons; ++k) {
      // Red and green tell the resting set from the fast one, blue tells the icons apart: icon 2
      // is (0, 0, 0.2) at rest and (1, 1, 0.2) when fast.
      rest.push_back(Texture::Solid(Color(0, 0, 0.1f * float(k), 1)));
      fast.push_back(Texture::Solid(Color(1, 1, 0.1f * float(k), 1)));
    }
    for (int i = 0; i < 3; ++i) {
      Node* drum = Make("Wheel", m);
      auto& w = drum->AddComponent<SlotWheelController>();
      w.accelStartCurve = AnimationCurve::Linear(0, 0, 1, 1);
      w.defaultSprites = rest;
      w.fastSprites = fast;
      for (int k = 0; k < icons; ++k) w.icons.push_back(Lit("Icon", drum));
      w.spinSound = Clip("wheel_spin");
      machine->wheels.push_back(&w);
    }
    for (int i = 0; i < 4; ++i) {
      auto& l = Lit("Lamp", m)->AddComponent<PrizeMachineLampController>();
      l.defaultColor = kLampOff;
      l.highlightedColor = LampOn(i);
      machine->lamps.push_back(&l);
    }
    machine->failSound = Clip("machine_fail");
    machine->happySound = Clip("machine_happy");
    machine->jackpotSound = Clip("machine_jackpot");
    machine->preItemSound = Clip("machine_pre_item");
    machine->startSound = Clip("machine_start");
    machine->leverSound = Clip("machine_lever");
    machine->unluckySound = Clip("machine_unlucky");
    machine->launchCurve = AnimationCurve::Linear(0, 0, 1, 1);
    machine->squeezeCurve = AnimationCurve::Linear(0, 0, 1, 1);
    Node* screen = Make("PrizeScreen");
    machine->prizeBackButton = Make("prizeBackButton", screen);
    machine->prizeLaunchButton = Make("prizeLaunchButton", screen);
    machine->prizeLaunchButtonVideo = Make("prizeLaunchButtonVideo", screen);
    machine->prizeTimeNotificationContainer = Make("prizeTimeNotificationContainer", screen);
    machine->prizeStatusField = &Make("Status", screen)->AddComponent<Text>();

    auto& h = machine->hooks;
    // Machine and wheels share this recorder, so their sounds end up in one list in playing order.
    // A null clip is kept under an empty name instead of being read.
    auto record = [this](const AudioClip* c, float pitch, float volume) {
      played.push_back({c ? c->name : "", pitch, volume, engine.time.frameCount});
    };
    h.playClip = record;
    for (SlotWheelController* w : machine->wheels) w->playSound = record;
    h.playFirework = [this](float v) {
      played.push_back({"FIREWORK", 0, v, engine.time.frameCount});
    };
    // Shows the element at full size at once and ignores the delay or length passed in, so a scale
    // of 1 marks the frame on which the machine asked for it.
    h.showUIElement = [](Node* n, float) { n->SetLocalScale(Vec3(1)); };
    h.refreshPrize = [this] { refreshed.push_back(engine.time.frameCount); };
    h.openWonItemInfo = [this] { infoOpened.push_back(engine.time.frameCount); };
    h.skinWon = [this] { reviewAsked = true; };
    h.canLaunchEarned = [this] { return onScreen; };
    StandInShopTabs(engine.scene, *shop, skins);
    // A machine the tests wire by hand is held to the same check as the game's.
    for (const std::string& line : engine.scene.CheckWiring()) ADD_FAILURE() << line;
    // Tabs, hooks and references are in place before the scene loads, because components start
    // working from their wiring then. Init comes last, after the one frame the timer needs.
    engine.scene.Load();
    Frames(1);  // the timer reads its source
    machine->Init();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame();
  }
  // Rounds to whole frames at 60 per second: 5.1 seconds gives 306 frames. Adding 0.5 before the
  // cut keeps a product such as 305.9999 from losing a frame.
  void Seconds(double s) { Frames(int(s * 60 + 0.5)); }
  // The pointers lead into the growing list of sounds. Recording another one may move its storage,
  // so use the result before running more frames.
  std::vector<const PlayedClip*> Plays(const std::string& clip) const {
    std::vector<const PlayedClip*> out;
    for (const PlayedClip& p : played)
      if (p.clip == clip) out.push_back(&p);
    return out;
  }
  // Returns a copy, so a test can hold the icons of one spin and compare them after another launch
  // attempt.
  std::vector<int> Results() const {
    auto& r = machine->lastResults();
    return {r[0], r[1], r[2]};
  }
};

}  // namespace hf::test
