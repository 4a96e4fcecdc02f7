/*
 * Turns replay bytes and a claimed score into a verdict, and wraps that work as the entry point of
 * a child process. CheckReplay looks over text replays first, hands the bytes to replay::Verify,
 * then maps the outcome to the reasons a run's status shows. VerifyRunMain limits its own CPU
 * time, keeps a private copy of standard output, reads the replay and answers with one JSON line.
 */
#include "server/replay_check.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <span>
#include <string_view>

#include "app/verify/verify.h"
#include "replay/replay.h"
#include "replay/replay_codec.h"
#include "server/run_verifier.h"

namespace hf::server {

namespace {

constexpr size_t kMaxReplayBytes = replay::kMaxReplayBytes;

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
      // The rest of the line must be exactly "1"; a longer text such as "1 " counts as another
      // version.
      if (line.substr(kMagic.size()) != "1") {
        *out = Rejected(kUnknownRules);
        return false;
      }
      continue;
    }
    // The count is the text up to the first space, after an optional "end ": both "end 500" and
    // "500 1" give 500.
    std::string_view number = line.substr(0, 4) == "end " ? line.substr(4) : line;
    number = number.substr(0, number.find(' '));
    // Eighteen digits fit in 64 bits, so std::stoll cannot overflow and throw. Fields that are not
    // plain numbers are left for replay::Verify to judge.
    if (number.empty() || number.size() > 18 ||
        number.find_first_not_of("0123456789") != std::string_view::npos)
      continue;
    if (std::stoll(std::string(number)) > replay::kMaxFrames) {
      *out = Rejected(kOverFrames);
      return false;
    }
  }
  return true;
}

// The replay module's one-line reasons, in the words a run's status uses.
std::string Classify(const std::string& why) {
  // This matches on the wording of the replay module's messages: reword one there and its runs
  // fall through to the corrupt case.
  if (why.find("rules version") != std::string::npos ||
      why.find("format version") != std::string::npos)
    return kUnknownRules;
  if (why.find("beyond a day") != std::string::npos ||
      why.find("frames, more than") != std::string::npos)
    return kOverFrames;
  return std::string(kCorrupt) + ": " + why;
}

}  // namespace

Verdict CheckReplay(const std::string& bytes, int64_t claimedScore) {
  Verdict v;
  std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  // PreCheck fills v only when it returns false, so v is still untouched when the checks below
  // begin.
  if (!replay::LooksBinary(data) && !PreCheck(bytes, &v)) return v;
  replay::VerifyLimits limits;
  limits.maxBytes = kMaxReplayBytes;
  limits.maxFrames =
      replay::kMaxFrames;  // the simulation's own maximum; the CPU budget does the rest
  const replay::Verdict r = replay::Verify(data, limits);
  if (!r.ok) return Rejected(Classify(r.reason));
  if (r.runs == 0) return Rejected(std::string(kCorrupt) + ": no run in the replay");
  if (r.challenge != 0)
    return Rejected(std::string(kCorrupt) + ": a challenge run, not an endless one");
  // The run the replay was made for is its last one.
  v.score = r.score;
  v.frames = r.runFrames;
  // The claim is a lower bound: a claim of 10 passes with a replay that scores 12, and the verdict
  // carries 12.
  v.verified = r.score >= claimedScore;
  if (!v.verified)
    v.reason =
        std::string(kScoreNotReached) + " (the replay scores " + std::to_string(r.score) + ")";
  return v;
}

int VerifyRunMain(int argc, char** argv) {
  int64_t claimed = 0;
  long cpuSeconds = 60;
  // Flags and values come in pairs after the command word in argv[1]; a last flag without a value
  // is ignored.
  for (int i = 2; i + 1 < argc; i += 2) {
    std::string_view flag = argv[i];
    if (flag == "--claimed") claimed = std::atoll(argv[i + 1]);
    if (flag == "--cpu-seconds") cpuSeconds = std::atol(argv[i + 1]);
  }
  // The hard limit sits a second above the soft one, so SIGXCPU comes before the kernel's SIGKILL:
  // a budget of 60 gives 60 and 61.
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
                  : CheckReplay(replay, claimed);
  std::string line = VerdictJson(v) + "\n";
  // Exit code 0 means the whole line was written, for rejections too; it does not mean the run
  // passed.
  return ::write(verdictFd, line.data(), line.size()) == ssize_t(line.size()) ? 0 : 1;
}

}  // namespace hf::server
