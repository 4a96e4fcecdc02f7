// The headless game asking a real time server: the settings timeServer and timeServerCa, and
// the flags that override them for one launch, end to end through the game's own services.
#include "app/time_service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/game_app.h"
#include "persistence/http_date.h"
#include "persistence/server_time_source.h"
#include "persistence/timer_controller.h"
#include "platform/core/node.h"
#include "platform/services/http.h"
#include "platform/storage/file_settings_store.h"
#include "platform/storage/memory_settings_store.h"
#include "support/temp_folder.h"
#include "support/tls_test_server.h"

using namespace hf;
using namespace hf::app;

namespace {

const int64_t kDayAhead = VirtualDeviceClock::kDefaultStart + 86400ll * 1000000;

// Starts the game, adds a countdown and runs frames until it connects or `seconds` pass;
// then starts a 60 s countdown and returns the stored end (0: never connected).
int64_t StoredEndAfterConnecting(GameAppOptions o, double seconds) {
  GameApp app(std::move(o));
  std::string err;
  EXPECT_TRUE(app.Start(&err)) << err;
  auto* timer = &app.engine().scene.CreateNode("timer")->AddComponent<TimerController>();
  timer->id = "prizeMachineTimer";
  auto start = std::chrono::steady_clock::now();
  while (!timer->IsConnected() &&
         std::chrono::steady_clock::now() - start < std::chrono::duration<double>(seconds)) {
    app.RunFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (!timer->IsConnected()) return 0;
  timer->Reset(60);
  bool any = false;
  int64_t end = 0;
  std::string why;
  ReadStoredDateTime(
      FileSettingsStore(app.options().settingsDir).GetString("prizeMachineTimer", "0"), 0, &any,
      &end, &why);
  return end;
}

}  // namespace

TEST(TimeService, SettingsAndFlagsChooseTheServerAndItsTrust) {
  test::TempFolder dir("hoopfall-time-service");
  test::TestCertificates certs, other;
  std::string err;
  ASSERT_TRUE(test::TestCertificates::Make(dir.path(), "trusted", &certs, &err)) << err;
  ASSERT_TRUE(test::TestCertificates::Make(dir.path(), "other", &other, &err)) << err;
  test::TlsTestServer server(
      certs, test::TlsTestServer::Mode::Answer,
      "HTTP/1.1 200 OK\r\nDate: Sat, 02 Jan 2027 00:00:00 GMT\r\nContent-Length: 0\r\n"
      "Connection: close\r\n\r\n");
  ASSERT_TRUE(server.ok());

  struct Case {
    const char* name;
    const char* timeSetting;
    std::string serverSetting, caSetting;  // settings
    std::string timeFlag, serverFlag, caFlag;
    bool connects;
  } cases[] = {
      {"settings", "server", server.url(), certs.caPem, "", "", "", true},
      {"flags win", "offline", "https://127.0.0.1:1/", other.caPem, "server", server.url(),
       certs.caPem, true},
      {"the headless default answers with the device clock", nullptr, server.url(), certs.caPem, "",
       "", "", true},
      {"a CA the server's certificate is not from", "server", server.url(), other.caPem, "", "", "",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder settings("hoopfall-time-settings");
    {
      FileSettingsStore store(settings.path());
      if (c.timeSetting) store.SetString("time", c.timeSetting);
      store.SetString("timeServer", c.serverSetting);
      store.SetString("timeServerCa", c.caSetting);
    }
    GameAppOptions o;
    o.host = HostKind::Headless;
    o.settingsDir = settings.path();
    o.time = c.timeFlag;
    o.timeServer = c.serverFlag;
    o.timeCa = c.caFlag;
    // A refused certificate fails within milliseconds on the loopback.
    int64_t end = StoredEndAfterConnecting(o, c.connects ? 5.0 : 1.0);
    if (!c.connects) {
      EXPECT_EQ(end, 0);
      continue;
    }
    ASSERT_NE(end, 0);
    // Asked, the server is a day ahead; the device default agrees with the device clock.
    int64_t base = c.timeSetting ? kDayAhead : VirtualDeviceClock::kDefaultStart;
    EXPECT_NEAR(double(end - base) / 1e6, 60.0, 1.0);
  }
}

// The desktop asks the game's own server (the scene's link) when there is one; without any,
// it never asks a domain the game does not control: it takes the system clock, only while
// the system reports it synchronised.
TEST(TimeService, TheDesktopAsksTheGamesServerElseTheSynchronisedSystemClock) {
  MemorySettingsStore settings;
  TimeService none = MakeTimeService(HostKind::Desktop, "", "", "", "", settings);
  EXPECT_EQ(none.description, "the system clock while it is synchronised");
  EXPECT_EQ(none.http, nullptr);
  TimeService own =
      MakeTimeService(HostKind::Desktop, "", "", "", "https://hoopfall.test/", settings);
  EXPECT_EQ(own.description, "server https://hoopfall.test/");

  Engine engine;
  ClockTimeSource synced(ClockTimeSource::Mode::Synchronised);
  std::optional<int64_t> reading;
  ASSERT_TRUE(synced.Poll(synced.Request(), &reading));
  EXPECT_FALSE(reading) << "an unsynchronised clock is no answer";
  engine.virtualClock()->synchronised = true;
  ASSERT_TRUE(synced.Poll(synced.Request(), &reading));
  EXPECT_EQ(reading, engine.deviceClock().NowMicros());
}

// The headless program's virtual time waits for a reading in flight: a server that takes
// 0.8 s is connected within the first frames however fast they could run (they used to race
// it, so `until connected` depended on how busy the machine was).
TEST(TimeService, HeadlessFramesWaitForTheServersAnswer) {
  test::TempFolder dir("hoopfall-time-wait");
  test::TestCertificates certs;
  std::string err;
  ASSERT_TRUE(test::TestCertificates::Make(dir.path(), "trusted", &certs, &err)) << err;
  test::TlsTestServer slow(certs, test::TlsTestServer::Mode::Answer,
                           "HTTP/1.1 200 OK\r\nDate: Sat, 02 Jan 2027 00:00:00 GMT\r\n"
                           "Content-Length: 0\r\nConnection: close\r\n\r\n",
                           /*delayMs=*/800);
  ASSERT_TRUE(slow.ok());
  test::TempFolder settings("hoopfall-time-wait-settings");
  GameAppOptions o;
  o.host = HostKind::Headless;
  o.settingsDir = settings.path();
  o.time = "server";
  o.timeServer = slow.url();
  o.timeCa = certs.caPem;
  GameApp app(o);
  ASSERT_TRUE(app.Start(&err)) << err;
  auto* timer = &app.engine().scene.CreateNode("timer")->AddComponent<TimerController>();
  timer->id = "prizeMachineTimer";
  int frames = 0;
  while (!timer->IsConnected() && frames < 600) {
    app.RunFrame();
    ++frames;
  }
  EXPECT_LE(frames, 3);
}
