/*
 * Gives gameplay tests a whole scene in memory, with recording or scripted services behind it. The
 * TestScene constructor registers those services with the engine and clears static caches, Build
 * creates the nodes, joins them by raw pointers and loads the scene, and StartRun and Frames then
 * drive it. What the game does comes back through the recorders: RecordingAudioDevice for sounds,
 * RecordingObserver for rule events. The order matters: seed the store, call Build, then start a
 * run, since the component pointers are null until Build has set them.
 */
#pragma once
// A minimal game scene built by hand: the run controller with its sound banks, the player
// rig with hoop, "Score" trigger, net cloth and effects, "Miss" and "Die" volumes, a camera,
// a shop with a few skins (the ball skins complete balls with shadow and three effects), the
// root and gameplay canvases with the texts a run touches, and stand-ins for the rest of the
// screens. Services are in-memory and
// scripted, so every path of the rules can be driven from a test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "customization/custom_skin_info.h"
#include "customization/shop_controller.h"
#include "gameplay/ball_controller.h"
#include "gameplay/game_controller.h"
#include "gameplay/run_observer.h"
#include "gameplay/sound_controller.h"
#include "gameplay/trigger_tags.h"
#include "persistence/storage.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/graphics/text_mesh.h"
#include "platform/graphics/texture.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/cloth.h"
#include "platform/physics/physics.h"
#include "platform/services/analytics.h"
#include "platform/services/haptics.h"
#include "platform/services/publisher.h"
#include "platform/services/system.h"
#include "platform/storage/memory_settings_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "rig/player_controller.h"
#include "services/custom_utils.h"
#include "support/screen_stand_ins.h"
#include "ui/challenges_screen.h"
#include "ui/info_panel.h"
#include "ui/menu_screen.h"
#include "ui/prize_screen.h"
#include "ui/run_screens.h"
#include "ui/screen_effects.h"
#include "ui/shop_screen.h"
#include "ui/ui_controller.h"

namespace hf::test {

// Remembers every one-shot; a voice sounds until the test lets the device fall silent.
class RecordingAudioDevice : public AudioDevice {
 public:
  struct Shot {
    std::string clip;
    float volume, pitch;  // as started
  };
  std::vector<Shot> plays;
  // Runs parallel to plays: voice v has its state at index v - 1.
  std::vector<bool> sounding;

  // The id is the count after the push, so the first shot is voice 1 and 0 stays free to mean no
  // voice.
  VoiceId Play(const AudioClip& clip, float volume, float pitch) override {
    plays.push_back({clip.name, volume, pitch});
    sounding.push_back(true);
    return VoiceId(plays.size());
  }
  // Voice 0 and ids not handed out yet count as silent, which also keeps the index in range.
  bool IsPlaying(VoiceId v) const override { return v && v <= sounding.size() && sounding[v - 1]; }
  // A bend is logged apart and leaves the Shot as it was, so a test can tell the starting pitch
  // from a later change.
  void SetPitch(VoiceId v, float pitch) override { bends.push_back({v, pitch}); }
  std::vector<std::pair<VoiceId, float>> bends;
  void Update(double) override {}
  bool audible() const override { return false; }

  // Keeps the length and clears the flags, so old voice ids still point at their own entries and
  // the next id stays in step with plays.
  void Silence() { sounding.assign(sounding.size(), false); }
  // Names of the clips played since `from`.
  std::vector<std::string> ClipsSince(size_t from) const {
    // `from` is a plays.size() taken earlier; if nothing has played since, the result is empty.
    std::vector<std::string> out;
    for (size_t i = from; i < plays.size(); ++i) out.push_back(plays[i].clip);
    return out;
  }
  const Shot* Last(const std::string& clip) const {
    // Searches from the newest shot back. The test comes before the decrement, so with three shots
    // i takes 2, 1, 0 and the unsigned counter stops without wrapping inside the loop. The pointer
    // returned refers into plays, and a later Play may move that storage, so read it before more
    // sounds start.
    for (size_t i = plays.size(); i-- > 0;)
      if (plays[i].clip == clip) return &plays[i];
    return nullptr;
  }
};

// Collects the rule events of a run.
struct RecordingObserver : RunObserver {
  // Frame and z of each throw, in the order they were reported.
  std::vector<std::pair<int64_t, float>> throws;
  // Points and the perfect flag; the frame is dropped here, as it is for misses and gameovers, so
  // those can be counted but not placed in time.
  std::vector<std::pair<int, bool>> scores;
  int misses = 0;
  int gameovers = 0;
  void OnThrow(int64_t frame, float z) override { throws.push_back({frame, z}); }
  void OnScore(int64_t, int points, bool perfect) override { scores.push_back({points, perfect}); }
  void OnMiss(int64_t, float, float, float) override { ++misses; }
  void OnGameover(int64_t, int) override { ++gameovers; }
};

// The engine is handed the addresses of the service members below, so a TestScene has to stay
// where it was constructed.
struct TestScene {
  Engine engine;
  MemorySettingsStore store;
  RecordingHaptics haptics;
  ScriptedPublisher publisher;
  MemoryAnalytics analytics;
  RecordingSystem system;
  RecordingAudioDevice audio;
  RenderSettings renderSettings;
  RecordingObserver observer;

