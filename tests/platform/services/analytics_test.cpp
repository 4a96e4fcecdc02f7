/*
 * Checks the event recorders against real folders, a captured log and the process environment. The
 * file tests write through FileAnalytics, let it go out of scope, then read the result back from
 * disk as JSON lines, sizes or permission bits. Failures to write are judged by the number of log
 * lines that LogCapture holds, not by a return value. The memory tests query the recorded events
 * directly. Umask and environment variables belong to the whole process, so the tests that change
 * them put them back.
 */
#include "platform/services/analytics.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "log_capture.h"
#include "platform/core/engine.h"
#include "platform/services/haptics.h"
#include "platform/services/system.h"
#include "support/temp_folder.h"

namespace hf {
namespace {

TEST(AnalyticsTest, FileLinesAreJsonObjectsWithTheFields) {
  test::TempFolder dir;
  Engine engine;
  // Sixty frames bring the event clock to the 1.0 s expected below, so a frame counts as 1/60 s.
  // The engine is never handed to FileAnalytics; running it is enough to move the time stamped on
  // events.
  for (int i = 0; i < 60; ++i) engine.RunFrame();
  {
    FileAnalytics analytics(dir / "state/hoopfall/events.jsonl");  // folders created
    analytics.Design("Ads:Rewarded", 0);
    analytics.Design("app_resumed", 12);
    analytics.LevelStart("Level7");
    analytics.LevelComplete("Level7", 0);
    analytics.LevelFail("Level\"8\n", 3);  // quotes and breaks stay inside one line
  }
  std::ifstream in(dir / "state/hoopfall/events.jsonl");
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);)
    lines.push_back(nlohmann::json::parse(line));  // throws, failing the test, if not JSON
  // Must stop the test on a mismatch, since the checks below index up to lines[4].
  ASSERT_EQ(lines.size(), 5u);
  const char* kinds[] = {"design", "design", "level_start", "level_complete", "level_fail"};
  for (size_t i = 0; i < lines.size(); ++i) {
    // The four fields are kind, name, time and value; a level start has all four although its call
    // passes no value.
    EXPECT_EQ(lines[i].size(), 4u);
    EXPECT_EQ(lines[i]["kind"], kinds[i]);
    EXPECT_NEAR(lines[i]["time"].get<double>(), 1.0, 1e-9);
  }
  EXPECT_EQ(lines[1]["name"], "app_resumed");
  EXPECT_EQ(lines[1]["value"], 12.0);
  EXPECT_EQ(lines[4]["name"], "Level\"8\n");
  EXPECT_EQ(lines[4]["value"], 3.0);
}

TEST(AnalyticsTest, FileAppendsAcrossSessions) {
  test::TempFolder dir;
  // The temporary dies at the end of each pass, so the second one opens a log that already has a
  // line.
  for (int session = 0; session < 2; ++session) FileAnalytics(dir / "e.jsonl").Design("x", 1);
  std::ifstream in(dir / "e.jsonl");
  int n = 0;
  for (std::string line; std::getline(in, line);) ++n;
  EXPECT_EQ(n, 2);
}

TEST(AnalyticsTest, TheFileLogIsPrivateFollowsNoLinkAndKeepsOneOlderGeneration) {
  test::TempFolder dir;
  // With an empty umask no permission bits are masked off, so the modes checked below come from
  // the logger alone.
  const mode_t oldMask = ::umask(0);
  {
    // Each line takes over 50 bytes, so 20 events exceed 1000 bytes, more than two 200-byte files
    // can hold, and the oldest must be dropped.
    FileAnalytics analytics(dir / "state/events.jsonl", 200);
    for (int i = 0; i < 20; ++i) analytics.Design("Game:Throw", float(i));
    FileAnalytics(dir / "local/state/hoopfall/events.jsonl").Design("Game:Throw", 1);
  }
  ::umask(oldMask);
  EXPECT_EQ(test::Mode(dir / "state"), 0700u);
  for (const char* parent : {"local", "local/state", "local/state/hoopfall"})
    EXPECT_EQ(test::Mode(dir / parent), 0700u) << parent;  // not the umask's 0777
  EXPECT_EQ(test::Mode(dir / "state/events.jsonl"), 0600u);
  EXPECT_LE(std::filesystem::file_size(dir / "state/events.jsonl"), 200u);
  EXPECT_LE(std::filesystem::file_size(dir / "state/events.jsonl.1"), 200u);
  EXPECT_NE(test::ReadFile(dir / "state/events.jsonl").find("\"value\":19"), std::string::npos);

  // A link in the log's place is refused, and what it points at is left alone.
  const std::string target = dir.Write("precious", "keep");
  std::filesystem::create_symlink(target, dir / "linked.jsonl");
  LogCapture log;
  FileAnalytics(dir / "linked.jsonl").Design("x", 1);
  EXPECT_EQ(log.count(), 1u);
  EXPECT_EQ(test::ReadFile(target), "keep");
}

