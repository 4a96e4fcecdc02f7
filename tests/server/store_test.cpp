// The store's contract, run against both real engines: SQLite in a temporary folder and a
// throwaway PostgreSQL cluster this program starts itself.
#include "server/store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

#include "postgres_cluster.h"
#include "server/sqlite_store.h"

using namespace hf::server;

namespace {

// Started on first use and shared by the PostgreSQL cases. They stay apart because SetUp asks for
// a new database each time.
hf::test::PostgresCluster& Cluster() {
  static hf::test::PostgresCluster cluster;
  return cluster;
}

// Opens an empty store for each test, on the engine the parameter names. Player, Run and Verify
// take a run through its life: a player exists, the player's run is queued, a claim gives it a
// verdict.
class StoreTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "sqlite") {
      dir_ = std::filesystem::temp_directory_path() /
             ("hoopfall-store-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
      std::filesystem::remove_all(dir_);
      std::filesystem::create_directories(dir_);
      address_ = "sqlite:" + (dir_ / "hoopfall.db").string();
    } else {
      // On a skip store_ stays null and dir_ empty, and TearDown handles both.
      if (!Cluster().Available()) GTEST_SKIP() << "no PostgreSQL: " << Cluster().why();
      address_ = Cluster().NewDatabase();
    }
    store_ = OpenStore(address_);
  }
  void TearDown() override {
    // The store is closed before its folder is removed. dir_ is set for SQLite only, so nothing is
    // removed for PostgreSQL.
    store_.reset();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  // The token hash is the id's first character 64 times, and no two players may share one. Ids
  // within a test must therefore begin with different characters, as "p1" and "q2" do.
  std::string Player(const std::string& id, const std::string& name = "") {
    store_->CreatePlayer({id, std::string(64, id[0]), name}, 1);
    return id;
  }
  // The id follows from the player and the replay, so a test can work it out again with RunIdFor.
  // The submission must be new: a repeated one returns false and fails the check.
  std::string Run(const std::string& player, const std::string& replay, int64_t at) {
    RunSubmission s{RunIdFor(player, replay), player, 0, replay, at};
    EXPECT_TRUE(store_->SubmitRun(s));
    return s.id;
  }
  // Takes the oldest queued run and gives it this verdict.
  std::string Verify(bool verified, int64_t score) {
    std::unique_ptr<QueueSession> q = store_->OpenQueue();
    std::unique_ptr<QueueClaim> c = q->Claim();
    EXPECT_TRUE(c);
    // EXPECT lets the test go on after a failure, so a missing claim must be caught before it is
    // used.
    if (!c) return {};
    c->Finish({verified, score, 100, verified ? "" : "claimed score not reached"});
    return c->run().id;
  }

  std::filesystem::path dir_;
  std::string address_;
  std::unique_ptr<Store> store_;
};

std::string Name(const ::testing::TestParamInfo<std::string>& p) { return p.param; }

TEST_P(StoreTest, PlayersAreFoundByTheirTokenHashOnly) {
  store_->CreatePlayer({"p1", std::string(64, 'a'), ""}, 5);
  std::optional<PlayerRecord> p = store_->FindPlayer(std::string(64, 'a'));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->id, "p1");
  EXPECT_FALSE(store_->FindPlayer(std::string(64, 'b')));
  store_->SetPlayerName("p1", "Ann Bé");
  EXPECT_EQ(store_->FindPlayer(std::string(64, 'a'))->name, "Ann Bé");
  // One token, one player.
  EXPECT_ANY_THROW(store_->CreatePlayer({"p2", std::string(64, 'a'), ""}, 6));
}

TEST_P(StoreTest, TheSameReplayFromTheSamePlayerIsOneRunAndKeepsItsBytes) {
  Player("p1");
  Player("q2");
  // The length of 17 is given because of the zero byte after "hoopfall": 8 + 1 + 6 + 2. Without it
  // the text would end there, and the test would not show that binary content survives.
  const std::string replay("hoopfall\0replay\xff\x01", 17);
  RunSubmission s{RunIdFor("p1", replay), "p1", 42, replay, 10};
  EXPECT_TRUE(store_->SubmitRun(s));
  s.claimed = 99;  // sent again, claiming more: still the first
  EXPECT_FALSE(store_->SubmitRun(s));
  std::optional<RunRecord> r = store_->GetRun(s.id);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, "queued");
  EXPECT_EQ(r->claimed, 42);
  EXPECT_EQ(*store_->GetReplay(s.id), replay);
  EXPECT_NE(RunIdFor("q2", replay), s.id);  // another player's copy is another run
  EXPECT_FALSE(store_->GetRun(std::string(32, '0')));
  EXPECT_EQ(store_->QueuedRuns(), 1);
}

TEST_P(StoreTest, EveryQueuedRunGoesToExactlyOneOfSeveralWorkers) {
  Player("p1");
  for (int i = 0; i < 40; ++i) Run("p1", "replay " + std::to_string(i), 100 + i);
  std::mutex mu;
  std::multiset<std::string> seen;
  std::vector<std::thread> workers;
  for (int w = 0; w < 4; ++w)
    workers.emplace_back([&] {
      // Each worker opens its own session; only the store is shared between the threads.
      std::unique_ptr<QueueSession> q = store_->OpenQueue();
      // A null claim means that nothing is left to take, and it ends the worker. All runs are
      // queued before the threads start, so no worker can leave too early.
      while (std::unique_ptr<QueueClaim> c = q->Claim()) {
        c->Finish({true, 1, 1, ""});
        // The lock covers only the test's own set, so claiming and finishing really happen side by
        // side.
        std::lock_guard lock(mu);
        seen.insert(c->run().id);
      }
    });
  for (std::thread& t : workers) t.join();
  EXPECT_EQ(seen.size(), 40u);
  // Forty entries and forty different ones: no run was lost and none was handed out twice.
  EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()).size(), 40u);
  EXPECT_EQ(store_->QueuedRuns(), 0);
}

