#include "app/game_app.h"

#include <sys/stat.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/challenge_state.h"
#include "app/host_services.h"
#include "app/prize_state.h"
#include "app/replay_session.h"
#include "app/skins_state.h"
#include "challenges/challenges_controller.h"
#include "gameplay/game_controller.h"
#include "online/online_analytics.h"
#include "online/online_client.h"
#include "persistence/server_time_source.h"
#include "persistence/settings_key_rules.h"
#include "persistence/storage.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/graphics/camera.h"
#include "platform/local_publisher/local_publisher.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/cloth.h"
#include "platform/physics/physics.h"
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
#include "ui/boards_screen.h"
#include "ui/challenges_screen.h"
#include "ui/info_panel.h"
#include "ui/menu_screen.h"
#include "ui/name_screen.h"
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
    : options_(std::move(options)),
      engine_([&] {
        EngineOptions eo;
        eo.seed = options_.seed;
        eo.virtualDeviceClock = options_.host == HostKind::Headless;
        return eo;
      }()),
      recorder_(engine_.time) {
  if (options_.assetsDir.empty()) options_.assetsDir = DefaultAssetsDir();
  if (options_.scenePath.empty()) options_.scenePath = options_.assetsDir + "/scene.json";
  engine_.input.SetScreenSize(options_.screenWidth, options_.screenHeight);
}

GameApp::~GameApp() {
  engine_.scene.Clear();  // behaviours go while the services they use still exist
  for (EngineSystem* s :
       {static_cast<EngineSystem*>(physics_.get()), static_cast<EngineSystem*>(cloth_.get()),
        static_cast<EngineSystem*>(particles_.get()), audioSystem_.get(),
        static_cast<EngineSystem*>(remoteConfig_.get()), static_cast<EngineSystem*>(uiInput_.get()),
        onlineSystem_.get()})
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
  publisher_ = std::make_unique<LocalPublisher>(
      engine_,
      PublisherKnobs::Resolve(options_.ads, options_.consent, options_.videoSeconds, *settings_),
      options_.assetsDir);
  engine_.SetService<AudioDevice>(audio_.get());
  engine_.SetService<Haptics>(haptics_.get());
  engine_.SetService<Publisher>(publisher_.get());
  engine_.SetService<Analytics>(analytics_.get());
  engine_.SetService<Http>(http_.get());
  online_ = MakeOnlineService(options_.host, options_.server, serverLink_, *settings_);
  if (online_.client) {
    onlineAnalytics_ = std::make_unique<online::OnlineAnalytics>(*analytics_, *online_.client);
    engine_.SetService<Analytics>(onlineAnalytics_.get());
    onlineSystem_ = std::make_unique<OnlineSystem>(*online_.client);
    engine_.AddSystem(onlineSystem_.get());
  }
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
  SceneConfig config;
  if (!LoadSceneConfig(options_.scenePath, &config, error)) return false;
  timeServerLink_ = config.timeServer;
  serverLink_ = config.server;
  std::vector<std::string> skinIds;
  for (const auto& b : config.balls) skinIds.push_back(b.id);
  for (const auto& h : config.hoops) skinIds.push_back(h.id);
  for (const auto& n : config.nets) skinIds.push_back(n.id);
  settingsRules_ = std::make_unique<SettingsKeyRules>(skinIds);
  InstallServices();
  if (options_.replayStart) RestoreStoredValues(*options_.replayStart, skinIds, *settings_);
  BeginRecording(skinIds);
  physics_->gravity = config.gravity;
  remoteConfig_->LoadFrom(RemoteConfigSource(), *http_);
  if (!AssembleScene(engine_, config, options_.assetsDir, &scene_, error)) return false;
  if (BoardsScreen* boards = scene_.ui ? scene_.ui->runScreens->boards : nullptr) {
    boards->client = online_.client.get();
    boards->names->client = online_.client.get();
  }
  engine_.scene.Load();
  started_ = true;
  return true;
}

