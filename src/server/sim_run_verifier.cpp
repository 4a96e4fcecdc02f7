/*
 * Runs each verification in a child process of its own, so a crash or an endless simulation ends
 * the child and not the server. Verify spawns the child with two pipes, writes the replay, reads
 * the answer under a deadline, reaps the child and turns the way it ended into a Verdict. Failing
 * to start one throws instead, since that says nothing about the run. Concurrent calls share only
 * the options, which stay unchanged after construction.
 */
#include "server/sim_run_verifier.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace hf::server {

namespace {

std::string OwnProgram() {
  char path[4096];
  ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) throw std::runtime_error("cannot find the server program (/proc/self/exe)");
  // readlink adds no terminator, so the returned length marks the end.
  return std::string(path, size_t(n));
}

// Writes all of `bytes` to `fd` and closes it; a child that stopped reading is not an error.
void WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // A pipe may take only part of the bytes, hence the loop. The close afterwards is what tells
    // the child its input has ended.
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += size_t(n);
  }
  ::close(fd);
}

}  // namespace

SimRunVerifier::SimRunVerifier(SimVerifierOptions options) : o_(std::move(options)) {
  if (o_.program.empty()) o_.program = OwnProgram();
  std::signal(SIGPIPE, SIG_IGN);  // a child gone early must not take the server with it
}

Verdict SimRunVerifier::Verify(const std::string& replay, int64_t claimedScore) {
  int in[2], out[2];
  // Close-on-exec keeps these ends out of children that other threads start meanwhile; a stray
  // copy of in[1] would hold back the end of input.
  if (::pipe2(in, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe: " + std::string(strerror(errno)));
  if (::pipe2(out, O_CLOEXEC) != 0) {
    ::close(in[0]);
    ::close(in[1]);
    throw std::runtime_error("pipe: " + std::string(strerror(errno)));
  }
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&fa, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclosefrom_np(&fa, 3);  // no socket or database of ours leaks in
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, defaults;
  // The server blocks its stop signals and ignores SIGPIPE, and a child would inherit both; it
  // gets an empty mask and default actions instead.
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int s : {SIGTERM, SIGINT, SIGPIPE, SIGHUP}) sigaddset(&defaults, s);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::vector<std::string> args = {o_.program,      "verify-run",
                                   "--claimed",     std::to_string(claimedScore),
                                   "--cpu-seconds", std::to_string(o_.cpuSeconds)};
  std::vector<char*> argv;
  // The pointers lead into the strings of args, which must stay unchanged until the spawn returns.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  int rc = posix_spawn(&pid, o_.program.c_str(), &fa, &attr, argv.data(), environ);
  // The parent also drops the child's ends here: with its own out[1] open, the read below would
  // never see the end.
  posix_spawn_file_actions_destroy(&fa);
  posix_spawnattr_destroy(&attr);
  ::close(in[0]);
  ::close(out[1]);
  if (rc != 0) {
    ::close(in[1]);
    ::close(out[0]);
    throw std::runtime_error("cannot start a verification: " + std::string(strerror(rc)));
  }
  // Writing everything first suits VerifyRunMain, which finishes reading before it answers.
  WriteAll(in[1], replay);

  // The child's answer, within a wall-clock bound well past its CPU budget (a child that
  // sleeps instead of computing is stopped too).
  std::string answer;
  // A budget of 60 CPU seconds gives 3 * 60 + 10 = 190 seconds on the clock.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3 * o_.cpuSeconds + 10);
  bool late = false;
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now())
                    .count();
    if (left <= 0) {
      late = true;
      break;
    }
    pollfd p{out[0], POLLIN, 0};
    int n = ::poll(&p, 1, int(std::min<long long>(left, 1000)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) continue;
    char buf[4096];
    ssize_t got = ::read(out[0], buf, sizeof buf);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    // Output past the cap is still read but dropped, so the child does not block on a full pipe.
    if (answer.size() < 65536) answer.append(buf, size_t(got));
  }
  ::close(out[0]);
  // The child is not reaped yet, so its pid cannot have passed to another process.
  if (late) ::kill(pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  Verdict v;
  // SIGKILL counts as the budget too, because the hard CPU limit ends a process that way.
  if (late ||
      (WIFSIGNALED(status) && (WTERMSIG(status) == SIGXCPU || WTERMSIG(status) == SIGKILL))) {
    v.reason = kOverCpuBudget;
    return v;
  }
  // A rejection also comes through here, as the child exits with 0 once it has answered.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && ParseVerdictJson(answer, &v)) return v;
  v = Verdict{};
  v.reason = WIFSIGNALED(status) ? "the simulation failed on this replay (signal " +
                                       std::to_string(WTERMSIG(status)) + ")"
                                 : "the simulation failed on this replay";
  return v;
}

}  // namespace hf::server
