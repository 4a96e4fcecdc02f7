// hoopfall-sim as a player or a test would run it: exit codes, the JSON report, the best
// score across launches, scripts, and replays that reproduce a session frame for frame.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "support/temp_folder.h"

namespace {

struct Result {
  int code = -1;
  std::string out;
};

Result Sim(const std::string& args) {
  std::string cmd = std::string(HF_SIM_PATH) + " " + args + " 2>&1";
  Result r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

nlohmann::json LastJson(const std::string& out) {
  size_t at = out.rfind("\n{");
  return nlohmann::json::parse(at == std::string::npos ? out : out.substr(at + 1), nullptr, false);
}


}  // namespace

TEST(SimProgram, HelpAndBadArguments) {
  Result help = Sim("--help");
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("--autoplay"), std::string::npos);
  Result bad = Sim("--frames banana");
  EXPECT_EQ(bad.code, 2);
  EXPECT_EQ(std::count(bad.out.begin(), bad.out.end(), '\n'), 1) << bad.out;
  EXPECT_EQ(Sim("--what").code, 2);
}

TEST(SimProgram, FramesAndJsonReport) {
  Result r = Sim("--frames 300 --json");
  ASSERT_EQ(r.code, 0) << r.out;
  auto j = LastJson(r.out);
  ASSERT_FALSE(j.is_discarded()) << r.out;
  EXPECT_EQ(j["frames"], 300);
  EXPECT_EQ(j["state"]["screen"], "menu");
  EXPECT_EQ(j["state"]["frame"], 300);
  EXPECT_TRUE(j["runs"].is_array());
}

TEST(SimProgram, BotRunsScoreAndTheBestScoreSurvivesARelaunch) {
  hf::test::TempFolder f("hoopfall-simtest");
  Result r = Sim("--autoplay --runs 2 --seed 3 --json --settings " + f.path());
  ASSERT_EQ(r.code, 0) << r.out;
  auto j = LastJson(r.out);
  ASSERT_EQ(j["runs"].size(), 2u) << r.out;
  int best = 0;
  for (auto& run : j["runs"]) {
    EXPECT_GT(run["score"].get<int>(), 0);
    EXPECT_GT(run["gameoverFrame"].get<int>(), 0);
    best = std::max(best, run["score"].get<int>());
  }
  EXPECT_EQ(j["bestScore"], best);
  auto again = LastJson(Sim("--frames 10 --json --settings " + f.path()).out);
  EXPECT_EQ(again["bestScore"], best);
}

TEST(SimProgram, WithNoInputTheRunEndsAtItsFirstCountedMiss) {
  hf::test::TempFolder f("hoopfall-simtest");
  std::string script = f.Write("idle.txt", "# nobody touches the screen\nstart\nwait 4000\n");
  Result r = Sim("--script " + script + " --trace --json --ads=never");
  ASSERT_EQ(r.code, 0) << r.out;
  // The trace ends its run with one miss, then the game over, and nothing scores after it.
  size_t miss = r.out.find(" miss ");
  size_t over = r.out.find(" gameover ");
  ASSERT_NE(miss, std::string::npos) << r.out;
  ASSERT_NE(over, std::string::npos) << r.out;
  EXPECT_LT(miss, over);
  EXPECT_EQ(r.out.find(" miss ", miss + 1), std::string::npos) << "only the first miss counts";
  auto j = LastJson(r.out);
  ASSERT_EQ(j["runs"].size(), 1u);
  EXPECT_EQ(j["state"]["screen"], "gameover");
}

TEST(SimProgram, ABadScriptLineStopsWithItsNumber) {
  hf::test::TempFolder f("hoopfall-simtest");
  std::string script = f.Write("bad.txt", "start\nwait 10\nfly away\n");
  Result r = Sim("--script " + script);
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.out.find("bad.txt:3:"), std::string::npos) << r.out;
}

TEST(SimProgram, AReplayReproducesTheSessionFrameForFrame) {
  hf::test::TempFolder f("hoopfall-simtest");
  std::string rec = f.path() + "/session.rec";
  Result first = Sim("--autoplay=0.6 --runs 2 --seed 11 --trace --json --record " + rec);
  ASSERT_EQ(first.code, 0) << first.out;
  Result again = Sim("--replay " + rec + " --trace --json");
  ASSERT_EQ(again.code, 0) << again.out;
  auto a = LastJson(first.out), b = LastJson(again.out);
  EXPECT_EQ(a["runs"], b["runs"]);
  // The traces, line for line (everything before the JSON report).
  auto trace = [](const std::string& out) { return out.substr(0, out.rfind("\n{")); };
  EXPECT_EQ(trace(first.out), trace(again.out));
}

// A challenge played the way a player reaches it, from its button in the dragged list: the
// report and the trace name it, and the next run starts from the challenge screen again.
TEST(SimProgram, AChallengeIsReachedThroughItsScreen) {
  hf::test::TempFolder f("hoopfall-simtest");
  Result r = Sim("--challenge 30 --autoplay=1 --runs 2 --trace --json --settings " + f.path());
  ASSERT_EQ(r.code, 0) << r.out;
  auto j = LastJson(r.out);
  ASSERT_EQ(j["runs"].size(), 2u) << r.out;
  for (auto& run : j["runs"]) {
    EXPECT_EQ(run["challenge"], 30);
    EXPECT_TRUE(run["completed"].is_boolean());
  }
  EXPECT_NE(r.out.find(" challenge-start 30\n"), std::string::npos);
  EXPECT_NE(
      r.out.find(j["runs"][0]["completed"] ? " challenge-complete 30\n" : " challenge-fail 30\n"),
      std::string::npos);
  EXPECT_EQ(j["state"]["gameMode"], "CHALLENGE");
  auto plain = LastJson(Sim("--autoplay --json --settings " + f.path()).out);
  EXPECT_EQ(plain["runs"][0]["challenge"], 0);
  EXPECT_TRUE(plain["runs"][0]["completed"].is_null());
  EXPECT_EQ(plain["state"]["challengesCompleted"], j["state"]["challengesCompleted"]);
  Result bad = Sim("--challenge 0");
  EXPECT_EQ(bad.code, 2);
  EXPECT_EQ(std::count(bad.out.begin(), bad.out.end(), '\n'), 1) << bad.out;
}

TEST(SimProgram, TheChallengeClockInTheTrace) {
  Result r = Sim("--challenge 11 --autoplay=1 --trace");
  ASSERT_EQ(r.code, 0) << r.out;
  size_t first = r.out.find(" clock ");
  ASSERT_NE(first, std::string::npos) << r.out;
  EXPECT_EQ(r.out.substr(first, 13), " clock 00:10\n");
}