  // Shortcuts to components that live on scene nodes. Build fills them, and they dangle once the
  // scene is cleared.
  GameController* gc = nullptr;
  SoundController* sound = nullptr;
  PlayerController* player = nullptr;
  ShopController* shop = nullptr;
  UIController* ui = nullptr;
  Camera* camera = nullptr;
  TorusCollider* hoopCollider = nullptr;
  BoxCollider* scoreTrigger = nullptr;
  BoxCollider* missTrigger = nullptr;
  BoxCollider* dieTrigger = nullptr;
  std::shared_ptr<Texture> fbPic = Texture::Solid(Color(0, 0, 1, 1));
  std::shared_ptr<Texture> instagramPic = Texture::Solid(Color(1, 0, 1, 1));

  // Skins: balls "Ball", "Ball2", "BallC" (challenge); hoops "Hoop", "Hoop2"; nets "Net",
  // "NoNet", "Net2". Seed the store before Build to start from stored progress.
  explicit TestScene(int width = 1080, int height = 1920) {
    // Services go in before any node exists, so components find them from their first step on.
    engine.SetService<SettingsStore>(&store);
    engine.SetService<Haptics>(&haptics);
    engine.SetService<Publisher>(&publisher);
    engine.SetService<Analytics>(&analytics);
    engine.SetService<SystemServices>(&system);
    engine.SetService<AudioDevice>(&audio);
    engine.SetService<RenderSettings>(&renderSettings);
    engine.input.SetScreenSize(width, height);
    // Storage and CustomUtils keep static state that would carry over from the test before.
    // Resetting it here, ahead of Build, makes stored values come from this scene's own store.
    Storage::ResetCacheForTests();
    CustomUtils::Reset();
  }

  // Members are destroyed in reverse order, so the engine, declared first, would go last, after
  // the audio device, store and observer. Clearing the scene here takes the nodes down while those
  // still exist.
  ~TestScene() { engine.scene.Clear(); }

  Node* Make(const char* name, Node* parent = nullptr) {
    return engine.scene.CreateNode(name, parent);
  }

  // The tag serves as the node's name too. The position is local: under a parent it is an offset
  // that moves along, without one it is a place in the world.
  template <class C>
  C* Trigger(const char* tag, Vec3 pos, Node* parent = nullptr) {
    Node* n = Make(tag, parent);
    n->SetTag(tag);
    n->SetLocalPosition(pos);
    auto& c = n->AddComponent<C>();
    c.isTrigger = true;
    return &c;
  }

  // Makes a fresh material per call, so a colour changed on one skin does not show on another.
  static std::shared_ptr<Material> Mat(const char* name, Color c) {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->color = c;
    return m;
  }

  ParticleSystem* Effect(const char* name, Node* parent) {
    return &Make(name, parent)->AddComponent<ParticleSystem>();
  }