// Work the first screen does not wait for, a little a frame once it shows, long before a run
// needs it: the skins left unpainted and the common characters of the texts (the headless
// game draws nothing, so it does neither).
void GameApp::SpareWork() {
  if (options_.host == HostKind::Headless) return;
  // Not while a finger is on the screen or just left it: a tap's answer comes first.
  const Input& in = engine_.input;
  if (in.GetPointer() || in.GetPointerDown() || in.GetPointerUp()) return;
  SpareStep();
}

bool GameApp::SpareStep() {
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

void GameApp::BeginRecording(const std::vector<std::string>& skinIds) {
  replay::ReplayHeader h;
  rulesVersion_ = RulesVersion(options_.scenePath);
  h.rulesVersion = rulesVersion_;
  h.seed = options_.seed;
  h.screenWidth = engine_.input.screenWidth();
  h.screenHeight = engine_.input.screenHeight();
  h.ads = options_.ads;
  h.consent = options_.consent;
  h.videoSeconds = options_.videoSeconds;
  CollectStoredValues(*settings_, skinIds, &h);
  recorder_.Begin(h);
  engine_.input.SetTap(&recorder_);
}

void GameApp::NoteRunEnd() {
  const GameController* g = GameController::instance;
  if (!g || g->stats().gameoverFrame < 0 || g->stats().gameoverFrame == markedGameover_) return;
  markedGameover_ = g->stats().gameoverFrame;
  const ChallengesController* cc =
      g->UI && g->UI->challengesScreen ? g->UI->challengesScreen->challenges : nullptr;
  recorder_.MarkRunEnd(g->gameMode == GameMode::CHALLENGE && cc ? cc->challengeNumberCandidate : 0);
  // An endless run goes to the game server's boards (queued now, sent in the background); a
  // replay played back is someone's run already.
  if (online_.client && g->gameMode == GameMode::DEFAULT && !options_.replayStart) {
    std::vector<uint8_t> run = recorder_.LastRun();
    online_.client->SubmitRun(std::string(run.begin(), run.end()), g->stats().score);
  }
}

// The name page comes once, at the game-over screen after the first run the server verified.
void GameApp::OfferName() {
  online::OnlineClient* c = online_.client.get();
  if (!c || !c->namePageDue() || !scene_.ui) return;
  const RunScreens* run = scene_.ui->runScreens;
  if (!run->GameoverShown() || !run->boards) return;
  c->MarkNamePageShown();
  if (!run->boards->names->Shown()) run->boards->names->Open();  // never wipes what is typed
}

void GameApp::RunFrame() {
  engine_.RunFrame();
  NoteRunEnd();
  OfferName();
  SpareWork();
}

int GameApp::Advance(double seconds) {
  int frames = engine_.Advance(seconds);
  NoteRunEnd();
  OfferName();
  SpareWork();
  return frames;
}

void GameApp::SetPaused(bool paused) {
  replay::ReplayEvent e;
  e.kind = paused ? replay::ReplayEvent::Pause : replay::ReplayEvent::Resume;
  recorder_.Command(e);
  engine_.SetPaused(paused);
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
  replay::ReplayEvent e;
  e.kind = replay::ReplayEvent::Resize;
  e.width = width;
  e.height = height;
  ScreenRect safe = engine_.input.safeArea();
  e.safeX = safe.x;
  e.safeY = safe.y;
  e.safeWidth = safe.width;
  e.safeHeight = safe.height;
  recorder_.Command(e);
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
  if (const BoardsScreen* boards = ui->runScreens->boards) {
    if (boards->names->Shown()) return "name";
    if (boards->Shown()) return "boards";
  }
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
  j["overlay"] = lp ? lp->overlayName() : "none";
  j["gameMode"] = g && g->gameMode == GameMode::CHALLENGE ? "CHALLENGE" : "DEFAULT";
  const auto challenges = ChallengeState(ui);
  for (const auto& [key, value] : challenges.items()) j[key] = value;
  j["prize"] = PrizeState(ui);
  j["skins"] = nlohmann::ordered_json::parse(SkinsStateJson(scene_.shop, g));
  j["online"] = nlohmann::ordered_json::parse(OnlineStateJson(online_));
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace hf::app
