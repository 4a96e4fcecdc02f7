#pragma once
// The real game (assets/scene.json) waiting in its menu, for the rule tests: its controllers
// and trigger volumes at hand, the sounds going to a recording device and the run's rule
// events to a recording observer. Everything else is the game's own (its settings in a folder
// of the test's). The overrides a test may ask for: stored values to wake with, a scripted
// publisher, the game left loading, and the physics held.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/game_app.h"
#include "gameplay/ball_controller.h"
#include "gameplay/game_controller.h"
#include "gameplay/sound_controller.h"
#include "gameplay/trigger_tags.h"
#include "platform/physics/physics.h"
#include "platform/services/analytics.h"
#include "platform/services/haptics.h"
#include "platform/services/publisher.h"
#include "platform/services/system.h"
#include "replay/replay.h"
#include "support/recording_audio_device.h"
#include "support/recording_observer.h"
#include "support/run_to_menu.h"
#include "support/temp_folder.h"
#include "ui/ui_controller.h"

namespace hf::test {

struct RealScene {
  TempFolder dir{"hoopfall-scene"};
  RecordingAudioDevice audio;
  RecordingObserver observer;
  std::unique_ptr<app::GameApp> app;
  GameController* gc = nullptr;
  SoundController* sound = nullptr;
  PlayerController* player = nullptr;
  ShopController* shop = nullptr;
  UIController* ui = nullptr;
  Camera* camera = nullptr;
  RecordingHaptics* haptics = nullptr;  // the headless host's
  RecordingSystem* system = nullptr;
  MemoryAnalytics* analytics = nullptr;
  // Stands in for the game's publisher once Start has installed it (scriptPublisher).
  ScriptedPublisher publisher;
  bool scriptPublisher = false;
  // Stored values the game wakes with, as a replay's start brings them (best score, skins, ...).
  replay::ReplayHeader stored;
  TorusCollider* hoopCollider = nullptr;
  BoxCollider* scoreTrigger = nullptr;
  BoxCollider* missTrigger = nullptr;
  BoxCollider* dieTrigger = nullptr;

  explicit RealScene(int width = 1080, int height = 1920) {
    options.settingsDir = dir.path();
    options.ads = "never";
    options.screenWidth = width;
    options.screenHeight = height;
  }
  ~RealScene() {
    if (gc) gc->observer = nullptr;
    if (app) app->engine().SetService<Publisher>(&app->publisher());
    app.reset();
  }

  // Starts the game and runs it to its menu (or leaves it loading). `options`, `stored` and
  // `scriptPublisher` may be changed before.
  app::GameAppOptions options;
  void Start(bool toMenu = true) {
    if (!stored.ints.empty() || !stored.strings.empty()) options.replayStart = &stored;
    app = std::make_unique<app::GameApp>(options);
    std::string err;
    ASSERT_TRUE(app->Start(&err)) << err;
    app->engine().SetService<AudioDevice>(&audio);
    if (scriptPublisher) app->engine().SetService<Publisher>(&publisher);
    if (toMenu) ASSERT_TRUE(RunToMenu(*app));
    app::AssembledScene& s = app->scene();
    gc = s.game;
    sound = s.sound;
    player = s.player;
    shop = s.shop;
    ui = s.ui;
    camera = s.camera;
    haptics = dynamic_cast<RecordingHaptics*>(&GetHaptics());
    system = dynamic_cast<RecordingSystem*>(&GetSystem());
    analytics = dynamic_cast<MemoryAnalytics*>(&GetAnalytics());
    hoopCollider = s.hoop->GetComponent<TorusCollider>();
    scoreTrigger = Volume("Player/", tags::kScore);
    missTrigger = Volume("Court/", tags::kMiss);
    dieTrigger = Volume("Court/", tags::kDie);
    gc->observer = &observer;
    if (haptics) haptics->played.clear();
  }
  // The name of the clip the game plays for `which`.
  std::string Clip(Sounds which) const { return sound->sounds[size_t(which)]->name; }
  BoxCollider* Volume(std::string parent, const char* tag) {
    Node* n = app->engine().scene.Find(parent + tag);
    return n ? n->GetComponent<BoxCollider>() : nullptr;
  }
  Engine& engine() { return app->engine(); }
  // The physics steps no more: thrown balls stay where the rules put them (none caught, none
  // falling past), for the tests of the rules' own timing and of the pool.
  void HoldPhysics() { engine().RemoveSystem(engine().Service<PhysicsWorld>()); }
  void StartRun() { ui->MenuToGameplay(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) app->RunFrame();
  }
  int Alive() const {
    int n = 0;
    for (BallController* b : gc->balls) n += b->dead ? 0 : 1;
    return n;
  }
};

}  // namespace hf::test
