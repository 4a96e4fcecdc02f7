// hoopfall-sim as a player or a test would run it: exit codes, the JSON report, the best
// score across launches, scripts, and replays that reproduce a session frame for frame.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/run_program.h"
#include "support/temp_folder.h"

namespace {

using Result = hf::test::ProgramResult;

Result Sim(const std::string& args) { return hf::test::RunProgram(std::string(HF_SIM_PATH) + " " + args); }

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
  // The example script the README shows.
  Result r = Sim("--script " HF_SOURCE_DIR "/tests/app/scripts/miss.txt --trace --json --ads=never");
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

TEST(SimProgram, TheFirstAdBreakOfALaunchCountsFromStartUp) {
  hf::test::TempFolder f("hoopfall-simtest");
  // Half a minute in the menu, one run, then back to the menu: the ad break is due.
  std::string script =
      f.Write("late.txt", "wait 1900\nstart\nuntil gameover 5000\nrestart\nwait 5\n");
  Result r = Sim("--script " + script + " --json --ads=always");
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(LastJson(r.out)["state"]["overlay"], "interstitial") << r.out;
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