TEST(AnalyticsTest, UnwritableLogIsReportedOnceAndNeverCrashes) {
  LogCapture log;
  // /dev/null is not a directory, so no folder can be created beneath it, even by root.
  FileAnalytics analytics("/dev/null/hoopfall/events.jsonl");
  for (int i = 0; i < 3; ++i) analytics.Design("Game:Gameovers", float(i));
  EXPECT_EQ(log.count(), 1u);
}

TEST(AnalyticsTest, DefaultStateFolder) {
  // The flag tells an unset variable from an empty one, and the string is a copy because setenv
  // may invalidate getenv's pointer.
  auto save = [](const char* name) {
    const char* v = std::getenv(name);
    return std::make_pair(v != nullptr, std::string(v ? v : ""));
  };
  auto restore = [](const char* name, const std::pair<bool, std::string>& v) {
    if (v.first)
      setenv(name, v.second.c_str(), 1);
    else
      unsetenv(name);
  };
  auto state = save("XDG_STATE_HOME"), home = save("HOME");
  setenv("HOME", "/home/player", 1);
  setenv("XDG_STATE_HOME", "/var/state", 1);
  EXPECT_EQ(DefaultStateFolder(), "/var/state/hoopfall");
  EXPECT_EQ(FileAnalytics().path(), "/var/state/hoopfall/events.jsonl");
  setenv("XDG_STATE_HOME", "relative/state", 1);  // not absolute: ignored
  EXPECT_EQ(DefaultStateFolder(), "/home/player/.local/state/hoopfall");
  unsetenv("XDG_STATE_HOME");
  EXPECT_EQ(DefaultStateFolder(), "/home/player/.local/state/hoopfall");
  unsetenv("HOME");
  EXPECT_EQ(DefaultStateFolder(), "");
  restore("XDG_STATE_HOME", state);
  restore("HOME", home);
}

TEST(AnalyticsTest, MemoryCountsAndFindsTheLastByName) {
  MemoryAnalytics analytics;
  analytics.Design("Game:Gameovers", 1);
  analytics.LevelStart("Level12");
  analytics.Design("Game:Gameovers", 2);
  EXPECT_EQ(analytics.Count("Game:Gameovers"), 2);
  ASSERT_NE(analytics.Last("Game:Gameovers"), nullptr);
  EXPECT_EQ(analytics.Last("Game:Gameovers")->value, 2);
  EXPECT_EQ(analytics.Last("Level12")->kind, "level_start");
  EXPECT_EQ(analytics.Last("Level13"), nullptr);
}

// What a long headless session records in memory stays bounded (it grew by about 1.9 bytes a
// frame), keeping the latest: every game over's events and every hit's haptics.
TEST(AnalyticsTest, InMemoryRecordsKeepTheLatestAndStayBounded) {
  MemoryAnalytics analytics;
  RecordingHaptics haptics;
  for (int i = 0; i < 20000; ++i) {
    analytics.Design("Game:Gameovers", float(i));
    haptics.Play(i % 2 ? HapticKind::Error : HapticKind::LightImpact);
  }
  EXPECT_LE(analytics.events.size(), MemoryAnalytics::kKept);
  // The lower bound lets trimming drop up to half of the records at once, but not more.
  EXPECT_GE(analytics.events.size(), MemoryAnalytics::kKept / 2);
  EXPECT_EQ(analytics.Last("Game:Gameovers")->value, 19999);
  EXPECT_LE(haptics.played.size(), RecordingHaptics::kKept);
  // The last index, 19999, is odd, hence Error.
  EXPECT_EQ(haptics.played.back(), HapticKind::Error);
}

}  // namespace
}  // namespace hf
