// hoopfall-sim: the game without a window or sound card. See SimUsage() for the options.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/game_app.h"
#include "app/replay_session.h"
#include "app/sim/replay_log.h"
#include "app/sim/session_driver.h"
#include "app/sim/sim_options.h"
#include "online/online_client.h"
#include "persistence/settings_keys.h"
#include "platform/storage/file_settings_store.h"

using namespace hf;
using namespace hf::app;

namespace {

constexpr const char* kTempPrefix = "hoopfall-sim-";

std::filesystem::path TempRoot() {
  std::error_code ec;
  std::filesystem::path root = std::filesystem::temp_directory_path(ec);
  return ec ? std::filesystem::path("/tmp") : root;
}

// Folders of sessions that ended without cleaning up (killed outright): named after their
// process, they are ours to clear once that process is gone.
void RemoveStaleTempFolders() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(TempRoot(), ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(kTempPrefix, 0) != 0) continue;
    char* end = nullptr;
    long pid = std::strtol(name.c_str() + std::strlen(kTempPrefix), &end, 10);
    struct stat st {};
    if (pid <= 0 || *end != '-' || ::lstat(entry.path().c_str(), &st) != 0 ||
        !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
      continue;
    if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH) continue;
    std::error_code rm;
    std::filesystem::remove_all(entry.path(), rm);
  }
}

// A settings folder made for this session and removed at its end.
struct TempFolder {
  std::string path;
  TempFolder() {
    std::string tmpl =
        (TempRoot() / (kTempPrefix + std::to_string(::getpid()) + "-XXXXXX")).string();
    if (char* p = mkdtemp(tmpl.data())) path = p;
  }
  ~TempFolder() {
    if (!path.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  }
};

// SIGTERM and SIGINT end the session between two frames, so the temporary folder goes too.
volatile std::sig_atomic_t gStopSignal = 0;
void OnStopSignal(int sig) { gStopSignal = sig; }

// With a game server: the runs of the session are sent before the program ends, for at most
// `seconds` of real time (the network does not run on the game's virtual clock).
void AwaitSubmissions(online::OnlineClient* client, double seconds) {
  if (!client) return;
  const double end = online::SteadySeconds() + seconds;
  while (gStopSignal == 0 && online::SteadySeconds() < end) {
    client->Update();
    if (client->idle()) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (!client->idle())
    std::fprintf(stderr, "hoopfall-sim: %zu runs still wait for the server (%s)\n",
                 client->queued(),
                 client->lastError().empty() ? "no answer yet" : client->lastError().c_str());
}

int Fail(int code, const std::string& msg) {
  std::fprintf(stderr, "hoopfall-sim: %s\n", msg.c_str());
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  SimOptions o;
  int exitCode = 0;
  if (!ParseProgramArguments(argc, argv, "hoopfall-sim", SimUsage(), &o, &exitCode))
    return exitCode;
  if (!o.screenshotPath.empty())
    return Fail(2, "--screenshot belongs to hoopfall; hoopfall-sim draws nothing (try --help)");
  std::string error;

  AnyReplay replay;
  replay::ReplayHeader start;
  if (!o.replayPath.empty()) {
    if (!AnyReplay::Load(o.replayPath, &replay, &error)) return Fail(2, error);
    start = replay.StartHeader();
    o.seed = start.seed;
  }

  RemoveStaleTempFolders();
  std::optional<TempFolder> temp;
  std::string settings = o.settingsDir;
  if (settings.empty()) {
    temp.emplace();
    if (temp->path.empty()) return Fail(1, "cannot make a temporary settings folder");
    settings = temp->path;
  }
  std::signal(SIGTERM, OnStopSignal);
  std::signal(SIGINT, OnStopSignal);

  GameAppOptions ao = ToGameAppOptions(o, HostKind::Headless);
  ao.settingsDir = settings;
  // The game the recording was made in, and (in a folder of its own) the stored values it
  // started from.
  if (!o.replayPath.empty()) StartFromReplay(start, replay.binary, temp.has_value(), &ao);
  int code = 0;
  {
    GameApp app(ao);
    // Another build's rules: refused before the game starts, in one line.
    if (replay.binary && start.rulesVersion != RulesVersion(app.options().scenePath))
      return Fail(2, o.replayPath + ": " +
                         RulesMismatch(start.rulesVersion, RulesVersion(app.options().scenePath)));
    if (!app.Start(&error)) return Fail(1, error);
    SessionDriver runner(o, app, stdout);
    runner.afterFrame = [] { return gStopSignal == 0; };
    if (!runner.Run(&error)) {
      code = gStopSignal ? 0 : Fail(2, error);
    } else if (!gStopSignal) {
      AwaitSubmissions(app.online(), o.submitWait);
      if (!runner.SaveRecording(&error))
        code = Fail(1, error);
      else if (o.json)
        std::printf("%s\n", runner.ReportJson().c_str());
    }
  }
  if (gStopSignal) {
    temp.reset();
    std::signal(gStopSignal, SIG_DFL);
    std::raise(gStopSignal);
  }
  return code;
}
