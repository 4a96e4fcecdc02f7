#pragma once
// The real hoopfall-server as a child process of the test: started with its flags, waited for
// until it prints where it serves, its JSON-line log kept in a file, stopped by a signal.
#include <httplib.h>

#include <string>
#include <vector>

namespace hf::test {

class ServerProcess {
 public:
  explicit ServerProcess(std::string workDir) : dir_(std::move(workDir)) {}
  ~ServerProcess();
  // Starts `hoopfall-server ARGS --listen 127.0.0.1:0`; false when it did not come up in 20 s.
  bool Start(const std::vector<std::string>& args);
  // Sends `sig` and waits for the exit; the exit status as waitpid gives it.
  int Signal(int sig);
  int port() const { return port_; }
  httplib::Client Client() const;
  // The log lines whose "msg" is `msg` (every start of this process object appends).
  std::vector<std::string> LogLines(const std::string& msg) const;
  std::string logPath() const { return dir_ + "/server.log"; }

 private:
  std::string dir_;
  int pid_ = -1;
  int port_ = 0;
};

// A recording from the headless program: `hoopfall-sim --autoplay=SKILL --seed SEED --runs 1
// --record FILE --json`; the bytes, and the run's score as the program reported it.
struct Recording {
  std::string bytes;
  int score = 0;
};
Recording RecordRun(const std::string& folder, double skill, int seed);

// A new player on the server: its token.
std::string NewPlayer(httplib::Client& c);
// The player's submission: the status and the run's id ("" if none).
int Submit(httplib::Client& c, const std::string& token, const std::string& replay, int64_t claimed,
           std::string* id);
// Polls the run until it is verified or rejected (at most `seconds`); its answer's JSON text.
std::string AwaitVerdict(httplib::Client& c, const std::string& id, double seconds = 30);

}  // namespace hf::test
