/*
 * Runs the server as a child process and talks to it over HTTP. Start launches it and learns its
 * port, Client connects to that port, and NewPlayer, Submit and AwaitVerdict use such a client in
 * that order: the token goes into the submission, and the run's id into the polling. A pid_ above
 * 0 stands for a child not yet waited for, and Signal ends that state. RecordRun is separate and
 * gets its replay bytes from the simulator program.
 */
#include "server_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

extern char** environ;

namespace hf::test {

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

ServerProcess::~ServerProcess() {
  if (pid_ > 0) Signal(SIGKILL);
}

bool ServerProcess::Start(const std::vector<std::string>& args) {
  std::vector<std::string> all = {HF_SERVER_PATH};
  all.insert(all.end(), args.begin(), args.end());
  all.push_back("--listen");
  all.push_back("127.0.0.1:0");
  std::vector<char*> argv;
  // The pointers lead into the strings of all, so it must be complete before they are taken.
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string out = dir_ + "/server.out";
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // Truncated, so that the serving line of an earlier start cannot be taken for this one; the log
  // below is appended to instead.
  posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 2, logPath().c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  int rc = posix_spawn(&pid_, all[0].c_str(), &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return false;
  for (int i = 0; i < 400; ++i) {
    std::string text = ReadFile(out);
    size_t at = text.find("serving http://127.0.0.1:");
    // The newline shows that the port is written in full; 25 is the length of the text before it.
    if (at != std::string::npos && text.find('\n', at) != std::string::npos) {
      port_ = std::atoi(text.c_str() + at + 25);
      return true;
    }
    int status;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      // The child has ended and been waited for, so the destructor must not signal this pid.
      pid_ = -1;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // The child has not ended here, and pid_ stays set so that the destructor can kill it.
  return false;
}

int ServerProcess::Signal(int sig) {
  if (pid_ <= 0) return -1;
  ::kill(pid_, sig);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
  return status;
}

httplib::Client ServerProcess::Client() const {
  httplib::Client c("127.0.0.1", port_);
  c.set_read_timeout(20, 0);
  return c;
}

std::vector<std::string> ServerProcess::LogLines(const std::string& msg) const {
  std::vector<std::string> out;
  std::istringstream in(ReadFile(logPath()));
  for (std::string line; std::getline(in, line);) {
    // With exceptions off, a broken line parses to a discarded value, which is no object and is
    // skipped.
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_object() && j.value("msg", "") == msg) out.push_back(line);
  }
  return out;
}

Recording RecordRun(const std::string& folder, double skill, int seed) {
  const std::string file =
      folder + "/run-" + std::to_string(seed) + "-" + std::to_string(skill) + ".rec";
  const std::string command = std::string(HF_SIM_PATH) + " --autoplay=" + std::to_string(skill) +
                              " --seed " + std::to_string(seed) + " --runs 1 --record " + file +
                              " --json 2>/dev/null";
  Recording r;
  std::string report;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) report.append(buf, n);
    ::pclose(p);
  }
  nlohmann::json j = nlohmann::json::parse(report, nullptr, false);
  // Without a usable report the score stays 0.
  if (j.is_object() && j["runs"].is_array() && !j["runs"].empty())
    r.score = j["runs"][0]["score"].get<int>();
  r.bytes = ReadFile(file);
  return r;
}

std::string NewPlayer(httplib::Client& c) {
  auto res = c.Post("/api/players", "", "application/json");
  if (!res || res->status != 201) return {};
  return nlohmann::json::parse(res->body)["token"].get<std::string>();
}

int Submit(httplib::Client& c, const std::string& token, const std::string& replay, int64_t claimed,
           std::string* id) {
  httplib::Headers h = {{"Authorization", "Bearer " + token}};
  auto res = c.Post(("/api/runs?score=" + std::to_string(claimed)).c_str(), h, replay,
                    "application/octet-stream");
  if (!res) return -1;
  nlohmann::json j = nlohmann::json::parse(res->body, nullptr, false);
  if (id) *id = j.is_object() && j.contains("id") ? j["id"].get<std::string>() : "";
  return res->status;
}

std::string AwaitVerdict(httplib::Client& c, const std::string& id, double seconds) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  std::string last;
  while (std::chrono::steady_clock::now() < until) {
    auto res = c.Get(("/api/runs/" + id).c_str());
    if (res && res->status == 200) {
      last = res->body;
      if (last.find("\"queued\"") == std::string::npos) return last;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // Time is up: this is the last answer, still queued, or empty text if none with status 200 came.
  return last;
}

}  // namespace hf::test
