// The countdown on virtual clocks: a server whose clock the player cannot touch, a device
// clock the player moves, and frames that drive the engine's real-time clock.
#include "persistence/timer_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "persistence/http_date.h"
#include "persistence/server_time_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/node.h"
#include "platform/services/http.h"
#include "platform/storage/memory_settings_store.h"
#include "platform/ui/widgets.h"

namespace hf {
namespace {

constexpr int64_t kSecond = 1000000;

// The server's clock: true time, which the frames measure, plus a fixed lead. The player
// cannot move it.
class ServerClock : public DeviceClock {
 public:
  explicit ServerClock(Engine& e) : engine_(e) {}
  int64_t NowMicros() const override {
    return VirtualDeviceClock::kDefaultStart + std::llround(engine_.time.unscaledTime * 1e6) + lead;
  }
  int64_t lead = 0;

 private:
  Engine& engine_;
};

// One game with a timer whose displays are an H_MM_SS and an MM_SS text.
struct Rig {
  Rig() {
    engine.SetService<SettingsStore>(&store);
    log::SetSink(&logLines);
  }
  ~Rig() {
    engine.scene.Clear();
    log::SetSink(nullptr);
  }
  void Start(ServerTimeSource* source) {
    Node* n = engine.scene.CreateNode("timer");
    timer = &n->AddComponent<TimerController>();
    timer->id = "prizeMachineTimer";
    timer->SetTimeSource(source);
    hms = &engine.scene.CreateNode("long", n)->AddComponent<Text>();
    ms = &engine.scene.CreateNode("short", n)->AddComponent<Text>();
    timer->observers = {{TimerFormat::H_MM_SS, hms}, {TimerFormat::MM_SS, ms}};
    timer->onReady.AddListener([this] { ++readyCount; });
    timer->onConnected.AddListener([this] { ++connectedCount; });
    engine.scene.Load();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame();
  }
  // The player sets the phone's clock.
  void MoveClock(int64_t seconds) { engine.virtualClock()->Advance(seconds * kSecond); }
  void StoreEndIn(int64_t seconds) {
    store.SetString("prizeMachineTimer",
                    WriteStoredDateTime(server.NowMicros() + seconds * kSecond));
  }
  int64_t StoredEnd() {
    bool any = false;
    int64_t end = 0;
    std::string why;
    EXPECT_TRUE(ReadStoredDateTime(store.GetString("prizeMachineTimer", "0"), 0, &any, &end, &why));
    EXPECT_TRUE(any);
    return end;
  }

