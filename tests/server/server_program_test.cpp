// The real hoopfall-server end to end, on SQLite and on a throwaway PostgreSQL cluster, with
// runs recorded by the real headless program: verified and ranked, tampered ones rejected,
// garbage refused, and the faults a service meets (killed mid-stream, the database away).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <thread>

#include "postgres_cluster.h"
#include "replay/replay_codec.h"
#include "server_process.h"

using hf::test::AwaitVerdict;
using hf::test::NewPlayer;
using hf::test::Recording;
using hf::test::RecordRun;
using hf::test::ServerProcess;
using hf::test::Submit;
using nlohmann::json;

namespace {

// The token WriteConfig puts into each configuration. /api/stats answers 200 with it, while a
// player's token gets a refusal there.
const char* kOperator = "operator-token-0123456789abcdef0123";

// The static is built on the first call, so a run of the SQLite cases alone never constructs a
// cluster. The PostgreSQL tests of this process share the one cluster, and each takes a database
// of its own from NewDatabase.
hf::test::PostgresCluster& Cluster() {
  static hf::test::PostgresCluster cluster;
  return cluster;
}

// Gives each test its own folder, its own database and a real server process working on them. The
// parameter names the engine: "postgresql" adds --db with a new database's address, and without
// --db the server is on SQLite.
class ServerProgram : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The name of a parameterised test holds a slash, as in "Test/sqlite". With a dash in its
    // place the test's folder is a single one directly under the temporary folder.
    for (char& c : name)
      if (c == '/') c = '-';
    // The process id keeps test programs running side by side apart, and the test's name does so
    // within one program.
    dir_ = (std::filesystem::temp_directory_path() /
            ("hoopfall-server-" + std::to_string(::getpid()) + "-" + name))
               .string();
    // A failed test leaves its folder behind, and process ids come round again, so old data must
    // go before a server starts here.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ + "/site");
    std::ofstream(dir_ + "/site/index.html") << "<!doctype html>";
    WriteConfig(R"({"remote": {"inter_timer": "30"}})");
    args_ = {"--site",   dir_ + "/site",        "--data",    dir_ + "/data",
             "--config", dir_ + "/config.json", "--workers", "2"};
    if (GetParam() == "postgresql") {
      // The skip returns from SetUp before server_ is made, and the test's body does not run.
      // TearDown still does, so it has to cope with a null server_.
      if (!Cluster().Available()) GTEST_SKIP() << "no PostgreSQL: " << Cluster().why();
      args_.push_back("--db");
      args_.push_back(Cluster().NewDatabase());
    }
    server_ = std::make_unique<ServerProcess>(dir_);
    ASSERT_TRUE(server_->Start(args_)) << "the server did not start; see " << server_->logPath();
  }
  void TearDown() override {
    // The server object goes first, because it was given the folder that the next line removes. A
    // failed test keeps the folder, with its data and configuration, to be looked into.
    server_.reset();
    if (!HasFailure()) std::filesystem::remove_all(dir_);
  }
  // Replaces the configuration in one step. The server may read the file at any moment, so the
  // text goes to a second file, which is closed at the end of its statement and then renamed over
  // the real one: a reader finds the old version or the new one, never half of it. The default
  // limits are high so that tests sending many requests are not slowed by 429 answers.
  void WriteConfig(const std::string& remote,
                   const std::string& limits = R"({"perAddress": 2000, "perToken": 2000})") {
    json j = json::parse(remote);
    j["operatorToken"] = kOperator;
    j["limits"] = json::parse(limits);
    std::ofstream(dir_ + "/config.json.new") << j.dump();
    std::filesystem::rename(dir_ + "/config.json.new", dir_ + "/config.json");
  }
  // Gives null when the request fails or is not answered with 200. Null differs from an empty
  // array, so comparing with json::array() also proves that the board was really served.
  json Board(const std::string& query = "period=all") {
    httplib::Client c = server_->Client();
    auto res = c.Get(("/api/leaderboard?" + query).c_str());
    return res && res->status == 200 ? json::parse(res->body) : json();
  }

  std::string dir_;
  std::vector<std::string> args_;
  std::unique_ptr<ServerProcess> server_;
};

