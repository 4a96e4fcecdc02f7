#include "app/game_app.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/challenge_state.h"
#include "app/host_services.h"
#include "app/prize_state.h"
#include "app/replay_session.h"
#include "app/skins_state.h"
#include "gameplay/first_minute_tips.h"
#include "gameplay/game_controller.h"
#include "online/online_analytics.h"
#include "online/online_client.h"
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
#include "platform/ui/ui_focus.h"
#include "platform/ui/ui_input_system.h"
#include "platform/ui/widgets.h"
#include "rig/player_controller.h"
#include "ui/boards_screen.h"
#include "ui/challenges_screen.h"
#include "ui/info_panel.h"
#include "ui/menu_screen.h"
#include "ui/name_screen.h"
#include "ui/pause_screen.h"
#include "ui/prize_screen.h"
#include "ui/run_screens.h"
#include "ui/screen_name.h"
#include "ui/shop_screen.h"
#include "ui/ui_controller.h"

#ifndef HF_ASSETS_DIR
// Used when the build defines no folder; being relative, it is looked up from the working
// directory.
#define HF_ASSETS_DIR "assets"
#endif

namespace hf::app {

namespace {
// A null node counts as not shown, so callers can pass optional nodes unchecked.
bool Shown(const Node* n) { return n && n->activeInHierarchy(); }

}  // namespace

std::string GameApp::DefaultAssetsDir() {
#ifdef __EMSCRIPTEN__
  return "/assets";  // preloaded into the web build's file system
#else
#ifdef HF_INSTALLED_ASSETS
  // Installed: beside the program (bin/../share/hoopfall/assets), wherever the prefix is.
  char exe[4096];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n > 0) {
    exe[n] = 0;
    std::string dir(exe);
    dir = dir.substr(0, dir.rfind('/') + 1) + HF_INSTALLED_ASSETS;
    struct stat st;
    if (stat((dir + "/scene.json").c_str(), &st) == 0 && S_ISREG(st.st_mode)) return dir;
  }
#endif
  return HF_ASSETS_DIR;  // run from the build folder: the source tree's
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
        static_cast<EngineSystem*>(focus_.get()), onlineSystem_.get()})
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
  engine_.SetService<ShareRequest>(&share_);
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
  // A watched run is someone's run already: its events and its end reach no server.
  if (!options_.watching)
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
  focus_ = std::make_unique<UiFocus>();  // after the pointer's: a tap hides the ring first
  engine_.AddSystem(focus_.get());
  engine_.SetService<UiFocus>(focus_.get());

  physics_ = std::make_unique<PhysicsWorld>(engine_);
  if (!options_.skipLooks) {
    cloth_ = std::make_unique<ClothSystem>(engine_);
    particles_ = std::make_unique<ParticleSystemRunner>(engine_);
  }
  audioSystem_ = std::make_unique<AudioSystem>();
  engine_.AddSystem(physics_.get());
  if (cloth_) engine_.AddSystem(cloth_.get());
  if (particles_) engine_.AddSystem(particles_.get());
  engine_.AddSystem(audioSystem_.get());
}

bool GameApp::Start(std::string* error) {
  if (started_) return true;
  HF_DEBUG("assets: %s", options_.assetsDir.c_str());
  SceneConfig config;
  if (!LoadSceneConfig(options_.scenePath, &config, error)) return false;
  // The game's own server dates every answer; until there is one, the time server link.
  timeServerLink_ = !config.server.empty() ? config.server : config.timeServer;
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
  scene_.deferSoundDecoding = options_.host != HostKind::Headless;
  if (!AssembleScene(engine_, config, options_.assetsDir, &scene_, error)) return false;
  if (BoardsScreen* boards = scene_.ui ? scene_.ui->runScreens->boards : nullptr) {
    boards->client = online_.client.get();
    boards->names->client = online_.client.get();
    boards->onWatch = [this](const std::string& run) {
      watchRequest_.assign(run.begin(), run.end());
      watchPending_ = true;
    };
  }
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

// Calls SpareStep directly, so neither the headless check nor the finger check of SpareWork
// applies here.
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
  ++runsRecorded_;
  ShowShareNote("");
  recorder_.MarkRunEnd(g->gameMode == GameMode::CHALLENGE ? g->challengeNumber() : 0);
  // An endless run goes to the game server's boards (queued now, sent in the background); a
  // replay played back is someone's run already.
  if (online_.client && g->gameMode == GameMode::DEFAULT && !options_.replayStart &&
      !options_.watching) {
    std::vector<uint8_t> run = LastRunReplay();
    online_.client->SubmitRun(std::string(run.begin(), run.end()), g->stats().score);
  }
}

bool GameApp::TakeShareRequest() {
  bool pressed = share_.pending && !options_.watching;
  share_.pending = false;
  return pressed;
}