  // Makes a complete ball to serve as a skin: physics body, collider, renderer and controller on
  // one node, with the shadow and effects as children so that they belong to that ball. The id
  // names both the node and its material, so a test can recognise a skin by either.
  Node* BallSkin(Node* parent, const char* id, SkinUnlockType type, Color flash) {
    Node* n = Make(id, parent);
    n->AddComponent<CustomSkinInfo>().unlockType = type;
    n->AddComponent<RigidBody>();
    n->AddComponent<SphereCollider>();
    auto& r = n->AddComponent<MeshRenderer>();
    r.SetSharedMaterial(Mat(id, Color(1, 0.5f, 0, 1)));
    auto& b = n->AddComponent<BallController>();
    b.throwForce = Vec3(-900, 700, 0);
    b.shadow = Make("Shadow", n);
    // The order sets the index: Smoke is 0, HardSmoke 1 and Fire 2. The rig's comboEffects follow
    // the same order.
    for (const char* e : {"Smoke", "HardSmoke", "Fire"}) b.effects.push_back(Effect(e, n));
    b.defaultTex = Texture::Solid(Color(1, 0.5f, 0, 1));
    b.fireTex = Texture::Solid(Color(1, 0, 0, 1));
    // The flash colour is the caller's, so the three balls can be told apart by it, while the fire
    // colour is common to them.
    b.defaultFlashColor = flash;
    b.fireFlashColor = Color(1, 0.3f, 0, 1);
    b.idleRotation = Vec3(10, 20, 0);
    return n;
  }

  // A hoop or net skin needs just a look, so it gets no body or collider, and its unlock type
  // stays at the default.
  Node* MeshSkin(Node* parent, const char* id, Color c) {
    Node* n = Make(id, parent);
    n->AddComponent<CustomSkinInfo>();
    n->AddComponent<MeshRenderer>().SetSharedMaterial(Mat(id, c));
    return n;
  }

  // The shop buttons' highlight, plain and locked tints.
  static void ShopLooks(ShopController& shop) {
    shop.selectedColor = Color(1, 0.8f, 0.2f, 1);
    shop.defaultColor = Color(1, 1, 1, 1);
    shop.itemLockedColor = Color(0.5f, 0.5f, 0.5f, 1);
  }

  Text* TextNode(const char* name, Node* parent, const char* text = "") {
    auto& t = Make(name, parent)->AddComponent<Text>();
    t.text = text;
    return &t;
  }

