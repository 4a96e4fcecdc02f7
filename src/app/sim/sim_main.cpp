// hoopfall-sim: the game without a window or sound card. See SimUsage() for the options.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/sim/replay_log.h"
#include "app/sim/sim_options.h"
#include "app/sim/session_driver.h"
#include "platform/storage/file_settings_store.h"

using namespace hf;
using namespace hf::app;

namespace {

// A settings folder made for this session and removed at its end.
struct TempFolder {
  std::string path;
  TempFolder() {
    char tmpl[] = "/tmp/hoopfall-sim-XXXXXX";
    if (char* p = mkdtemp(tmpl)) path = p;
  }
  ~TempFolder() {
    if (!path.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  }
};

int Fail(int code, const std::string& msg) {
  std::fprintf(stderr, "hoopfall-sim: %s\n", msg.c_str());
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  SimOptions o;
  int exitCode = 0;
  if (!ParseProgramArguments(argc, argv, "hoopfall-sim", SimUsage(), &o, &exitCode)) return exitCode;
  std::string error;

  ReplayLog replay;
  if (!o.replayPath.empty()) {
    if (!ReplayLog::Load(o.replayPath, &replay, &error)) return Fail(2, error);
    o.seed = replay.seed;
  }

  TempFolder temp;
  std::string settings = o.settingsDir;
  if (settings.empty()) {
    if (temp.path.empty()) return Fail(1, "cannot make a temporary settings folder");
    settings = temp.path;
    if (!o.replayPath.empty() && replay.bestScore > 0) {
      FileSettingsStore(settings).SetInt("bestScore", replay.bestScore);  // the best the recording began with
    }
  }

  GameAppOptions ao = ToGameAppOptions(o, HostKind::Headless);
  ao.settingsDir = settings;
  GameApp app(ao);
  if (!app.Start(&error)) return Fail(1, error);

  SessionDriver runner(o, app, stdout);
  if (!runner.Run(&error)) return Fail(2, error);
  if (o.json) std::printf("%s\n", runner.ReportJson().c_str());
  return 0;
}