  Engine engine;
  MemorySettingsStore store;
  MemoryLogSink logLines;
  ServerClock server{engine};
  ClockTimeSource serverSource{ClockTimeSource::Mode::Ahead, 0, &server};
  TimerController* timer = nullptr;
  Text* hms = nullptr;
  Text* ms = nullptr;
  int readyCount = 0;
  int connectedCount = 0;
};

TEST(TimerTest, FirstStartIsReadyOnceTheClockPassesTheAnswer) {
  Rig r;
  r.Start(&r.serverSource);
  r.Frames(1);
  EXPECT_TRUE(r.timer->IsConnected());
  EXPECT_EQ(r.connectedCount, 1);
  EXPECT_FALSE(r.timer->IsReady());  // the end is the moment of the answer itself
  EXPECT_EQ(r.hms->text, "0:00:00");
  r.Frames(1);
  EXPECT_TRUE(r.timer->IsReady());
  EXPECT_EQ(r.readyCount, 0);  // raised at the next refresh, not before
  r.Frames(59);
  EXPECT_EQ(r.readyCount, 1);
  r.Frames(600);
  EXPECT_EQ(r.readyCount, 1);
}

TEST(TimerTest, ResetWithTheDeviceAheadStoresServerTime) {
  Rig r;
  r.server.lead = -120 * kSecond;  // the device runs 120 s ahead of the server
  r.Start(&r.serverSource);
  r.Frames(1);
  r.timer->Reset(3600);
  EXPECT_EQ(r.StoredEnd(), r.server.NowMicros() + 3600 * kSecond);
  EXPECT_EQ(r.timer->RemainingMicros(), 3600 * kSecond);
  EXPECT_EQ(r.hms->text, "1:00:00");  // refreshed at once
  EXPECT_EQ(r.ms->text, "00:00");
  r.Frames(120);  // refreshed every 60 frames
  EXPECT_EQ(r.hms->text, "0:59:58");
  EXPECT_EQ(r.ms->text, "59:58");
  EXPECT_FALSE(r.timer->IsReady());
}

TEST(TimerTest, ClockMovesChangeNothing) {
  struct Case {
    const char* name;
    int64_t moveSeconds;
    bool inBackground;
  } cases[] = {
      {"a day forward in the background", 86400, true},
      {"a day back in the background", -86400, true},
      {"a day forward in the foreground", 86400, false},
      {"an hour back in the foreground", -3600, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r;
    r.Start(&r.serverSource);
    r.Frames(1);
    r.timer->Reset(3600);
    r.Frames(60);
    if (c.inBackground) {
      r.engine.SetPaused(true);
      EXPECT_FALSE(r.timer->IsConnected());
      r.timer->Reset(10);  // dropped while not connected
    }
    r.MoveClock(c.moveSeconds);
    if (c.inBackground) r.engine.SetPaused(false);
    r.Frames(60);
    EXPECT_TRUE(r.timer->IsConnected());
    EXPECT_FALSE(r.timer->IsReady());
    EXPECT_EQ(r.hms->text, "0:59:58");
    EXPECT_NEAR(double(r.timer->RemainingMicros()), 3598.0 * kSecond, 0.1 * kSecond);
    EXPECT_EQ(r.connectedCount, c.inBackground ? 2 : 1);
    EXPECT_EQ(r.readyCount, 0);
  }
}

// A frame loop stopped for 20 s (a suspended laptop, a debugger) runs at most a few frames on
// waking; the countdown still loses the whole 20 s, counted on the monotonic clock.
TEST(TimerTest, AStallOfTheFrameLoopCountsInFull) {
  Rig r;
  auto clock = std::make_unique<VirtualMonotonicClock>();
  VirtualMonotonicClock* monotonic = clock.get();
  r.engine.SetMonotonicClock(std::move(clock));
  r.Start(&r.serverSource);
  r.Frames(1);
  r.timer->Reset(25);
  monotonic->Advance(20 * kSecond);
  r.engine.Advance(20.0);  // the catch-up cap runs a handful of frames of it
  EXPECT_NEAR(double(r.timer->RemainingMicros()), 5.0 * kSecond, 0.01 * kSecond);
  r.MoveClock(-3600);  // the wall clock moves nothing
  EXPECT_NEAR(double(r.timer->RemainingMicros()), 5.0 * kSecond, 0.01 * kSecond);
}

TEST(TimerTest, OfflineShowsConnectingAndIgnoresReset) {
  ClockTimeSource offline(ClockTimeSource::Mode::Offline);  // outlives the timer
  Rig r;
  r.StoreEndIn(-5);  // ran out while away: reported only once a server answers
  std::string before = r.store.GetString("prizeMachineTimer", "");
  r.Start(&offline);
  r.Frames(300);
  r.timer->Reset(60);
  r.Frames(1);
  EXPECT_FALSE(r.timer->IsConnected());
  EXPECT_FALSE(r.timer->IsReady());
  EXPECT_EQ(r.hms->text, "connecting");
  EXPECT_EQ(r.ms->text, "connecting");
  EXPECT_EQ(r.store.GetString("prizeMachineTimer", ""), before);
  EXPECT_EQ(r.readyCount + r.connectedCount, 0);
}

TEST(TimerTest, DisplaysOfLongAndPassedCountdowns) {
  struct Case {
    int64_t endInSeconds;
    const char* hms;
    const char* ms;
    bool ready;
  } cases[] = {
      {26 * 3600 + 62 + 2, "26:01:02", "01:02", false},  // past a day the hours go on
      {50 * 3600 + 2, "50:00:00", "00:00", false},
      {3723 + 2, "1:02:03", "02:03", false},
      {9 + 2, "0:00:09", "00:09", false},
      {-30, "0:00:00", "00:00", true},  // a passed countdown never shows negative parts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hms);
    Rig r;
    r.StoreEndIn(c.endInSeconds);
    r.Start(&r.serverSource);
    r.Frames(61);  // connected on the first frame, refreshed again on the 61st
    EXPECT_EQ(r.hms->text, c.hms);
    EXPECT_EQ(r.ms->text, c.ms);
    EXPECT_EQ(r.timer->IsReady(), c.ready);
    EXPECT_EQ(r.readyCount, c.ready ? 1 : 0);
  }
}

TEST(TimerTest, UnreadableStoredEndCountsAsNoneWithOneLine) {
  for (const char* stored : {"abc", "99999999999999999999", "-1", "12x", "7"}) {
    SCOPED_TRACE(stored);
    Rig r;
    r.store.SetString("prizeMachineTimer", stored);
    if (stored == std::string("7")) r.store.SetInt("prizeMachineTimer", 7);  // a number, not text
    r.Start(&r.serverSource);
    r.Frames(2);
    EXPECT_TRUE(r.timer->IsConnected());
    EXPECT_TRUE(r.timer->IsReady());
    EXPECT_EQ(r.logLines.lines.size(), 1u);
    EXPECT_TRUE(r.logLines.Contains("unreadable"));
    r.timer->Reset(60);  // the next countdown overwrites it
    EXPECT_EQ(r.StoredEnd(), r.server.NowMicros() + 60 * kSecond);
  }
}

TEST(TimerTest, ReadyOncePerCountdownAcrossReconnections) {
  Rig r;
  r.Start(&r.serverSource);
  r.Frames(1);
  r.timer->Reset(2);
  r.Frames(180);
  EXPECT_EQ(r.readyCount, 1);
  r.engine.SetPaused(true);
  r.engine.SetPaused(false);
  r.Frames(120);
  EXPECT_EQ(r.connectedCount, 2);
  EXPECT_EQ(r.readyCount, 1);  // a reconnection does not raise it again
  r.timer->Reset(1);
  EXPECT_FALSE(r.timer->IsReady());
  r.Frames(120);
  EXPECT_EQ(r.readyCount, 2);
}

TEST(TimerTest, HiddenDisplaysAreLeftAlone) {
  ClockTimeSource offline(ClockTimeSource::Mode::Offline);  // outlives the timer
  Rig r;
  r.Start(&offline);
  r.ms->node()->SetActive(false);
  r.Frames(61);
  EXPECT_EQ(r.hms->text, "connecting");
  EXPECT_EQ(r.ms->text, "");
}

// The server's Date through the HTTP backend: a usable one is the reading; an answer the game
// cannot read or believe counts as no answer (said once, asked again later), and only a clock
// the system reports synchronised stands in for the server.
TEST(TimerTest, ReadingsFromAnHttpAnswer) {
  const int64_t device = VirtualDeviceClock::kDefaultStart;
  struct Case {
    const char* name;
    bool answered;
    const char* date;  // null: no Date header
    bool synchronised;
    bool connected;
    int64_t difference;
    const char* line;
  } cases[] = {
      {"a day ahead", true, "Sat, 02 Jan 2027 00:00:00 GMT", false, true, -86400 * kSecond,
       nullptr},
      {"asctime", true, "Sat Jan  2 00:00:00 2027", false, true, -86400 * kSecond, nullptr},
      {"rfc 850", true, "Saturday, 02-Jan-27 00:00:00 GMT", false, true, -86400 * kSecond, nullptr},
      {"no date", true, nullptr, false, false, 0, "no Date header"},
      {"garbage", true, "soon", false, false, 0, "asking again later"},
      {"a zone alone", true, "UTC", false, false, 0, "asking again later"},
      {"Feb 29 2027", true, "Mon, 29 Feb 2027 00:00:00 GMT", false, false, 0, "day out of range"},
      {"hour 24", true, "Fri, 01 Jan 2027 24:00:00 GMT", false, false, 0, "hour out of range"},
      {"raw bytes", true, "\x1b[31m\n", false, false, 0, "\\x1b[31m\\x0a"},
      {"dated 1969", true, "Wed, 31 Dec 1969 23:59:59 GMT", false, false, 0, "before the game"},
      {"dated 9999", true, "Fri, 31 Dec 9999 23:59:59 GMT", false, false, 0, "decades ahead"},
      {"no answer", false, nullptr, false, false, 0, "no answer"},
      {"no answer, clock synchronised", false, nullptr, true, true, 0, "synchronised"},
      {"garbage, clock synchronised", true, "soon", true, true, 0, "synchronised"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeHttp http;
    if (c.answered) {
      std::map<std::string, std::string> headers;
      if (c.date) headers["Date"] = c.date;
      http.Script("https://time.test/", FakeHttp::Answer(200, headers));
    }
    HttpTimeSource source(http, "https://time.test/", nullptr);
    source.TrustSynchronisedClock(true);
    Rig r;
    r.engine.virtualClock()->synchronised = c.synchronised;
    r.Start(&source);
    r.Frames(1);
    ASSERT_EQ(r.timer->IsConnected(), c.connected);
    if (c.line) {
      EXPECT_EQ(r.logLines.lines.size(), c.synchronised ? 2u : 1u);
      EXPECT_TRUE(r.logLines.Contains(c.line))
          << (r.logLines.lines.empty() ? "" : r.logLines.lines[0]);
    } else {
      EXPECT_TRUE(r.logLines.lines.empty());
    }
    if (!c.connected) continue;
    r.timer->Reset(60);
    // The end is stored in the server's time: its reading plus the countdown.
    EXPECT_NEAR(double(r.StoredEnd()), double(device - c.difference + 60 * kSecond),
                0.05 * kSecond);
  }
}

// After a failed reading the timer asks again by itself, later and later, without waiting
// for the next return to the foreground; the failure is said once.
TEST(TimerTest, AFailedReadingIsRetriedWithBackOff) {
  FakeHttp http;
  HttpTimeSource source(http, "https://time.test/", nullptr);
  Rig r;
  r.Start(&source);
  r.Frames(1);
  EXPECT_EQ(http.requested.size(), 1u);
  r.Frames(60 * 60);  // a minute
  const size_t inAMinute = http.requested.size();
  EXPECT_GE(inAMinute, 3u);
  r.Frames(60 * 600);  // ten more: the waits grow
  EXPECT_LT(http.requested.size() - inAMinute, 10 * (inAMinute - 1));
  EXPECT_EQ(r.logLines.lines.size(), 1u);
  http.Script("https://time.test/",
              FakeHttp::Answer(200, {{"Date", "Fri, 01 Jan 2027 00:12:00 GMT"}}));
  r.Frames(60 * 600);
  EXPECT_TRUE(r.timer->IsConnected());
}

// A stored end far ahead (a server that once said 9999, an edited file) waits no longer than
// the longest countdown the timer may start.
TEST(TimerTest, AStoredEndIsNeverFurtherAheadThanTheLongestCountdown) {
  Rig r;
  r.StoreEndIn(int64_t(7973) * 366 * 86400);
  r.Start(&r.serverSource);
  r.timer->longestSeconds = 3600;
  r.Frames(1);
  EXPECT_NEAR(double(r.timer->RemainingMicros()), 3600.0 * kSecond, 0.05 * kSecond);
}

TEST(TimeKnobTest, FlagThenSettingThenHostDefault) {
  MemorySettingsStore settings;
  MemoryLogSink lines;
  log::SetSink(&lines);
  struct Case {
    const char* flag;
    const char* setting;  // null: none
    const char* mode;
    double ahead;
    bool errorLine;
  } cases[] = {
      {"", nullptr, "device", 0, false},      {"offline", "server", "offline", 0, false},
      {"", "ahead:-30", "ahead", -30, false}, {"", "ahead:1e99", "device", 0, true},
      {"", "soon", "device", 0, true},        {"ahead:12.5", nullptr, "ahead", 12.5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag + std::string("/") + (c.setting ? c.setting : "-"));
    settings.Clear();
    lines.lines.clear();
    if (c.setting) settings.SetString("time", c.setting);
    TimeKnob k = TimeKnob::Resolve(c.flag, settings, "device");
    EXPECT_EQ(k.mode, c.mode);
    EXPECT_EQ(k.aheadSeconds, c.ahead);
    EXPECT_EQ(lines.lines.size(), c.errorLine ? 1u : 0u);
  }
  log::SetSink(nullptr);
}

}  // namespace
}  // namespace hf