TEST_P(StoreTest, AClaimDroppedWithoutAVerdictReturnsToTheQueue) {
  Player("p1");
  std::string id = Run("p1", "only", 1);
  std::unique_ptr<QueueSession> q = store_->OpenQueue();
  {
    // Destroyed at the end of this block without Finish, which is what a worker giving up looks
    // like to the queue.
    std::unique_ptr<QueueClaim> c = q->Claim();
    ASSERT_TRUE(c);
    std::unique_ptr<QueueSession> other = store_->OpenQueue();
    EXPECT_FALSE(other->Claim());  // held by the first worker
  }
  std::unique_ptr<QueueClaim> again = q->Claim();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->run().id, id);
  EXPECT_EQ(again->replay(), "only");
}

TEST_P(StoreTest, TheBoardHasEachPlayersBestVerifiedRunTiesToTheEarlierRun) {
  Player("a", "Ann");
  Player("b", "Bob");
  Player("c", "Cid");
  Run("a", "a-old", 50);  // before the period
  Run("a", "a1", 100);
  Run("b", "b1", 110);
  Run("a", "a2", 120);
  Run("c", "c1", 130);
  // The verdicts go to the runs by age: 50, 100, 110, 120, 130.
  Verify(true, 999);  // a-old
  Verify(true, 100);  // a1
  Verify(true, 300);  // b1
  Verify(true, 300);  // a2: ties with b1, later
  Verify(false, 0);   // c1: rejected, never ranked
  // From time 100 on, the run at 50 with its 999 points does not count. Bob has 300 from time 110
  // and Ann 300 from time 120, so Bob comes first; Cid has no verified run and is missing.
  std::vector<BoardEntry> board = store_->Board(100, 10);
  ASSERT_EQ(board.size(), 2u);
  EXPECT_EQ(board[0].name, "Bob");
  EXPECT_EQ(board[0].rank, 1);
  EXPECT_EQ(board[1].name, "Ann");
  EXPECT_EQ(board[1].score, 300);
  EXPECT_EQ(board[1].run, RunIdFor("a", "a2"));
  // Counted from the beginning, the old run is in and Ann leads with 999.
  EXPECT_EQ(store_->Board(0, 10)[0].score, 999);
  EXPECT_EQ(store_->Board(0, 1).size(), 1u);
}

TEST_P(StoreTest, EventsCountByDayAndChallengesByLevel) {
  // Milliseconds; the second day is exactly 24 hours, 86,400,000 ms, after the first, at the same
  // time of day.
  const int64_t day1 = 1700000000000, day2 = day1 + 86400000;
  store_->AddEvents({{"Level7", "level_start", 0, 7, day1},
                     {"Level7", "level_fail", 0, 7, day1},
                     {"Level7", "level_start", 0, 7, day2},
                     {"Level7", "level_complete", 0, 7, day2},
                     {"Level12", "level_start", 0, 12, day2},
                     {"Game:Score", "design", 40, 0, day2}});
  Stats s = store_->GetStats();
  ASSERT_EQ(s.eventsPerDay.size(), 2u);
  EXPECT_EQ(s.eventsPerDay[0], std::make_pair(std::string("2023-11-14"), int64_t(2)));
  EXPECT_EQ(s.eventsPerDay[1].second, 4);
  EXPECT_EQ(s.funnel[7].started, 2);
  EXPECT_EQ(s.funnel[7].passed, 1);
  EXPECT_EQ(s.funnel[7].failed, 1);
  EXPECT_EQ(s.funnel[12].started, 1);
  // The design event carries level 0 and must not open a level of its own. count is used because
  // reading with [] would create the entry.
  EXPECT_EQ(s.funnel.count(0), 0u);
}

TEST_P(StoreTest, OpeningAgainKeepsEverythingAndMigratesNothingTwice) {
  Player("p1");
  Run("p1", "kept", 1);
  // On SQLite the first store must be closed before the file can be opened again. On PostgreSQL it
  // stays open, and the second one joins it.
  if (GetParam() == "sqlite") {
    // One process per SQLite file: a second server on it is refused.
    EXPECT_THROW(OpenStore(address_), std::runtime_error);
    store_.reset();
  }
  std::unique_ptr<Store> again = OpenStore(address_);
  EXPECT_TRUE(again->FindPlayer(std::string(64, 'p')));
  EXPECT_EQ(*again->GetReplay(RunIdFor("p1", "kept")), "kept");
  EXPECT_TRUE(again->Healthy());
}

INSTANTIATE_TEST_SUITE_P(Engines, StoreTest, ::testing::Values("sqlite", "postgresql"), Name);

TEST(SqliteBackup, CopiesALiveDatabase) {
  auto dir =
      std::filesystem::temp_directory_path() / ("hoopfall-backup-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  {
    // This store stays open during the backup, and the block's end closes it before the copy is
    // examined.
    SqliteStore live((dir / "live.db").string());
    live.CreatePlayer({"p1", std::string(64, 'a'), "Ann"}, 1);
    SqliteStore::Backup((dir / "live.db").string(), (dir / "copy.db").string());
    live.CreatePlayer({"p2", std::string(64, 'b'), "Bob"}, 2);  // after the copy
  }
  SqliteStore copy((dir / "copy.db").string());
  EXPECT_EQ(copy.FindPlayer(std::string(64, 'a'))->name, "Ann");
  // The copy is the state at the time of the backup; a player added to the live database later
  // must not show in it.
  EXPECT_FALSE(copy.FindPlayer(std::string(64, 'b')));
  std::filesystem::remove_all(dir);
}

}  // namespace