// Makes the cases read "sqlite" and "postgresql" in test names instead of 0 and 1.
std::string Name(const ::testing::TestParamInfo<std::string>& p) { return p.param; }

TEST_P(ServerProgram, RunsOfTheHeadlessProgramAreVerifiedAndRankedBestFirst) {
  httplib::Client c = server_->Client();
  std::vector<Recording> runs = {RecordRun(dir_, 0.6, 3), RecordRun(dir_, 0.9, 4),
                                 RecordRun(dir_, 0.3, 5)};
  std::vector<std::string> ids;
  for (size_t i = 0; i < runs.size(); ++i) {
    ASSERT_FALSE(runs[i].bytes.empty());
    // Each run gets a player of its own, because a board shows one row per player: three runs of
    // one player would leave a single row.
    std::string token = NewPlayer(c), id, again;
    ASSERT_FALSE(token.empty());
    httplib::Headers auth = {{"Authorization", "Bearer " + token}};
    auto named =
        c.Put("/api/players/me", auth, json{{"name", "Player " + std::to_string(i + 1)}}.dump(),
              "application/json");
    ASSERT_TRUE(named && named->status == 200);
    EXPECT_EQ(Submit(c, token, runs[i].bytes, runs[i].score, &id), 202);
    // The same replay from the same player is the same run.
    EXPECT_EQ(Submit(c, token, runs[i].bytes, runs[i].score, &again), 202);
    EXPECT_EQ(id, again);
    ids.push_back(id);
  }
  for (size_t i = 0; i < ids.size(); ++i) {
    json v = json::parse(AwaitVerdict(c, ids[i]));
    EXPECT_EQ(v["status"], "verified") << v.dump();
    EXPECT_EQ(v["score"], runs[i].score);
    EXPECT_TRUE(v["reason"].is_null());
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // the boards' cache
  json board = Board("period=day&limit=10");
  ASSERT_EQ(board.size(), 3u) << board.dump();
  // Neighbours are compared with "at least", so equal scores pass too. Writing i + 1 < size()
  // avoids size() - 1, which would wrap round for an empty board.
  for (size_t i = 0; i + 1 < board.size(); ++i) EXPECT_GE(board[i]["score"], board[i + 1]["score"]);
  EXPECT_EQ(board[0]["rank"], 1);
  // The whole text must match, as 2026-12-30T12:00:00.000Z does: UTC with exactly three digits of
  // milliseconds.
  EXPECT_TRUE(std::regex_match(board[0]["at"].get<std::string>(),
                               std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")));
  EXPECT_EQ(Board("period=week&limit=1&around=" + ids[2]).size(), 1u);
  auto replay = c.Get(("/api/runs/" + ids[1] + "/replay").c_str());
  ASSERT_TRUE(replay);
  // The replay comes back byte for byte, so anyone can verify the run again from what is served.
  EXPECT_EQ(replay->body, runs[1].bytes);
}

TEST_P(ServerProgram, TamperedReplaysAreRejectedWithTheirReasonAndNeverRanked) {
  httplib::Client c = server_->Client();
  Recording run = RecordRun(dir_, 0.8, 7);
  // The changed input has to fall short of this score. A claim of 0 would be met by any run and
  // the first case would prove nothing.
  ASSERT_GT(run.score, 1);
  // Tampered the way a cheat would: decoded, changed, and sealed again with a good checksum.
  auto bytes = [](const std::string& s) {
    return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(s.data()), s.size());
  };
  auto sealed = [](const hf::replay::Replay& r) {
    std::vector<uint8_t> out = hf::replay::Encode(r);
    return std::string(out.begin(), out.end());
  };
  hf::replay::Replay original;
  std::string why;
  ASSERT_TRUE(hf::replay::Decode(bytes(run.bytes), &original, &why)) << why;
  // Each copy is changed in one respect only, so the reason that comes back can belong to that
  // change alone.
  hf::replay::Replay steered = original, foreign = original, endless = original;
  for (hf::replay::ReplayEvent& e : steered.events)  // every drag of the hoop to the left edge
    if (e.kind == hf::replay::ReplayEvent::Pointer && e.flags == hf::replay::ReplayEvent::Held)
      e.x = 0;
  // Flipping the lowest bit gives a different version whatever the current one is: 4 becomes 5,
  // and 5 becomes 4.
  foreign.header.rulesVersion ^= 1;
  endless.endFrame = hf::replay::kMaxFrames + 60;
  std::string flipped = run.bytes;
  // One bit in the middle changes and the length stays, so the stored checksum no longer fits the
  // content.
  flipped[flipped.size() / 2] ^= 0x20;
  // One submission that must be rejected: the replay's bytes, the score claimed for it, and the
  // beginning of the reason expected. The second case leaves the replay untouched and claims one
  // point too many.
  struct Case {
    const char* what;
    std::string replay;
    int64_t claimed;
    const char* reason;
  } cases[] = {
      {"changed input", sealed(steered), run.score, "claimed score not reached"},
      {"claimed one higher", run.bytes, run.score + 1, "claimed score not reached"},
      {"foreign rules version", sealed(foreign), run.score, "unknown rules version"},
      {"truncated", run.bytes.substr(0, run.bytes.size() / 2), run.score, "corrupt"},
      {"a byte changed, the checksum not", flipped, run.score, "corrupt"},
      {"over the frame maximum", sealed(endless), run.score, "over the frame maximum"},
      {"text form over the frame maximum", "hoopfall-replay 1\nseed 1\n120 start\nend 999999999\n",
       0, "over the frame maximum"},
      {"text form of another version", "hoopfall-replay 9\nseed 1\nend 10\n", 0,
       "unknown rules version"},
  };
  for (const Case& k : cases) {
    std::string token = NewPlayer(c), id;
    // Even a corrupt replay is accepted with 202. It is judged later by a worker, so the rejection
    // shows in the verdict and not in the answer to the upload.
    ASSERT_EQ(Submit(c, token, k.replay, k.claimed, &id), 202) << k.what;
    json v = json::parse(AwaitVerdict(c, id));
    EXPECT_EQ(v["status"], "rejected") << k.what << ": " << v.dump();
    // rfind with position 0 looks only at the start, so this tests a prefix: a reason may go on
    // with details after the expected words.
    EXPECT_EQ(v["reason"].get<std::string>().rfind(k.reason, 0), 0u) << k.what << ": " << v.dump();
  }
  // The same wait for the boards' cache as in the ranking test. Without it an empty answer might
  // only be an old one.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  EXPECT_EQ(Board(), json::array());
}

TEST_P(ServerProgram, GarbageAndOversizedBodiesOnEveryRouteAreRefusedAndNothingIsStored) {
  httplib::Client c = server_->Client();
  std::string token = NewPlayer(c);
  const std::string bearer = "Bearer " + token;
  // 9 shifted left by 20 bits is 9 MiB, or 9,437,184 bytes.
  const std::string huge(9u << 20, 'x');
  // The length is given because the text begins with a zero byte; taken as a plain C string it
  // would be empty.
  const std::string garbage("\x00\xff{[\"\x01", 6);
  std::string spacious(70002, ' ');  // a valid batch, over the size a batch may have
  spacious.front() = '[';
  spacious.back() = ']';
  // One request that must be refused. An empty auth sends no Authorization header at all, which is
  // a different case from a wrong token, and type needs no mention because it has a default.
  struct Case {
    const char* method;
    std::string path, body, auth;
    const char* type = "application/octet-stream";
  } cases[] = {
      {"POST", "/api/events", garbage, ""},
      {"POST", "/api/events", spacious, ""},
      {"POST", "/api/events", json::array({json{{"name", "x"}, {"value", "NaN"}}}).dump(), ""},
      {"POST", "/api/events", json(std::vector<json>(101, json{{"name", "a"}})).dump(), ""},
      {"POST", "/api/events", R"([{"name": "Level0", "kind": "level_start"}])", ""},
      {"POST", "/api/events", R"([{"name": "a", "extra": 1}])", ""},
      {"POST", "/api/players", huge, ""},
      {"PUT", "/api/players/me", garbage, bearer},
      {"PUT", "/api/players/me", R"({"name": "x"})", bearer},
      {"PUT", "/api/players/me", R"({"name": "Ann"})", "Bearer " + std::string(64, 'a')},
      {"PUT", "/api/players/me", R"({"name": "Ann"})", ""},
      {"POST", "/api/runs?score=5", huge, bearer},
      {"POST", "/api/runs?score=5", "", bearer},
      {"POST", "/api/runs?score=-1", garbage, bearer},
      {"POST", "/api/runs?score=abc", garbage, bearer},
      {"POST", "/api/runs", garbage, bearer},
      {"POST", "/api/runs?score=5", garbage, "Bearer nope"},
      {"POST", "/api/runs?score=5", garbage, ""},
      {"GET", "/api/stats", "", bearer},
      {"GET", "/api/leaderboard?period=year", "", ""},
      {"GET", "/api/leaderboard?limit=100000", "", ""},
      {"GET", "/api/leaderboard?around=zz", "", ""},
      {"GET", "/api/runs/0123", "", ""},
      {"GET", "/api/runs/" + std::string(32, 'a'), "", ""},
      {"DELETE", "/api/runs", "", bearer},
      {"POST", "/index.html", garbage, ""},
      {"GET", "/../config.json", "", ""},
      {"GET", "/api/nothing", "", ""},
  };
  for (const Case& k : cases) {
    httplib::Headers h;
    if (!k.auth.empty()) h.emplace("Authorization", k.auth);
    // Whatever is not GET, PUT or POST goes out as DELETE, so a new method in the table needs a
    // branch here. GET and DELETE send no body.
    httplib::Result res =
        std::string(k.method) == "GET"    ? c.Get(k.path.c_str(), h)
        : std::string(k.method) == "PUT"  ? c.Put(k.path.c_str(), h, k.body, k.type)
        : std::string(k.method) == "POST" ? c.Post(k.path.c_str(), h, k.body, k.type)
                                          : c.Delete(k.path.c_str(), h);
    // No answer at all, as after a crash or a dropped connection, ends the test here, before res
    // is dereferenced.
    ASSERT_TRUE(res) << k.method << " " << k.path;
    EXPECT_GE(res->status, 400) << k.method << " " << k.path;
    // A status of 500 or more would mean that the server stumbled over the input instead of
    // refusing it.
    EXPECT_LT(res->status, 500) << k.method << " " << k.path << ": " << res->body;
  }
  // Nothing stored, and still serving.
  auto health = c.Get("/api/health");
  ASSERT_TRUE(health && health->status == 200);
  EXPECT_EQ(json::parse(health->body)["queued"], 0);
  auto stats = c.Get("/api/stats", {{"Authorization", std::string("Bearer ") + kOperator}});
  ASSERT_TRUE(stats && stats->status == 200);
  // An empty list shows that no part of a refused batch of events was kept, not even its valid
  // entries.
  EXPECT_EQ(json::parse(stats->body)["eventsPerDay"], json::array());
  EXPECT_EQ(Board(), json::array());
}

TEST_P(ServerProgram, EveryAnswerCarriesTheDateAndTheSitesHeadersAndNoOtherOriginGetsIn) {
  httplib::Client c = server_->Client();
  // Pages and API routes, both found and missing: the headers have to be on the 404 answers as
  // well.
  for (const char* path : {"/", "/api/health", "/api/config", "/missing.js", "/api/nothing"}) {
    auto res = c.Get(path);
    ASSERT_TRUE(res) << path;
    // The form HTTP uses for dates, such as "Wed, 30 Dec 2026 12:00:00 GMT".
    EXPECT_TRUE(std::regex_match(
        res->get_header_value("Date"),
        std::regex(R"([A-Z][a-z]{2}, \d\d [A-Z][a-z]{2} \d{4} \d\d:\d\d:\d\d GMT)")))
        << path;
    EXPECT_EQ(res->get_header_value("X-Content-Type-Options"), "nosniff") << path;
    EXPECT_NE(res->get_header_value("Content-Security-Policy").find("frame-ancestors 'none'"),
              std::string::npos);
    EXPECT_FALSE(res->has_header("Access-Control-Allow-Origin"));
  }
  auto foreign =
      c.Post("/api/players", {{"Origin", "https://elsewhere.example"}}, "", "application/json");
  ASSERT_TRUE(foreign);
  EXPECT_EQ(foreign->status, 403);
  // The server's own origin includes its port, which is known only once it runs, so the text is
  // put together here. The same request from another origin got 403.
  auto own =
      c.Post("/api/players", {{"Origin", "http://127.0.0.1:" + std::to_string(server_->port())}},
             "", "application/json");
  ASSERT_TRUE(own);
  EXPECT_EQ(own->status, 201);
  auto stats = c.Get("/api/stats", {{"Authorization", "Bearer wrong"}});
  EXPECT_EQ(stats->status, 401);
  // The token is never written to the log.
  std::ifstream log(server_->logPath());
  // Reads the whole log; the empty braces stand for the iterator at the end of the stream.
  std::string all((std::istreambuf_iterator<char>(log)), {});
  EXPECT_EQ(all.find(json::parse(own->body)["token"].get<std::string>()), std::string::npos);
}

TEST_P(ServerProgram, TheConfigurationIsReadAgainWhenItChangesAndABadOneIsRefused) {
  httplib::Client c = server_->Client();
  // Compares the whole answer: only the "remote" part is public, and neither the operator's token
  // nor the limits may appear in it.
  EXPECT_EQ(json::parse(c.Get("/api/config")->body), json({{"inter_timer", "30"}}));
  WriteConfig(R"({"remote": {"inter_timer": "45", "game_options": "3"}})", R"({"perAddress": 5})");
  // Nothing tells the server about the change. It has to notice by itself, and the wait gives it
  // the time.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_EQ(json::parse(c.Get("/api/config")->body)["inter_timer"], "45");
  // Written in place and not through WriteConfig, whose json::parse would throw on this cut-off
  // text.
  std::ofstream(dir_ + "/config.json") << R"({"remote": )";
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_EQ(json::parse(c.Get("/api/config")->body)["inter_timer"], "45");
  // Exactly one line: a bad file that stays bad is reported once, not at each look.
  EXPECT_EQ(server_->LogLines("configuration refused, the last good one stays").size(), 1u);
  // The new limits hold: five a second, ten at once, then 429 with when to come back.
  int refused = 0;
  for (int i = 0; i < 30; ++i) {
    auto res = c.Get("/api/health");
    if (res && res->status == 429) {
      ++refused;
      EXPECT_EQ(res->get_header_value("Retry-After"), "1");
    }
  }
  // If the loop takes under a second, at most 10 requests pass from the burst and 5 from the rate,
  // so at least 15 of the 30 are refused.
  EXPECT_GE(refused, 15);
}

INSTANTIATE_TEST_SUITE_P(Engines, ServerProgram, ::testing::Values("sqlite", "postgresql"), Name);

// Faults of one engine each.
class ServerFaults : public ServerProgram {};

TEST_P(ServerFaults, AKillDuringAStreamOfSubmissionsLosesNoAcceptedRunAndVerifiesEachOnce) {
  // Held by pointer, because the server started after the kill needs a new client made for its
  // port.
  auto c = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
  std::vector<Recording> runs;
  // Sixteen runs, recorded beforehand so that the submissions follow each other quickly and the
  // workers still have a queue when the kill comes.
  for (int seed = 10; seed < 26; ++seed) runs.push_back(RecordRun(dir_, 0.5, seed));
  std::string token = NewPlayer(*c);
  // A set, so comparing its size with the number of runs also proves that no two runs were given
  // the same id.
  std::set<std::string> accepted;
  for (size_t i = 0; i < runs.size(); ++i) {
    // With 16 runs this is i == 8: eight are sent before the kill and eight after it.
    if (i == runs.size() / 2) {
      server_->Signal(SIGKILL);  // while runs are queued and being verified
      // The same arguments name the same data, so the second server finds the player, the token
      // and the queued runs of the first.
      ASSERT_TRUE(server_->Start(args_));
      c = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
    }
    std::string id;
    if (Submit(*c, token, runs[i].bytes, runs[i].score, &id) == 202) accepted.insert(id);
  }
  EXPECT_EQ(accepted.size(), runs.size());
  for (const std::string& id : accepted)
    EXPECT_NE(AwaitVerdict(*c, id).find("\"verified\""), std::string::npos) << id;
  // Each run's verdict was written once, across both lives of the server.
  std::multiset<std::string> verdicts;
  for (const std::string& line : server_->LogLines("run verified"))
    verdicts.insert(json::parse(line)["run"].get<std::string>());
  for (const std::string& id : accepted) EXPECT_EQ(verdicts.count(id), 1u) << id;
  // Together with the count of one for each accepted run, equal totals rule out verdicts for any
  // other run.
  EXPECT_EQ(verdicts.size(), accepted.size());
}

TEST_P(ServerFaults, SigtermFinishesTheVerificationsInHandThenExits) {
  httplib::Client c = server_->Client();
  std::string token = NewPlayer(c), id;
  Recording run = RecordRun(dir_, 0.95, 2);  // 13,000 frames: its verification is under way
  ASSERT_EQ(Submit(c, token, run.bytes, run.score, &id), 202);
  // Gives a worker time to take the run, so that the signal arrives during the verification and
  // not before it.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  int status = server_->Signal(SIGTERM);
  // The process must end by itself with code 0; death by the signal would make WIFEXITED false.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(server_->LogLines("run verified").size(), 1u);
  EXPECT_EQ(server_->LogLines("stopped").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Engines, ServerFaults, ::testing::Values("sqlite", "postgresql"), Name);

// A class of its own, because a suite is instantiated as a whole and these tests need a database
// server that can be stopped, which SQLite does not have.
class PostgresOutage : public ServerProgram {};

TEST_P(PostgresOutage, TheServerAnswers503WhileTheDatabaseIsAwayAndRecoversByItself) {
  // HF_PG_OUTAGE_SECONDS: how long the database stays away (30 by hand, shorter in the suite).
  const char* knob = std::getenv("HF_PG_OUTAGE_SECONDS");
  // The value must be a positive number. atof gives 0 for other text, the loop below would then
  // not run, and the check for at least one 503 would fail.
  const double outage = knob ? std::atof(knob) : 30;
  httplib::Client c = server_->Client();
  std::string token = NewPlayer(c);
  ASSERT_FALSE(token.empty());
  ASSERT_TRUE(Cluster().Stop());
  auto start = std::chrono::steady_clock::now();
  int answers503 = 0;
  // One request every 200 ms makes about 150 in 30 seconds, far below the limit of 2000, so no 429
  // can mix with the 503 answers.
  while (std::chrono::steady_clock::now() - start < std::chrono::duration<double>(outage)) {
    auto res = c.Post("/api/players", "", "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 503);
    EXPECT_EQ(res->get_header_value("Retry-After"), "5");
    answers503 += res->status == 503;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  ASSERT_TRUE(Cluster().Start());
  // The first request after the restart must already succeed, with no retry and no new server
  // process.
  auto back = c.Post("/api/players", "", "application/json");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->status, 201);
  EXPECT_GT(answers503, 0);
  // Many requests were refused, but the outage is logged once when it begins and once when it
  // ends.
  EXPECT_EQ(
      server_->LogLines("the database cannot be reached; answering 503 until it is back").size(),
      1u);
  EXPECT_EQ(server_->LogLines("the database is reachable again").size(), 1u);
  // And the queue works again: a run is verified.
  Recording run = RecordRun(dir_, 0.5, 9);
  std::string id;
  ASSERT_EQ(Submit(c, NewPlayer(c), run.bytes, run.score, &id), 202);
  EXPECT_NE(AwaitVerdict(c, id).find("\"verified\""), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Engines, PostgresOutage, ::testing::Values("postgresql"), Name);

}  // namespace
