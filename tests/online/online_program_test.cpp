// The headless game against the real hoopfall-server on 127.0.0.1: runs submitted and ranked,
// a run played offline sent when the server is there, a kill between the queue and the
// answer, a refused run's reason in the state.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "../server/server_process.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

extern char** environ;

namespace hf::test {
namespace {

using nlohmann::json;

// A port nothing listens on: the server is away.
std::string AwayAddress() {
  httplib::Server s;
  int port = s.bind_to_any_port("127.0.0.1");
  return "http://127.0.0.1:" + std::to_string(port);
}

std::string Sim(const std::string& args) { return std::string(HF_SIM_PATH) + " " + args; }

// The program's --json report, or null.
json Report(const std::string& args) {
  ProgramResult r = RunProgram(Sim(args) + " --json");
  size_t at = r.out.find("{\"runs\"");  // the one report line, among the log's
  if (at == std::string::npos) return json();
  json j = json::parse(r.out.substr(at, r.out.find('\n', at) - at), nullptr, false);
  return j.is_object() ? j : json();
}

json Board(ServerProcess& server) {
  auto res = server.Client().Get("/api/leaderboard?period=all&limit=20");
  return res && res->status == 200 ? json::parse(res->body, nullptr, false) : json();
}

// The distinct runs the server took.
std::set<std::string> RunsQueued(const ServerProcess& server) {
  std::set<std::string> ids;
  for (const std::string& line : server.LogLines("run queued"))
    ids.insert(json::parse(line)["run"]);
  return ids;
}

class OnlineProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Start({"--data", data.path(), "--workers", "2"}));
    url = "http://127.0.0.1:" + std::to_string(server.port());
  }
  TempFolder data{"hoopfall-online-data"};
  ServerProcess server{data.path()};
  std::string url;
};

TEST_F(OnlineProgramTest, RunsOfSeveralPlayersReachTheBoardInOrder) {
  std::vector<int> scores;
  for (int seed : {3, 5, 8}) {
    TempFolder device("hoopfall-online-device");
    json r = Report("--autoplay=0.6 --seed " + std::to_string(seed) + " --settings " +
                    device.path() + " --server=" + url + " --submit-wait 60");
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r["online"]["queued"], 0);
    EXPECT_EQ(r["online"]["server"], url);
    EXPECT_TRUE(r["online"]["player"].is_string());  // "Player" and the id's first digits
    ASSERT_TRUE(r["online"]["rejected"].empty()) << r["online"]["rejected"];
    scores.push_back(r["runs"][0]["score"]);
  }
  json board = Board(server);
  ASSERT_EQ(board.size(), 3u);
  std::sort(scores.rbegin(), scores.rend());
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(board[i]["rank"], i + 1);
    EXPECT_EQ(board[i]["score"], scores[i]);
  }
}

TEST_F(OnlineProgramTest, ARunPlayedOfflineIsSubmittedWhenTheServerIsThere) {
  TempFolder device("hoopfall-online-device");
  json away = Report("--autoplay --settings " + device.path() + " --server=" + AwayAddress() +
                     " --submit-wait 1");
  ASSERT_TRUE(away.is_object());
  EXPECT_EQ(away["online"]["queued"], 1);  // kept, not lost
  EXPECT_TRUE(away["online"]["player"].is_null());
  json back =
      Report("--frames 1 --settings " + device.path() + " --server=" + url + " --submit-wait 60");
  ASSERT_TRUE(back.is_object());
  EXPECT_EQ(back["online"]["queued"], 0);
  EXPECT_EQ(RunsQueued(server).size(), 1u);
}