  // Builds the scene and wakes it: the controller's creation step applies the stored skins.
  void Build(AnimationCurve difficulty = AnimationCurve::Constant(0)) {
    // Sound banks on the controller's node.
    Node* gcNode = Make("GameController");
    // SoundController shares the node with GameController, and the sources hang on child nodes.
    sound = &gcNode->AddComponent<SoundController>();
    // Three plain and two pitch sources keep the banks small: a fourth overlapping Play or a third
    // overlapping PlayPitch already meets a full bank.
    for (int i = 0; i < 3; ++i)
      sound->players.push_back(&Make("Player", gcNode)->AddComponent<AudioSource>());
    for (int i = 0; i < 2; ++i)
      sound->pitchPlayers.push_back(&Make("Pitch", gcNode)->AddComponent<AudioSource>());
    // Clips are pushed in the order of kSoundNames and carry those names, which is what the
    // recording device stores for each shot. The samples are zeros: how long a voice sounds is
    // decided by Silence, not by the clip.
    for (const char* name : kSoundNames) {
      auto clip = std::make_shared<AudioClip>();
      clip->name = name;
      clip->samples.assign(11025, 0);
      sound->sounds.push_back(clip);
    }
    gc = &gcNode->AddComponent<GameController>();
    // The default curve is flat at 0; a test about difficulty passes its own.
    gc->difficulty = std::move(difficulty);
    gc->observer = &observer;

    // Camera and court.
    Node* camNode = Make("Camera");
    camNode->SetPosition(Vec3(-9, 7.3f, 0));
    camNode->SetEulerAngles(Vec3(20, 90, 0));
    camera = &camNode->AddComponent<Camera>();
    camera->backgroundColor = Color(0.1f, 0.2f, 0.3f, 1);
    // The miss and die volumes have no parent, so they stay put when the rig moves, unlike the
    // score trigger below.
    missTrigger = Trigger<BoxCollider>(tags::kMiss, Vec3(-2, -2, 0));
    dieTrigger = Trigger<BoxCollider>(tags::kDie, Vec3(-6, -8, 0));

    // The rig.
    Node* rig = Make("Player");
    player = &rig->AddComponent<PlayerController>();
    player->cam = camera;
    Node* hoop = Make("Hoop", rig);
    hoop->SetTag(tags::kHoop);
    hoop->AddComponent<MeshRenderer>().SetSharedMaterial(
        Mat("HoopDesign", Color(0.5f, 0.5f, 0.5f, 1)));
    hoopCollider = &hoop->AddComponent<TorusCollider>();
    player->hoop = hoop;
    // Placed under the rig, half a unit below its origin, so it travels with the hoop.
    scoreTrigger = Trigger<BoxCollider>(tags::kScore, Vec3(0, -0.5f, 0), rig);
    Node* netNode = Make("Net", rig);
    player->playerNet = &netNode->AddComponent<Cloth>();
    player->net = &netNode->AddComponent<MeshRenderer>();
    // Made without a parent, so it does not follow the rig as the ring, effects and score field
    // do.
    player->fail = Make("Fail");
    player->perfectRing = Effect("PerfectRing", rig);
    for (const char* e : {"ComboSmoke", "ComboHardSmoke", "ComboFire"})
      player->comboEffects.push_back(Effect(e, rig));
    player->scoreField = Make("ScoreField", rig);
    player->scoreFieldText = Make("ScoreText", player->scoreField);
    player->scoreFieldText->AddComponent<TextMesh>();
    player->scoreFieldText->AddComponent<MeshRenderer>().SetSharedMaterial(
        Mat("ScoreText", Color::White()));
    player->dummyMaterial = Mat("Background", Color::Black());
    player->defaultScoreTextColor = Color(1, 0.8f, 0.2f, 1);
    gc->player = player;

    // Skins.
    Node* skins = Make("Skins");
    // Switched off before the skins are made, so they hang under an inactive parent from the
    // start.
    skins->SetActive(false);
    Node* shopNode = Make("Shop");
    shop = &shopNode->AddComponent<ShopController>();
    // Position in these lists is the skin's index: Ball is 0, Ball2 is 1, and BallC at 2 is the
    // one with a challenge unlock.
    shop->balls = {BallSkin(skins, "Ball", SkinUnlockType::REGULAR, Color(0.9f, 0.9f, 1, 1)),
                   BallSkin(skins, "Ball2", SkinUnlockType::REGULAR, Color(0.2f, 1, 0.2f, 1)),
                   BallSkin(skins, "BallC", SkinUnlockType::CHALLENGE, Color(1, 1, 0, 1))};
    shop->hoops = {MeshSkin(skins, "Hoop", Color(1, 0, 0, 1)),
                   MeshSkin(skins, "Hoop2", Color(0, 1, 0, 1))};
    // NoNet is a normal entry with a fully clear colour, so Net2 has index 2.
    shop->nets = {MeshSkin(skins, "Net", Color::White()), MeshSkin(skins, "NoNet", Color::Clear()),
                  MeshSkin(skins, "Net2", Color(0, 0, 1, 1))};
    ShopLooks(*shop);

    // Screens.
    Node* root = Make("Canvas");
    root->AddComponent<Canvas>();
    ui = &root->AddComponent<UIController>();
    auto* menu = &root->AddComponent<MenuScreen>();
    auto* run = &root->AddComponent<RunScreens>();
    ScreenParts p;
    MenuScreen::Parts& m = p.menu;
    m.menu = Make("Menu", root);
    m.logo = Make("Logo", m.menu);
    m.logo->AddComponent<RectTransform>();
    m.logoBall = &Make("LogoBall", m.logo)->AddComponent<MeshRenderer>();
    Make("Play", m.menu);
    RunScreens::Parts& r = p.run;
    r.gameover = Make("Gameover", root);
    r.bestScoreText = TextNode("BestScore", r.gameover);
    r.bestScoreIcon = Make("BestScoreIcon", r.gameover);
    r.socialButton = Make("Social", r.gameover);
    r.socialIcon = &r.socialButton->AddComponent<Image>();
    r.fb = fbPic;
    r.instagram = instagramPic;
    r.restartButton = Make("Restart", r.gameover);
    r.leaderboardButton = Make("Leaderboard", r.gameover);
    r.backToChallengesButton = Make("BackToChallenges", r.gameover);
    r.backToMenuChallengesButton = Make("BackToMenuChallenges", r.gameover);
    Node* square = Make("Square", r.gameover);
    r.quorvaleSquarePic = &square->AddComponent<RectTransform>();
    // The gameplay canvas is a node of its own and not a child of the root canvas, so the two can
    // be shown separately.
    Node* play = Make("Gameplay");
    r.gameplay = &play->AddComponent<Canvas>();
    r.gameplayScoreField = TextNode("Score", play, "0");
    r.gameplayTemporaryInfoField = TextNode("Info", play);
    r.gameplayChallengeTimeField = TextNode("Time", play);
    r.startFromReviveCounter = TextNode("RestartCounter", play);
    r.reviveContainer = Make("Revive", play);
    r.reviveButton = Make("ReviveButton", r.reviveContainer);
    r.reviveCounter = TextNode("ReviveCounter", r.reviveContainer);
    r.confettiParticles = Effect("Confetti", play);
    // Has to run before WireScreens, which follows the shop, challenges, prize and info pointers
    // in p to add components to their nodes.
    ScreenStandIns(engine.scene, p).Fill(*shop);
    WireScreens(p, *menu, *run);
    // A scene the tests wire by hand is held to the same check as the game's.
    for (const std::string& line : engine.scene.CheckWiring()) ADD_FAILURE() << line;
    // Comes last because loading runs the creation steps, which need the skins, shop and screen
    // pointers in place.
    engine.scene.Load();
  }

