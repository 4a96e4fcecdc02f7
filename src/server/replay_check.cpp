#include "server/replay_check.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "app/game_app.h"
#include "app/sim/replay_log.h"
#include "app/sim/session_driver.h"
#include "app/sim/sim_options.h"
#include "platform/storage/file_settings_store.h"
#include "server/run_verifier.h"

namespace hf::server {

namespace {

constexpr size_t kMaxReplayBytes = 16u << 20;

Verdict Rejected(std::string reason) {
  Verdict v;
  v.reason = std::move(reason);
  return v;
}

// What the text parser would call a bad line, told apart where the reason matters: another
// rules version, and frame counts past the simulation's longest session.
bool PreCheck(std::string_view text, Verdict* out) {
  size_t lineStart = 0;
  bool first = true;
  while (lineStart < text.size()) {
    size_t end = text.find('\n', lineStart);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(lineStart, end - lineStart);
    lineStart = end + 1;
    if (first) {
      first = false;
      constexpr std::string_view kMagic = "hoopfall-replay ";
      if (line.substr(0, kMagic.size()) != kMagic) {
        *out = Rejected(std::string(kCorrupt) + ": not a hoopfall replay");
        return false;
      }
      if (line.substr(kMagic.size()) != "1") {
        *out = Rejected(kUnknownRules);
        return false;
      }
      continue;
    }
    std::string_view number = line.substr(0, 4) == "end " ? line.substr(4) : line;
    number = number.substr(0, number.find(' '));
    if (number.empty() || number.size() > 18 ||
        number.find_first_not_of("0123456789") != std::string_view::npos)
      continue;
    if (std::stoll(std::string(number)) > app::kMaxSessionFrames) {
      *out = Rejected(kOverFrames);
      return false;
    }
  }
  return true;
}

}  // namespace

Verdict CheckReplay(const std::string& replay, int64_t claimedScore,
                    const ReplayCheckOptions& options) {
  Verdict v;
  if (!PreCheck(replay, &v)) return v;
  app::ReplayLog log;
  std::string error;
  if (!app::ReplayLog::Parse(replay, "replay", &log, &error))
    return Rejected(std::string(kCorrupt) + ": " + error);

  // The replay is handed to the session driver as a file that lives only in memory.
  int fd = ::memfd_create("replay", MFD_CLOEXEC);
  if (fd < 0 || ::write(fd, replay.data(), replay.size()) != ssize_t(replay.size()))
    return Rejected("the verifier could not hold the replay");
  std::string folder = options.scratchDir + "/verify-XXXXXX";
  if (!::mkdtemp(folder.data())) {
    ::close(fd);
    return Rejected("the verifier has no scratch folder");
  }
  if (log.bestScore > 0) FileSettingsStore(folder).SetInt("bestScore", log.bestScore);

  app::SimOptions o;
  o.replayPath = "/proc/self/fd/" + std::to_string(fd);
  o.seed = log.seed;
  o.settingsDir = folder;
  app::GameAppOptions ao = app::ToGameAppOptions(o, app::HostKind::Headless);
  ao.assetsDir = options.assetsDir;
  {
    app::GameApp game(ao);
    std::FILE* quiet = std::fopen("/dev/null", "w");
    if (!game.Start(&error)) {
      v = Rejected("the verifier cannot start the game: " + error);
    } else {
      app::SessionDriver driver(o, game, quiet);
      if (!driver.Run(&error)) {
        v = Rejected(std::string(kCorrupt) + ": " + error);
      } else if (driver.runs().empty()) {
        v = Rejected(std::string(kCorrupt) + ": no run in the replay");
      } else if (driver.runs().size() > 1) {
        v = Rejected(std::string(kCorrupt) + ": more than one run in the replay");
      } else if (driver.runs()[0].challenge != 0) {
        v = Rejected(std::string(kCorrupt) + ": a challenge run, not an endless one");
      } else if (driver.runs()[0].gameoverFrame < 0) {
        v = Rejected(std::string(kCorrupt) + ": the run does not reach its game over");
      } else {
        const app::RunReport& r = driver.runs()[0];
        v.score = r.score;
        v.frames = r.frames;
        v.verified = r.score >= claimedScore;
        if (!v.verified)
          v.reason = std::string(kScoreNotReached) + " (the replay scores " +
                     std::to_string(r.score) + ")";
      }
    }
    if (quiet) std::fclose(quiet);
  }
  ::close(fd);
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  return v;
}

int VerifyRunMain(int argc, char** argv) {
  int64_t claimed = 0;
  long cpuSeconds = 60;
  ReplayCheckOptions options;
  for (int i = 2; i + 1 < argc; i += 2) {
    std::string_view flag = argv[i];
    if (flag == "--claimed") claimed = std::atoll(argv[i + 1]);
    if (flag == "--cpu-seconds") cpuSeconds = std::atol(argv[i + 1]);
    if (flag == "--scratch") options.scratchDir = argv[i + 1];
    if (flag == "--assets") options.assetsDir = argv[i + 1];
  }
  rlimit cpu{rlim_t(std::max(1L, cpuSeconds)), rlim_t(std::max(1L, cpuSeconds) + 1)};
  ::setrlimit(RLIMIT_CPU, &cpu);
  // The verdict goes out on the original standard output; whatever the game logs goes nowhere.
  int verdictFd = ::dup(STDOUT_FILENO);
  int devNull = ::open("/dev/null", O_WRONLY);
  ::dup2(devNull, STDOUT_FILENO);
  ::dup2(devNull, STDERR_FILENO);
  std::string replay;
  char buf[65536];
  for (ssize_t n; (n = ::read(STDIN_FILENO, buf, sizeof buf)) > 0;) {
    replay.append(buf, size_t(n));
    if (replay.size() > kMaxReplayBytes) break;
  }
  Verdict v = replay.size() > kMaxReplayBytes
                  ? Rejected(std::string(kCorrupt) + ": larger than any replay")
                  : CheckReplay(replay, claimed, options);
  std::string line = VerdictJson(v) + "\n";
  return ::write(verdictFd, line.data(), line.size()) == ssize_t(line.size()) ? 0 : 1;
}

}  // namespace hf::server
