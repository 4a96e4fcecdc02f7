#include "app/game_app.h"

#include <sys/stat.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/challenge_state.h"
#include "app/host_services.h"
#include "app/prize_state.h"
#include "app/skins_state.h"
#include "gameplay/first_minute_tips.h"
#include "gameplay/game_controller.h"
#include "persistence/server_time_source.h"
#include "persistence/settings_key_rules.h"
#include "persistence/storage.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/graphics/camera.h"
#include "platform/local_publisher/local_publisher.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/cloth.h"
#include "platform/physics/physics.h"
#include "platform/services/ad_network.h"
#include "platform/services/analytics.h"
#include "platform/services/haptics.h"
#include "platform/services/http.h"
#include "platform/services/remote_config.h"
#include "platform/services/system.h"
#include "platform/storage/file_settings_store.h"
#include "platform/text/font.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_input_system.h"
#include "platform/ui/widgets.h"
#include "rig/player_controller.h"
#include "ui/challenges_screen.h"
#include "ui/info_panel.h"
#include "ui/menu_screen.h"
#include "ui/prize_screen.h"
#include "ui/run_screens.h"
#include "ui/shop_screen.h"
#include "ui/ui_controller.h"

#ifndef HF_ASSETS_DIR
#define HF_ASSETS_DIR "assets"
#endif

