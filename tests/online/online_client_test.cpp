// The client against a real HTTP server on 127.0.0.1 (tests' own, on cpp-httplib) through the
// real libcurl facility: runs submitted and verified, a server that is down or busy, a client
// killed between the queue and the answer, refusals with their reasons.
#include "online/online_client.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <functional>
#include <thread>

#include "loopback_game_server.h"
#include "online/leaderboards.h"
#include "persistence/settings_keys.h"
#include "platform/services/http.h"
#include "platform/storage/memory_settings_store.h"

namespace hf::online {
namespace {

using test::LoopbackGameServer;

// The client's steps, as frames would run them, until `done` or 20 s.
bool Pump(OnlineClient& client, const std::function<bool()>& done) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < end) {
    client.Update();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

// A clock the test moves, so back-off waits take no real time.
struct TestClock {
  double now = 1000;
  std::function<double()> fn() {
    return [this] { return now; };
  }
};

TEST(OnlineClientTest, RunsAreVerifiedAndLeaveTheQueue) {
  LoopbackGameServer server;
  MemorySettingsStore store;
  CurlHttp http;
  TestClock clock;
  OnlineClient client(http, store, server.url(), clock.fn());
  EXPECT_FALSE(client.playerName());
  ASSERT_TRUE(client.SubmitRun("run one", 40));
  ASSERT_TRUE(client.SubmitRun("run two", 25));
  client.AddEvent("{\"name\":\"start\"}");
  // Each accepted run is asked about again after a second: the test's clock gives them.
  ASSERT_TRUE(Pump(client, [&] {
    clock.now += 0.5;
    return client.idle();
  }));
  auto board = server.Board();
  ASSERT_EQ(board.size(), 2u);
  EXPECT_EQ(board[0].score, 40);
  EXPECT_EQ(board[1].score, 25);
  EXPECT_EQ(server.players(), 1);
  EXPECT_EQ(server.events(), 1);
  EXPECT_EQ(client.playerName().value_or(""), "Player 1");
  EXPECT_TRUE(client.namePageDue());  // once, after the first verified run
  client.MarkNamePageShown();
  EXPECT_FALSE(client.namePageDue());
  // The token is kept for the next launch, and never in the clear anywhere but the store.
  EXPECT_NE(store.GetString(keys::kOnlinePlayer, "").find("token-1"), std::string::npos);
}

TEST(OnlineClientTest, ARunPlayedOfflineIsSentWhenTheServerComesBack) {
  int port;
  { port = LoopbackGameServer().port(); }  // a port that was free, now closed
  MemorySettingsStore store;
  CurlHttp http;
  TestClock clock;
  {
    OnlineClient offline(http, store, "http://127.0.0.1:" + std::to_string(port), clock.fn());
    offline.SubmitRun("played offline", 17);
    ASSERT_TRUE(Pump(offline, [&] { return !offline.lastError().empty(); }));
    EXPECT_EQ(offline.lastError(), "the server did not answer");
    EXPECT_EQ(offline.queued(), 1u);
  }
  // Relaunched later, with the server up on the same address.
  LoopbackGameServer server(port);
  OnlineClient client(http, store, server.url(), clock.fn());
  EXPECT_EQ(client.queued(), 1u);
  ASSERT_TRUE(Pump(client, [&] {
    clock.now += 0.5;
    return client.idle();
  }));
  ASSERT_EQ(server.Board().size(), 1u);
  EXPECT_EQ(server.Board()[0].score, 17);
}

TEST(OnlineClientTest, ABusyServerIsAskedAgainOnlyAfterItsRetryAfter) {
  LoopbackGameServer server;
  server.busySeconds = 120;
  MemorySettingsStore store;
  CurlHttp http;
  TestClock clock;
  OnlineClient client(http, store, server.url(), clock.fn());
  client.SubmitRun("busy", 5);
  ASSERT_TRUE(Pump(client, [&] { return client.lastError() == "the server is busy"; }));
  server.busySeconds = 0;
  clock.now += 119;
  for (int i = 0; i < 50; ++i) client.Update();  // still waiting: nothing sent
  EXPECT_EQ(server.players(), 0);
  clock.now += 2;
  ASSERT_TRUE(Pump(client, [&] {
    clock.now += 0.5;
    return client.idle();
  }));
  EXPECT_EQ(server.Board().size(), 1u);
}

TEST(OnlineClientTest, AKillBetweenTheQueueAndTheAnswerLosesNothingAndRanksOnce) {
  LoopbackGameServer server;
  MemorySettingsStore store;  // what the device keeps across the kill
  CurlHttp http;
  TestClock clock;
  server.HoldSubmissions();
  {
    OnlineClient killed(http, store, server.url(), clock.fn());
    killed.SubmitRun("the record", 88);
    ASSERT_TRUE(Pump(killed, [&] { return server.SubmissionWaiting(); }));
  }  // gone while the server holds the answer
  server.Release();
  OnlineClient client(http, store, server.url(), clock.fn());
  EXPECT_EQ(client.queued(), 1u);
  ASSERT_TRUE(Pump(client, [&] {
    clock.now += 0.5;
    return client.idle();
  }));
  EXPECT_EQ(server.submissions(), 2);    // sent again ...
  ASSERT_EQ(server.Board().size(), 1u);  // ... ranked once
  EXPECT_EQ(server.Board()[0].score, 88);
}

TEST(OnlineClientTest, ARejectedRunKeepsItsReasonForTheBoardsPage) {
  LoopbackGameServer server;
  MemorySettingsStore store;
  CurlHttp http;
  TestClock clock;
  OnlineClient client(http, store, server.url(), clock.fn());
  client.SubmitRun("bad replay", 999);
  ASSERT_TRUE(Pump(client, [&] {
    clock.now += 0.5;
    return client.idle();
  }));
  EXPECT_TRUE(server.Board().empty());
  ASSERT_EQ(client.runs().rejected().size(), 1u);
  EXPECT_EQ(client.runs().rejected()[0].score, 999);
  EXPECT_EQ(client.runs().rejected()[0].reason, "the replay does not reach the claimed score");
  EXPECT_FALSE(client.namePageDue());
}

TEST(OnlineClientTest, ANameIsRefusedWithTheServersReasonThenAccepted) {
  LoopbackGameServer server;
  MemorySettingsStore store;
  CurlHttp http;
  OnlineClient client(http, store, server.url());
  client.SetName("ab");  // no player yet: one is made first
  ASSERT_TRUE(Pump(client, [&] { return client.nameState() != OnlineClient::NameState::Sending; }));
  EXPECT_EQ(client.nameState(), OnlineClient::NameState::Refused);
  EXPECT_EQ(client.nameMessage(), "a name has 3 to 16 characters");
  EXPECT_EQ(client.playerName().value_or(""), "Player 1");
  client.SetName("Hoop Star");
  ASSERT_TRUE(Pump(client, [&] { return client.nameState() != OnlineClient::NameState::Sending; }));
  EXPECT_EQ(client.nameState(), OnlineClient::NameState::Accepted);
  EXPECT_EQ(server.NameOf("1"), "Hoop Star");
  EXPECT_EQ(OnlineClient(http, store, server.url()).playerName().value_or(""), "Hoop Star");
}

TEST(OnlineClientTest, AnotherServerNeverSeesThePlayersToken) {
  LoopbackGameServer first, second;
  MemorySettingsStore store;
  CurlHttp http;
  TestClock clock;
  {
    OnlineClient a(http, store, first.url(), clock.fn());
    a.SetName("First");
    ASSERT_TRUE(Pump(a, [&] { return a.nameState() == OnlineClient::NameState::Accepted; }));
  }
  OnlineClient b(http, store, second.url(), clock.fn());
  EXPECT_FALSE(b.playerName());  // a new player there, made at its first submission
  b.SubmitRun("elsewhere", 3);
  ASSERT_TRUE(Pump(b, [&] {
    clock.now += 0.5;
    return b.idle();
  }));
  EXPECT_EQ(second.players(), 1);
  EXPECT_EQ(second.Board().size(), 1u);
}

// The web page's own origin is asked first: a plain web server there turns the client off for
// the session, with nothing stored; the game server there is used.
TEST(OnlineClientTest, AProbeOfThePagesOriginTellsAPlainWebServerFromTheGameServer) {
  httplib::Server plain;  // a site without the game's API
  plain.set_keep_alive_max_count(1);
  int port = plain.bind_to_any_port("127.0.0.1");
  std::thread loop([&] { plain.listen_after_bind(); });
  while (!plain.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  MemorySettingsStore store;
  CurlHttp http;
  {
    OnlineClient client(http, store, "http://127.0.0.1:" + std::to_string(port), SteadySeconds,
                        /*probe=*/true);
    ASSERT_TRUE(Pump(client, [&] { return !client.enabled(); }));
    EXPECT_FALSE(client.SubmitRun("run", 5));
    client.AddEvent("{}");
    EXPECT_TRUE(client.idle());
    EXPECT_FALSE(store.HasKey(keys::kOnlineRuns));
    EXPECT_FALSE(store.HasKey(keys::kOnlineEvents));
  }
  plain.stop();
  loop.join();

  LoopbackGameServer server;
  TestClock clock;
  OnlineClient client(http, store, server.url(), clock.fn(), /*probe=*/true);
  client.SubmitRun("run", 5);
  ASSERT_TRUE(Pump(client, [&] {
    clock.now += 0.5;
    return client.idle();
  }));
  EXPECT_TRUE(client.enabled());
  EXPECT_EQ(server.Board().size(), 1u);
}

// Three players' runs, seen from the second player's boards page.
TEST(LeaderboardsTest, TopRowsTheOwnPlaceAndAWatchableReplay) {
  LoopbackGameServer server;
  CurlHttp http;
  TestClock clock;
  MemorySettingsStore stores[3];
  std::string ownRun;
  for (int i = 0; i < 3; ++i) {
    OnlineClient c(http, stores[i], server.url(), clock.fn());
    c.SubmitRun("replay of player " + std::to_string(i), 10 * (i + 1));
    ASSERT_TRUE(Pump(c, [&] {
      clock.now += 0.5;
      return c.idle();
    }));
    if (i == 1) ownRun = c.player().run;
  }
  ASSERT_FALSE(ownRun.empty());
  Leaderboards boards(http, server.url());
  boards.Load(ownRun);
  EXPECT_EQ(boards.state(), Leaderboards::State::Loading);
  EXPECT_EQ(boards.asked(), 6);  // three periods, top and around
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (boards.state() == Leaderboards::State::Loading && std::chrono::steady_clock::now() < end)
    boards.Update();
  ASSERT_EQ(boards.state(), Leaderboards::State::Ready) << boards.error();
  for (const Board& b : boards.boards()) {
    ASSERT_EQ(b.top.size(), 3u) << b.period;
    EXPECT_EQ(b.top[0].score, 30);
    EXPECT_EQ(b.top[2].score, 10);
    EXPECT_TRUE(b.top[1].own);
    EXPECT_FALSE(b.top[0].own);
    ASSERT_FALSE(b.around.empty());
  }
  boards.FetchReplay(boards.boards()[2].top[0].run);
  while (boards.replayState() == Leaderboards::State::Loading) boards.Update();
  EXPECT_EQ(boards.replay(), "replay of player 2");

  server.garbledBoard = "<html>not a board</html>";
  boards.Load("");
  while (boards.state() == Leaderboards::State::Loading) boards.Update();
  EXPECT_EQ(boards.state(), Leaderboards::State::Failed);
  EXPECT_EQ(boards.error(), "the server's answer does not read as a leaderboard");
}

TEST(LeaderboardsTest, AServerAwayIsSaidInWords) {
  int port;
  { port = LoopbackGameServer().port(); }
  CurlHttp http;
  Leaderboards boards(http, "http://127.0.0.1:" + std::to_string(port));
  boards.Load("");
  while (boards.state() == Leaderboards::State::Loading) boards.Update();
  EXPECT_EQ(boards.state(), Leaderboards::State::Failed);
  EXPECT_EQ(boards.error(), "the server did not answer");
}

}  // namespace
}  // namespace hf::online
