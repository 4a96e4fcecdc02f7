/*
 * Checks how settings reach a RemoteConfig, from a file, an HTTP answer or a direct call, and when
 * its subscribers are told. Subscribers run from Update(), which a test calls itself or leaves to
 * the engine's frames after AddSystem(). File and fetch cases are tables whose rows give an input,
 * the values it should leave and whether it counts as an arrival. A LogCapture counts the
 * complaints: a rejected input costs one line.
 */
#include "platform/services/remote_config.h"

#include <gtest/gtest.h>

#include <fstream>

#include "log_capture.h"
#include "support/temp_folder.h"

namespace hf {
namespace {

using Values = std::map<std::string, std::string>;

struct FileCase {
  const char* name;
  const char* content;  // null: no file at all
  bool loads;
  Values values;
  size_t logLines;
};

// gtest finds this through the argument's namespace, so it must stay beside FileCase; otherwise a
// failing row is printed as raw bytes.
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class RemoteConfigFileTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(RemoteConfigFileTest, Loads) {
  const FileCase& c = GetParam();
  test::TempFolder dir;
  std::string path = dir / "config.json";
  // The temporary stream closes at the end of the statement, so the file is complete before
  // LoadFile() opens it.
  if (c.content) std::ofstream(path) << c.content;
  LogCapture log;
  RemoteConfig config;
  int updates = 0;
  config.Subscribe([&] { ++updates; });
  EXPECT_EQ(config.LoadFile(path), c.loads);
  EXPECT_EQ(updates, 0);  // never from inside the load
  config.Update();
  EXPECT_EQ(updates, c.loads ? 1 : 0);
  EXPECT_EQ(config.values(), c.values);
  EXPECT_EQ(log.count(), c.logLines);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RemoteConfigFileTest,
    ::testing::Values(
        FileCase{"Good",
                 R"({"inter_timer": "45", "game_options": "abc"})",
                 true,
                 {{"inter_timer", "45"}, {"game_options", "abc"}},
                 0},
        FileCase{"Numbers",
                 R"({"inter_timer": 30, "neg": -2, "half": 2.5, "whole": 60.0})",
                 true,
                 {{"inter_timer", "30"}, {"neg", "-2"}, {"half", "2.5"}, {"whole", "60"}},
                 0},
        FileCase{"WrongTypes",
                 R"({"a": true, "b": null, "c": [1], "d": {"x": 1}, "k": "v"})",
                 true,
                 {{"k", "v"}},
                 1},
        FileCase{"EmptyObject", "{}", true, {}, 0}, FileCase{"Missing", nullptr, false, {}, 1},
        FileCase{"Garbage", "{\"inter_timer\": 3", false, {}, 1},
        FileCase{"NotAnObject", "[1, 2]", false, {}, 1}, FileCase{"EmptyFile", "", false, {}, 1},
        FileCase{"Binary", "\x01\xff\xfe", false, {}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RemoteConfigTest, AbsentKeyGivesNone) {
  RemoteConfig config;
  config.SetValues({{"inter_timer", "45"}});
  // Preset to show that a failed lookup leaves the caller's default alone.
  std::string out = "unchanged";
  EXPECT_FALSE(config.GetString("game_options", &out));
  EXPECT_EQ(out, "unchanged");
  EXPECT_TRUE(config.GetString("inter_timer", &out));
  EXPECT_EQ(out, "45");
}

// The start-up wait unsubscribes itself from inside the event; it must run once only.
TEST(RemoteConfigTest, UnsubscribingInsideTheEventRunsItOnce) {
  Engine engine;
  RemoteConfig config;
  engine.AddSystem(&config);
  int first = 0, second = 0;
  // Captured by reference and filled in only when Subscribe() returns. That is early enough, since
  // the callback first runs in a later frame.
  RemoteConfig::SubscriptionId id = 0;
  id = config.Subscribe([&] {
    ++first;
    config.Unsubscribe(id);
  });
  config.Subscribe([&] { ++second; });
  config.SetValues({{"k", "1"}});
  engine.RunFrame();
  engine.RunFrame();  // one arrival, one event
  config.SetValues({{"k", "2"}});
  engine.RunFrame();
  EXPECT_EQ(first, 1);
  // Two arrivals, so two calls. The first subscriber removing itself during the event must not
  // cause this one to be skipped.
  EXPECT_EQ(second, 2);
}

struct FetchCase {
  const char* name;
  HttpResponse answer;
  bool arrives;
  Values values;
};

void PrintTo(const FetchCase& c, std::ostream* os) { *os << c.name; }

class RemoteConfigFetchTest : public ::testing::TestWithParam<FetchCase> {};

TEST_P(RemoteConfigFetchTest, TakesTheAnswerInUpdate) {
  const FetchCase& c = GetParam();
  const std::string url = "https://config.example/hoopfall.json";
  FakeHttp http;
  // The fake says "not yet" twice and each Update() polls once, so the third Update() takes the
  // answer.
  http.Script(url, c.answer, 2);
  LogCapture log;
  RemoteConfig config;
  int updates = 0;
  config.Subscribe([&] { ++updates; });
  config.Fetch(http, url);
  config.Update();
  config.Update();
  EXPECT_EQ(updates, 0);  // still on its way
  config.Update();
  EXPECT_EQ(updates, c.arrives ? 1 : 0);
  EXPECT_EQ(config.values(), c.values);
  EXPECT_EQ(log.count(), c.arrives ? 0u : 1u);
  // The request is released whether its answer was used or rejected.
  EXPECT_EQ(http.pending(), 0u);
}

// NotFound carries a usable body to show that the status alone rejects it, and NotJson shows that
// a 200 alone is not enough.
INSTANTIATE_TEST_SUITE_P(
    Answers, RemoteConfigFetchTest,
    ::testing::Values(
        FetchCase{"Ok",
                  FakeHttp::Answer(200, {}, R"({"inter_timer": 20})"),
                  true,
                  {{"inter_timer", "20"}}},
        FetchCase{"NotFound", FakeHttp::Answer(404, {}, R"({"inter_timer": 20})"), false, {}},
        FetchCase{"NotJson", FakeHttp::Answer(200, {}, "<html>"), false, {}},
        FetchCase{"NoAnswer", HttpNoAnswer("timed out"), false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RemoteConfigTest, SourceFromTheSettings) {
  test::TempFolder dir;
  std::ofstream(dir / "c.json") << R"({"inter_timer": 10})";
  FakeHttp http;
  // Same file name as on disk but 20 instead of 10, so the value tells which source was read. No
  // delay is scripted, which lets a single Update() suffice for every row below.
  http.Script("https://config.example/c.json", FakeHttp::Answer(200, {}, R"({"inter_timer": 20})"));
  struct Case {
    std::string source;
    Values values;
  } cases[] = {{dir / "c.json", {{"inter_timer", "10"}}},
               {"https://config.example/c.json", {{"inter_timer", "20"}}},
               {"", {}}};  // nothing configured: announced at once, nothing to wait for
  for (const auto& c : cases) {
    RemoteConfig config;
    int updates = 0;
    config.Subscribe([&] { ++updates; });
    config.LoadFrom(c.source, http);
    config.Update();
    EXPECT_EQ(updates, 1) << c.source;
    EXPECT_EQ(config.values(), c.values) << c.source;
  }
  // Only the https row may make a request; the path and the empty source must not.
  EXPECT_EQ(http.requested.size(), 1u);
}

}  // namespace
}  // namespace hf