namespace hf::app {

namespace {
bool Shown(const Node* n) { return n && n->activeInHierarchy(); }

}  // namespace

std::string GameApp::DefaultAssetsDir() {
#ifdef __EMSCRIPTEN__
  return "/assets";  // preloaded into the web build's file system
#else
  return HF_ASSETS_DIR;
#endif
}

GameApp::GameApp(GameAppOptions options)
    : options_(std::move(options)), engine_([&] {
        EngineOptions eo;
        eo.seed = options_.seed;
        eo.virtualDeviceClock = options_.host == HostKind::Headless;
        return eo;
      }()) {
  if (options_.assetsDir.empty()) options_.assetsDir = DefaultAssetsDir();
  if (options_.scenePath.empty()) options_.scenePath = options_.assetsDir + "/scene.json";
  engine_.input.SetScreenSize(options_.screenWidth, options_.screenHeight);
}

GameApp::~GameApp() {
  engine_.scene.Clear();  // behaviours go while the services they use still exist
  for (EngineSystem* s :
       {static_cast<EngineSystem*>(physics_.get()), static_cast<EngineSystem*>(cloth_.get()),
        static_cast<EngineSystem*>(particles_.get()), audioSystem_.get(),
        static_cast<EngineSystem*>(remoteConfig_.get()),
        static_cast<EngineSystem*>(uiInput_.get())})
    if (s) engine_.RemoveSystem(s);
}

Publisher& GameApp::publisher() { return *publisher_; }

void GameApp::InstallServices() {
  HostServices host = CreateHostServices(options_, settingsRules_.get());
  settings_ = std::move(host.settings);
  audio_ = std::move(host.audio);
  haptics_ = std::move(host.haptics);
  analytics_ = std::move(host.analytics);
  http_ = std::move(host.http);
  system_ = std::move(host.system);
  engine_.SetService<SystemServices>(system_.get());
  engine_.SetService<SettingsStore>(settings_.get());
  // A player's game shows only a real network's ads; the headless program keeps the testers'
  // stand-ins on, as its runs and tests expect.
  const char* defaultAds = options_.host == HostKind::Headless ? "always" : "host";
  publisher_ = std::make_unique<LocalPublisher>(
      engine_,
      PublisherKnobs::Resolve(options_.ads, options_.consent, options_.videoSeconds, *settings_,
                              defaultAds),
      options_.assetsDir, MakeHostAdNetwork());
  engine_.SetService<AudioDevice>(audio_.get());
  engine_.SetService<Haptics>(haptics_.get());
  engine_.SetService<Publisher>(publisher_.get());
  engine_.SetService<Analytics>(analytics_.get());
  engine_.SetService<Http>(http_.get());
  time_ = MakeTimeService(options_.host, options_.time, options_.timeServer, options_.timeCa,
                          timeServerLink_, *settings_);
  engine_.SetService<ServerTimeSource>(time_.source.get());
  HF_DEBUG("time: %s", time_.description.c_str());
  remoteConfig_ = std::make_unique<RemoteConfig>();
  engine_.SetService<RemoteConfig>(remoteConfig_.get());
  engine_.AddSystem(remoteConfig_.get());
  uiInput_ = std::make_unique<UiInputSystem>();
  engine_.AddSystem(uiInput_.get());

  physics_ = std::make_unique<PhysicsWorld>(engine_);
  cloth_ = std::make_unique<ClothSystem>(engine_);
  particles_ = std::make_unique<ParticleSystemRunner>(engine_);
  audioSystem_ = std::make_unique<AudioSystem>();
  engine_.AddSystem(physics_.get());
  engine_.AddSystem(cloth_.get());
  engine_.AddSystem(particles_.get());
  engine_.AddSystem(audioSystem_.get());
}

bool GameApp::Start(std::string* error) {
  if (started_) return true;
  if (options_.host == HostKind::Headless && options_.settingsDir.empty()) {
    *error = "no settings folder given";
    return false;
  }
  SceneConfig config;
  if (!LoadSceneConfig(options_.scenePath, &config, error)) return false;
  timeServerLink_ = config.timeServer;
  std::vector<std::string> skinIds;
  for (const auto& b : config.balls) skinIds.push_back(b.id);
  for (const auto& h : config.hoops) skinIds.push_back(h.id);
  for (const auto& n : config.nets) skinIds.push_back(n.id);
  settingsRules_ = std::make_unique<SettingsKeyRules>(std::move(skinIds));
  InstallServices();
  physics_->gravity = config.gravity;
  remoteConfig_->LoadFrom(RemoteConfigSource(), *http_);
  scene_.deferSoundDecoding = options_.host != HostKind::Headless;
  if (!AssembleScene(engine_, config, options_.assetsDir, &scene_, error)) return false;
  engine_.scene.Load();
  started_ = true;
  return true;
}

// Work the first screen does not wait for, a little a frame once it shows, long before a run
// needs it: the sounds left undecoded, the skins and the prize machine's art left unpainted and
// the common characters of the texts (the headless game draws nothing and decodes at once, so
// it does none of it).
void GameApp::SpareWork() {
  if (options_.host == HostKind::Headless) return;
  // Not while a finger is on the screen or just left it: a tap's answer comes first.
  const Input& in = engine_.input;
  if (in.GetPointer() || in.GetPointerDown() || in.GetPointerUp()) return;
  SpareStep();
}

bool GameApp::SpareStep() {
  for (const auto& clip : scene_.clips)
    if (clip->Realise()) return true;
  if (PaintDeferredTexture()) return true;
  static constexpr std::string_view kCommon =
      " !\"#$%&'()*+,-./"
      "0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";
  constexpr size_t kPerFrame = 12;
  if (!scene_.font || preparedChars_ >= kCommon.size()) return false;
  scene_.font->Prepare(kCommon.substr(preparedChars_, kPerFrame));
  preparedChars_ += kPerFrame;
  return true;
}

void GameApp::FinishSpareWork() {
  while (SpareStep()) {
  }
}

void GameApp::RunFrame() {
  if (resume_.Step(1.0 / 60)) {
    engine_.input.BeginFrame();  // a finger during the count moves nothing yet
    return;
  }
  engine_.RunFrame();
  SpareWork();
}

int GameApp::Advance(double seconds) {
  if (resume_.holding()) {
    resume_.Step(seconds);
    engine_.input.BeginFrame();
    return 0;  // the time counted is not played again as game frames
  }
  int frames = engine_.Advance(seconds);
  SpareWork();
  return frames;
}

void GameApp::SetPaused(bool paused) {
  engine_.SetPaused(paused);
  const GameController* g = GameController::instance;
  if (paused || !g || !scene_.ui) return;
  if (resume_.holding() || (g->playing && ScreenName() == "run"))
    resume_.Start(scene_.ui->runScreens->parts()
                      .startFromReviveCounter);  // away again mid-count: from 3 again
}

std::string GameApp::RemoteConfigSource() const {
  std::string source = settings_->GetString("remoteConfig", "");
  if (!source.empty()) return source;
#ifndef __EMSCRIPTEN__  // the web build has no config folder
  const auto* file = dynamic_cast<const FileSettingsStore*>(settings_.get());
  if (file && !file->folder().empty()) {
    std::string path = file->folder() + "/remote-config.json";
    struct stat st;
    if (stat(path.c_str(), &st) == 0) return path;
  }
#endif
  return "";
}

void GameApp::OnScreenResized(int width, int height) {
  engine_.input.SetScreenSize(width, height);
  if (scene_.player && scene_.camera) {
    // A view a challenge widened (the tiny view) stays widened by the same share.
    const float fitted = scene_.player->fov;
    const float share = fitted > 0 ? scene_.camera->fieldOfView / fitted : 1.0f;
    scene_.player->AdjustFOV();
    scene_.camera->fieldOfView = scene_.player->fov * share;
  }
  // The safe-area panels and the cross-promotion square follow on the next frame.
  if (scene_.ui) scene_.ui->FitCanvasesToScreen();
}

std::string GameApp::ScreenName() const {
  const GameController* g = GameController::instance;
  const UIController* ui = scene_.ui;
  if (!g || !ui) return "loading";
  auto canvasShown = [](const Canvas* c) { return c && Shown(c->node()); };
  const RunScreens::Parts& run = ui->runScreens->parts();
  if (ui->info->IsOpen()) return "info";
  if (canvasShown(ui->shopScreen->canvas())) return "shop";
  if (canvasShown(ui->challengesScreen->canvas())) return "challenges";
  if (canvasShown(ui->prizeScreen->canvas())) return "prize";
  if (Shown(run.gameover)) return "gameover";
  if (Shown(run.reviveContainer)) return "revive";
  if (Shown(run.startFromReviveCounter->node())) return "countdown";
  if (Shown(run.gameplay->node())) return "run";
  if (Shown(scene_.rig) && Shown(ui->menu->parts().menu)) return "menu";
  return "loading";
}

std::string GameApp::StateJson() const {
  const GameController* g = GameController::instance;
  const UIController* ui = scene_.ui;
  const auto* lp = dynamic_cast<const LocalPublisher*>(publisher_.get());
  // Keys in a fixed order so scripts diffing two states see only what changed.
  nlohmann::ordered_json j;
  j["screen"] = ScreenName();
  j["playing"] = g && g->playing;
  j["score"] = g ? g->score : 0;
  j["bestScore"] = Storage::bestScore;
  j["frame"] = engine_.time.frameCount;
  const RunScreens::Parts* run = ui ? &ui->runScreens->parts() : nullptr;
  if (run && Shown(run->reviveContainer)) {
    j["reviveCounter"] = run->reviveCounter->text;
  } else {
    j["reviveCounter"] = nullptr;
  }
  if (g && g->tips && g->tips->current())
    j["tip"] = FirstMinuteTips::TextOf(FirstMinuteTips::Tip(g->tips->current()));
  else
    j["tip"] = nullptr;
  j["overlay"] = lp ? lp->overlayName() : "none";
  j["overlaysSeen"] = nlohmann::ordered_json::array();
  if (lp)
    for (const char* name : lp->seen()) j["overlaysSeen"].push_back(name);
  j["gameMode"] = g && g->gameMode == GameMode::CHALLENGE ? "CHALLENGE" : "DEFAULT";
  const auto challenges = ChallengeState(ui);
  for (const auto& [key, value] : challenges.items()) j[key] = value;
  j["prize"] = PrizeState(ui);
  j["skins"] = nlohmann::ordered_json::parse(SkinsStateJson(scene_.shop, g));
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace hf::app
