// The desktop game against the real hoopfall-server under Xvfb: a board row's watch button
// plays the row's run in the game's window to the row's score; the watched run is never
// submitted and the boards come back after it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>

#include "../server/server_process.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace hf::test {
namespace {

using nlohmann::json;

json Board(ServerProcess& server) {
  auto res = server.Client().Get("/api/leaderboard?period=all&limit=20");
  return res && res->status == 200 ? json::parse(res->body, nullptr, false) : json();
}

TEST(DesktopWatch, ABoardRowsRunPlaysToItsScoreAndIsNotSubmittedAgain) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
  TempFolder data("hoopfall-watch-data"), device("hoopfall-watch-device"),
      viewer("hoopfall-watch-viewer");
  ServerProcess server(data.path());
  ASSERT_TRUE(server.Start({"--data", data.path(), "--workers", "2"}));
  const std::string url = "http://127.0.0.1:" + std::to_string(server.port());
  // Someone else's run on the board, better than the viewer's own will be (a weak bot plays
  // that one: a run the bot plays goes on when another window takes the focus).
  ProgramResult sim = RunProgram(std::string(HF_SIM_PATH) + " --autoplay=0.6 --seed 5 --settings " +
                                 device.path() + " --server=" + url + " --submit-wait 60 --json");
  ASSERT_EQ(sim.code, 0) << sim.out;
  json before = Board(server);
  ASSERT_EQ(before.size(), 1u) << before;

  ProgramResult game =
      RunProgram(std::string(HF_GAME_PATH) + " --ads=never --autoplay=0.1 --watch-speed=4 --json" +
                 " --settings " + viewer.path() + " --server=" + url + " --script " +
                 HF_SOURCE_DIR + "/tests/app/scripts/boards_watch.txt");
  ASSERT_EQ(game.code, 0) << game.out;
  json watched, last;
  std::istringstream lines(game.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] != '{') continue;
    json j = json::parse(line, nullptr, false);
    if (!j.is_object()) continue;
    (j.value("screen", "") == "watch" ? watched : last) = j;
  }
  ASSERT_TRUE(watched.is_object()) << game.out;
  EXPECT_EQ(watched["lastRun"]["score"], before[0]["score"]);
  EXPECT_TRUE(watched["online"]["server"].is_null()) << watched["online"];
  ASSERT_TRUE(last.is_object()) << game.out;
  EXPECT_EQ(last["screen"], "boards");

  // The viewer's own run may have gone in; the watched one never did a second time.
  json after = Board(server);
  int rowsOfTheWatched = 0;
  for (const json& row : after) rowsOfTheWatched += row["run"] == before[0]["run"];
  EXPECT_EQ(rowsOfTheWatched, 1) << after;
  EXPECT_LE(after.size(), 2u) << after;
}

}  // namespace
}  // namespace hf::test