bool GameApp::TakeWatchRequest(std::vector<uint8_t>* replay) {
  if (!watchPending_) return false;
  watchPending_ = false;
  *replay = std::move(watchRequest_);
  watchRequest_.clear();
  return true;
}

void GameApp::ShowShareNote(const std::string& text) {
  if (!share_.note) return;
  share_.note->SetText(text);
  share_.note->node()->SetActive(!text.empty());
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
  // Virtual time stands still while a server reading is in flight: the frame it lands on
  // depends on the script, never on how busy the machine is.
  if (options_.host == HostKind::Headless && time_.source)
    time_.source->AwaitReadings(HttpTimeSource::kTimeoutSeconds);
  if (resume_.Step(1.0 / 60)) {
    engine_.input.BeginFrame();  // a finger during the count moves nothing yet
    return;
  }
  engine_.RunFrame();
  NoteRunEnd();
  OfferName();
  SpareWork();
}

int GameApp::Advance(double seconds) {
  if (resume_.holding()) {
    resume_.Step(seconds);
    engine_.input.BeginFrame();
    return 0;  // the time counted is not played again as game frames
  }
  int frames = engine_.Advance(seconds);
  NoteRunEnd();
  OfferName();
  SpareWork();
  return frames;
}

void GameApp::ApplyRecorded(const replay::ReplayEvent& e) {
  switch (e.kind) {
    case replay::ReplayEvent::Pointer:
      replay::PushPointerFrame(engine_.input, e);
      break;
    case replay::ReplayEvent::Button:
      replay::PushButtonFrame(engine_.input, e);
      break;
    case replay::ReplayEvent::Stick:
      replay::PushStickFrame(engine_.input, e);
      break;
    case replay::ReplayEvent::Start:
      recorder_.Command(e);
      if (scene_.ui) scene_.ui->MenuToGameplay();
      break;
    case replay::ReplayEvent::Restart:
      recorder_.Command(e);
      if (GameController::instance) GameController::instance->Restart();
      break;
    case replay::ReplayEvent::Resize:
      engine_.input.SetSafeArea({e.safeX, e.safeY, e.safeWidth, e.safeHeight});
      OnScreenResized(e.width, e.height);
      break;
    case replay::ReplayEvent::Pause:
    case replay::ReplayEvent::Resume:
      SetPaused(e.kind == replay::ReplayEvent::Pause);
      break;
  }
}

void GameApp::SetPaused(bool paused) {
  replay::ReplayEvent e;
  e.kind = paused ? replay::ReplayEvent::Pause : replay::ReplayEvent::Resume;
  recorder_.Command(e);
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
  // Null for a store that is not file-based, which has no folder to search.
  const auto* file = dynamic_cast<const FileSettingsStore*>(settings_.get());
  if (file && !file->folder().empty()) {
    std::string path = file->folder() + "/remote-config.json";
    struct stat st;
    // A missing file is no error: the answer is then empty, meaning no source.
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
  if (options_.watching) return "watch";
  if (const UIController* ui = scene_.ui) {
    if (const BoardsScreen* boards = ui->runScreens->boards) {
      if (boards->names->Shown()) return "name";
      if (boards->Shown()) return "boards";
    }
  }
  return ScreenOf(scene_.ui, scene_.pause, scene_.rig);
}

bool GameApp::Paused() const { return scene_.pause && scene_.pause->shown(); }

bool GameApp::RequestPause() { return scene_.pause && scene_.pause->Pause(); }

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
  // The hoop's sideways place (the rig's x: the world's z axis), as the player sees it.
  j["hoopX"] = scene_.player ? scene_.player->playerPos.z : 0.0f;
  j["paused"] = Paused();
  const auto challenges = ChallengeState(ui);
  for (const auto& [key, value] : challenges.items()) j[key] = value;
  j["prize"] = PrizeState(ui);
  j["skins"] = nlohmann::ordered_json::parse(SkinsStateJson(scene_.shop, g));
  // What the share button's press came to, while its note shows.
  if (share_.note && share_.note->node()->activeInHierarchy() && !share_.note->text.empty())
    j["shareNote"] = share_.note->text;
  else
    j["shareNote"] = nullptr;
  // The run in play or the last one: what a replay of it must reproduce, frame for frame.
  if (g && g->stats().startFrame >= 0) {
    const RunStats& s = g->stats();
    j["lastRun"] = {{"score", s.score},
                    {"perfects", s.perfects},
                    {"ballsThrown", s.throws},
                    {"revived", s.revived},
                    {"startFrame", s.startFrame},
                    {"frames", s.frames},
                    {"gameoverFrame", s.gameoverFrame}};
  } else {
    j["lastRun"] = nullptr;
  }
  j["online"] = nlohmann::ordered_json::parse(OnlineStateJson(online_));
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace hf::app