TEST_F(OnlineProgramTest, AKillBetweenTheQueueAndTheAnswerLosesNothingAndRanksNothingTwice) {
  TempFolder device("hoopfall-online-device");
  std::vector<std::string> args = {HF_SIM_PATH,  "--autoplay",  "--runs",          "2",
                                   "--settings", device.path(), "--server=" + url, "--submit-wait",
                                   "60"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  ASSERT_EQ(posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&fa);
  // Killed the moment the server has taken the first run: its answer may not have landed.
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (RunsQueued(server).empty() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  ASSERT_EQ(RunsQueued(server).size(), 1u);

  json again =
      Report("--frames 1 --settings " + device.path() + " --server=" + url + " --submit-wait 60");
  ASSERT_TRUE(again.is_object());
  EXPECT_EQ(again["online"]["queued"], 0);
  // The second run ended before the kill or never did; the first is one run however often sent.
  size_t runs = RunsQueued(server).size();
  EXPECT_GE(runs, 1u);
  EXPECT_LE(runs, 2u);
  json board = Board(server);
  EXPECT_LE(board.size(), 1u);  // one player: one row at most, never the same run twice
}

TEST_F(OnlineProgramTest, ARefusedRunShowsItsReason) {
  TempFolder device("hoopfall-online-device");
  json away = Report("--autoplay --settings " + device.path() + " --server=" + AwayAddress() +
                     " --submit-wait 0");
  ASSERT_EQ(away["online"]["queued"], 1);
  // The claimed score one higher than the run made, as a cheat would send it.
  json settings = json::parse(ReadFile(device / "settings.json"));
  json runs = json::parse(settings["onlineRuns"].get<std::string>());
  int claimed = runs[0]["score"].get<int>() + 1;
  runs[0]["score"] = claimed;
  settings["onlineRuns"] = runs.dump();
  WriteFile(device / "settings.json", settings.dump());

  json r =
      Report("--frames 1 --settings " + device.path() + " --server=" + url + " --submit-wait 60");
  ASSERT_TRUE(r.is_object());
  EXPECT_EQ(r["online"]["queued"], 0);
  ASSERT_EQ(r["online"]["rejected"].size(), 1u);
  EXPECT_EQ(r["online"]["rejected"][0]["score"], claimed);
  EXPECT_NE(r["online"]["rejected"][0]["reason"].get<std::string>().find("score"),
            std::string::npos)
      << r["online"]["rejected"][0]["reason"];
  EXPECT_TRUE(Board(server).empty());
}

// The boards page of a third player: opened from the game-over screen, its rows carry watch
// buttons by number, and a row's replay comes from the server.
TEST_F(OnlineProgramTest, TheBoardsPageShowsTheRunsWithWatchButtons) {
  for (int seed : {3, 5}) {
    TempFolder device("hoopfall-online-device");
    json r = Report("--autoplay=0.6 --seed " + std::to_string(seed) + " --settings " +
                    device.path() + " --server=" + url + " --submit-wait 60");
    ASSERT_EQ(r["online"]["queued"], 0);
  }
  TempFolder device("hoopfall-online-device");
  device.Write("settings.json", "{\"onlineNamePage\": 2}");  // the name page was offered already
  // Frames of the headless game are quick: the long waits give the boards real time to come.
  std::string script =
      device.Write("boards.txt",
                   "start\nuntil gameover 30000\nwait 120\n"
                   "press leaderboardButton\nuntil boards 10\nwait 60000\n"
                   "press boardsTodayButton\nwait 60000\npress watch2\nwait 600\n");
  json r = Report("--script " + script + " --autoplay=0.6 --settings " + device.path() +
                  " --server=" + url + " --submit-wait 60");
  ASSERT_TRUE(r.is_object());
  EXPECT_EQ(r["state"]["screen"], "boards");
}

// The name page through its own keys: a name the server refuses changes nothing, one it
// accepts is the player's on the boards.
TEST_F(OnlineProgramTest, ANameIsTypedRefusedThenAccepted) {
  TempFolder device("hoopfall-online-device");
  device.Write("settings.json", "{\"onlineNamePage\": 2}");  // opened by hand here
  auto type = [](const std::string& keys) {
    std::string s;
    for (char k : keys) s += std::string("press nameKey") + k + "\nwait 2\n";
    return s;
  };
  std::string script = device.Write(
      "name.txt",
      "start\nuntil gameover 30000\nwait 120\npress leaderboardButton\nwait 60000\n"
      "press boardsNameButton\nuntil name 10\n" +
          type("AB") + "press nameSaveButton\nwait 60000\n" + type("C") +
          "press nameKeySpace\nwait 2\n" + type("D") + "press nameSaveButton\nwait 60000\n");
  json r = Report("--script " + script + " --autoplay=0.6 --settings " + device.path() +
                  " --server=" + url + " --submit-wait 60");
  ASSERT_TRUE(r.is_object());
  EXPECT_EQ(r["state"]["screen"], "name");
  EXPECT_EQ(r["online"]["player"], "Abc D");  // "Ab" was refused: too short
  json board = Board(server);
  ASSERT_EQ(board.size(), 1u);
  EXPECT_EQ(board[0]["name"], "Abc D");
}

TEST(OnlineProgramOfflineTest, WithoutAServerNothingIsOnline) {
  TempFolder device("hoopfall-online-device");
  json r = Report("--autoplay --settings " + device.path());
  ASSERT_TRUE(r.is_object());
  EXPECT_TRUE(r["online"]["server"].is_null());
  EXPECT_EQ(r["online"]["queued"], 0);
  EXPECT_FALSE(json::parse(ReadFile(device / "settings.json")).contains("onlineRuns"));
}

}  // namespace
}  // namespace hf::test
