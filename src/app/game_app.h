#pragma once
// GameApp: one running game. It owns the engine, plugs in the host's facilities (settings
// store, sound device, haptics, publisher, analytics), builds the scene from scene.json and
// runs frames. The headless program, the desktop program and the web build all run one.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/online_service.h"
#include "app/resume_countdown.h"
#include "app/scene/scene_assembler.h"
#include "app/share_request.h"
#include "app/time_service.h"
#include "platform/core/engine.h"
#include "replay/replay_recorder.h"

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
class UiFocus;
class UiInputSystem;
}  // namespace hf

namespace hf::app {

enum class HostKind { Headless, Desktop, Web };

struct GameAppOptions {
  HostKind host = HostKind::Headless;
  std::string assetsDir;    // empty: the assets folder of the build
  std::string scenePath;    // empty: <assetsDir>/scene.json
  std::string settingsDir;  // empty: the host's default (headless: in memory)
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
  // The game server (--server=URL). Left empty, the setting "server", then the scene's link;
  // the web page's own origin when none of them names one.
  std::string server;
  // A replay's header: its stored values go into the store before the scene wakes.
  const replay::ReplayHeader* replayStart = nullptr;
  // Watching a replay: the store lives in memory (no best score, no unlock lands), events are
  // kept in memory, nothing reaches the network, and the screen reads "watch".
  bool watching = false;
  // Verifying a replay: what only draws is not simulated (the net's cloth, which no ball reads,
  // and the particles, which draw from their own random source). The score, the frames and
  // every catch are the same either way.
  bool skipLooks = false;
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
  // window): the engine hears so, and a run in play resumes through the 3-2-1 count. Recorded
  // like every input.
  void SetPaused(bool paused);
  bool resumeCounting() const { return resume_.holding(); }
  // The window changed size or the phone turned: everything refits as a launch at that size
  // would fit it (canvas scaling, safe-area panels, field of view, the cross-promotion
  // square). Hosts set a changed safe area before calling it.
  void OnScreenResized(int width, int height);
  // A recorded input or command, applied before the next frame as it was when recorded (the
  // commands are recorded again, like every input).
  void ApplyRecorded(const replay::ReplayEvent& e);

  // Every session is recorded from its first frame: the last ended run's replay (empty before
  // one ended) and the whole session so far, in the binary replay format.
  replay::ReplayRecorder& recorder() { return recorder_; }
  std::vector<uint8_t> LastRunReplay() const { return recorder_.LastRun(); }
  uint32_t rulesVersion() const { return rulesVersion_; }
  // The game-over screen's share button was pressed since the last call (never while
  // watching: a watched run is someone else's).
  bool TakeShareRequest();
  // A board row's watch button fetched its run since the last call: its replay in *replay
  // (the host plays it in its watch view).
  bool TakeWatchRequest(std::vector<uint8_t>* replay);
  // The note under the share button ("" hides it).
  void ShowShareNote(const std::string& text);
  int runsRecorded() const { return runsRecorded_; }  // game overs marked in the recording

  Engine& engine() { return engine_; }
  AssembledScene& scene() { return scene_; }
  const GameAppOptions& options() const { return options_; }
  Publisher& publisher();
  // The game server's client; null when none is configured (offline).
  online::OnlineClient* online() { return online_.client.get(); }
  const OnlineService& onlineService() const { return online_; }

  // The state object of window.hoopfall.state() and of both programs' --json.
  std::string StateJson() const;
  // "loading", "menu", "run", "revive", "countdown", "gameover", "shop", "challenges", "prize",
  // "info" (the info panel open over any of them), "pause" (the pause screen over a run; its
  // 3-2-1 back into play is "countdown").
  std::string ScreenName() const;
  // The pause screen shows.
  bool Paused() const;
  // The host's own reasons to pause (the desktop window lost the focus): the pause screen
  // comes up over a run being played; false when there is none.
  bool RequestPause();

  static std::string DefaultAssetsDir();

  // Does at once what a drawn game does a little a frame once its first screen shows (the
  // skins left unpainted, the common characters rasterised): for benchmarks that measure the
  // steady frames of a game that has been open a while.
  void FinishSpareWork();

 private:
  void InstallServices();
  void OfferName();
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
  std::unique_ptr<UiFocus> focus_;
  std::unique_ptr<SystemServices> system_;
  TimeService time_;
  ResumeCountdown resume_;
  std::string timeServerLink_;  // the scene's address of the time server
  OnlineService online_;
  std::string serverLink_;                      // the scene's address of the game server
  std::unique_ptr<Analytics> onlineAnalytics_;  // the local sink and the server's, together
  std::unique_ptr<EngineSystem> onlineSystem_;
  bool started_ = false;
  size_t preparedChars_ = 0;
  void BeginRecording(const std::vector<std::string>& skinIds);
  void NoteRunEnd();  // marks a run's end in the recording once its game over came
  replay::ReplayRecorder recorder_;
  ShareRequest share_;
  std::vector<uint8_t> watchRequest_;  // a board row's run, until the host takes it
  bool watchPending_ = false;
  uint32_t rulesVersion_ = 0;
  int64_t markedGameover_ = -1;
  int runsRecorded_ = 0;  // of the common characters, rasterised by SpareWork
};

}  // namespace hf::app