  // The screens on their canvases, their parts and partners, as the game's assembly wires them.
  void WireScreens(ScreenParts& p, MenuScreen& menu, RunScreens& run) {
    // These four components go onto the nodes named in p, so a second call would add them twice.
    auto& shopScreen = p.shop.shop->node()->AddComponent<ShopScreen>();
    auto& challengesScreen = p.challenges.challenges->node()->AddComponent<ChallengesScreen>();
    auto& prizeScreen = p.prize.prize->node()->AddComponent<PrizeScreen>();
    auto& info = p.info.info->node()->AddComponent<InfoPanel>();
    // First every screen receives its own parts, then the pointers between screens and controllers
    // are set. The links run both ways, as with ui->run and gc->UI, so they can be made only after
    // both ends exist.
    menu.Wire(p.menu);
    run.Wire(p.run);
    shopScreen.Wire(p.shop);
    challengesScreen.Wire(p.challenges);
    prizeScreen.Wire(p.prize);
    info.Wire(p.info);
    ui->menu = &menu;
    ui->runScreens = &run;
    ui->shopScreen = &shopScreen;
    ui->challengesScreen = &challengesScreen;
    ui->prizeScreen = &prizeScreen;
    ui->info = &info;
    ui->run = gc;
    ui->rig = player;
    ui->sounds = sound;
    ui->shop = shop;
    ui->challenges = p.challengesController;
    ui->prizeMachine = p.prizeMachine;
    menu.run = gc;
    menu.shop = shop;
    menu.challenges = p.challengesController;
    run.run = gc;
    run.screens = ui;
    run.rig = player;
    run.sounds = sound;
    shopScreen.shop = shop;
    challengesScreen.challenges = p.challengesController;
    prizeScreen.machine = p.prizeMachine;
    prizeScreen.sounds = sound;
    info.shop = shop;
    info.challenges = p.challengesController;
    info.prizeMachine = p.prizeMachine;
    info.sounds = sound;
    // The run's links back to the screens close the circle.
    gc->UI = ui;
    gc->runScreens = &run;
    gc->shop = shop;
    gc->prizeMachine = p.prizeMachine;
  }

  // Start-up finished, then the start area pressed.
  void ToMenu() { gc->OnConfigLoaded(); }
  // Build must have run before this, since gc and ui are null until then.
  void StartRun() {
    ToMenu();
    ui->MenuToGameplay();
  }
  // Runs n engine frames back to back, without waiting for real time.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame();
  }
  // Counts by the dead flag and not by list length, since dead balls can still be in gc->balls:
  // three entries with one dead give 2.
  int Alive() const {
    int n = 0;
    for (BallController* b : gc->balls) n += b->dead ? 0 : 1;
    return n;
  }
};

}  // namespace hf::test
