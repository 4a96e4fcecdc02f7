#pragma once
// GameApp: one running game. It owns the engine, plugs in the host's facilities (settings
// store, sound device, haptics, publisher, analytics), builds the scene from scene.json and
// runs frames. The headless program, the desktop program and the web build all run one.
#include <memory>
#include <string>
#include <string_view>

#include "app/resume_countdown.h"
#include "app/scene/scene_assembler.h"
#include "app/time_service.h"
#include "platform/core/engine.h"

namespace hf {
class AudioDevice;
class Analytics;
class Haptics;
class Publisher;
class SettingsStore;
class SettingsRules;
class PhysicsWorld;
class ClothSystem;
class ParticleSystemRunner;
class EngineSystem;
class Http;
class RemoteConfig;
class SystemServices;
class UiInputSystem;
}  // namespace hf

namespace hf::app {

enum class HostKind { Headless, Desktop, Web };

struct GameAppOptions {
  HostKind host = HostKind::Headless;
  std::string assetsDir;    // empty: the assets folder of the build
  std::string scenePath;    // empty: <assetsDir>/scene.json
  std::string settingsDir;  // empty: the host's default (headless: must be given)
  uint64_t seed = 1;
  int screenWidth = 1080, screenHeight = 1920;
  // Publisher knobs: ads host|always|never|after:N, consent yes|no, video seconds. Left empty
  // (video negative), the settings of the same names decide, else no, 5 and for ads host (a
  // player's game: no stand-in ads) or always (the headless program).
  std::string ads;
  std::string consent;
  float videoSeconds = -1;
  // Server time: knob server|device|offline|ahead:S, the time server's address and a PEM file
  // trusted for it. Left empty, the settings "time", "timeServer" and "timeServerCa" decide.
  std::string time;
  std::string timeServer;
  std::string timeCa;
};

class GameApp {
 public:
  explicit GameApp(GameAppOptions options);
  ~GameApp();
  GameApp(const GameApp&) = delete;
  GameApp& operator=(const GameApp&) = delete;

  // Builds everything and wakes the scene; false with one line in *error on a bad scene file,
  // a missing asset or a settings folder that cannot be used.
  bool Start(std::string* error);
  // While a resumed run counts 3-2-1 no game frame runs (Advance returns 0).
  void RunFrame();
  int Advance(double seconds);
  // The game goes to the background or comes back (a hidden page, the turn card, an iconified
  // window): the engine hears so, and a run in play resumes through the 3-2-1 count.
  void SetPaused(bool paused);
  bool resumeCounting() const { return resume_.holding(); }
  // The window changed size or the phone turned: everything refits as a launch at that size
  // would fit it (canvas scaling, safe-area panels, field of view, the cross-promotion
  // square). Hosts set a changed safe area before calling it.
  void OnScreenResized(int width, int height);

  Engine& engine() { return engine_; }
  AssembledScene& scene() { return scene_; }
  const GameAppOptions& options() const { return options_; }
  Publisher& publisher();

  // The state object of window.hoopfall.state() and of both programs' --json.
  std::string StateJson() const;
  // "loading", "menu", "run", "revive", "countdown", "gameover", "shop", "challenges", "prize",
  // "info" (the info panel open over any of them).
  std::string ScreenName() const;

  static std::string DefaultAssetsDir();

  // Does at once what a drawn game does a little a frame once its first screen shows (the
  // skins left unpainted, the common characters rasterised): for benchmarks that measure the
  // steady frames of a game that has been open a while.
  void FinishSpareWork();

 private:
  void InstallServices();
  void SpareWork();
  bool SpareStep();  // one piece of it; false once there is nothing left
  // The remote configuration's source: the "remoteConfig" setting (an address or a file), else
  // remote-config.json in the settings folder when there is one, else none.
  std::string RemoteConfigSource() const;

  GameAppOptions options_;
  Engine engine_;
  AssembledScene scene_;
  std::unique_ptr<SettingsRules> settingsRules_;  // outlives settings_, declared first
  std::unique_ptr<SettingsStore> settings_;
  std::unique_ptr<AudioDevice> audio_;
  std::unique_ptr<Haptics> haptics_;
  std::unique_ptr<Publisher> publisher_;
  std::unique_ptr<Analytics> analytics_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<ClothSystem> cloth_;
  std::unique_ptr<ParticleSystemRunner> particles_;
  std::unique_ptr<EngineSystem> audioSystem_;
  std::unique_ptr<Http> http_;
  std::unique_ptr<RemoteConfig> remoteConfig_;
  std::unique_ptr<UiInputSystem> uiInput_;
  std::unique_ptr<SystemServices> system_;
  TimeService time_;
  ResumeCountdown resume_;
  std::string timeServerLink_;  // the scene's address of the time server
  bool started_ = false;
  size_t preparedChars_ = 0;  // of the common characters, rasterised by SpareWork
};

}  // namespace hf::app
