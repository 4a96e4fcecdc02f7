// The stored queues: what survives a relaunch, what a full queue keeps, what a damaged store
// gives back.
#include "online/run_queue.h"

#include <gtest/gtest.h>

#include "online/base64.h"
#include "online/event_queue.h"
#include "online/online_player.h"
#include "persistence/settings_keys.h"
#include "platform/storage/memory_settings_store.h"

namespace hf::online {
namespace {

TEST(Base64Test, RoundTripsEveryByteAndRefusesWhatIsNotBase64) {
  std::string all;
  // Bytes from 128 up and the zero byte are in here, so a codec that stops at NUL or mishandles a
  // signed char fails.
  for (int i = 0; i < 256; ++i) all += char(i);
  // The lengths cover each padding case: 1, 4 and 256 leave one byte over (two "="), 2 leaves two
  // (one "="), and 0, 3 and 255 need none.
  for (size_t n : {0, 1, 2, 3, 4, 255, 256}) {
    std::string bytes = all.substr(0, n), back;
    ASSERT_TRUE(Base64Decode(Base64Encode(bytes), &back)) << n;
    EXPECT_EQ(back, bytes) << n;
  }
  EXPECT_EQ(Base64Encode("hoop"), "aG9vcA==");
  std::string out;
  // In turn: a length that is no multiple of four, a space, padding inside a group, a lone symbol
  // whose 6 bits make no byte, and data after the padding.
  for (const char* bad : {"aG9vcA=", "aG9v cA==", "aG=vcA==", "a===", "aG9vcA==aG9v"})
    EXPECT_FALSE(Base64Decode(bad, &out)) << bad;
}

TEST(RunQueueTest, RunsSurviveARelaunchWithTheirServerIds) {
  MemorySettingsStore store;
  {
    RunQueue q(store);
    // The explicit length 8 keeps the leading NUL, at which a plain C string would end.
    ASSERT_TRUE(q.Add(std::string("\0\1replay", 8), 12));
    ASSERT_TRUE(q.Add("other", 3));
    EXPECT_TRUE(q.Add("other", 3));  // the same run is queued once
    // An accepted run stays queued under its server id, so a relaunch can go on asking for its
    // verdict.
    q.Accepted(ClientRunId("other"), "run7");
  }
  RunQueue again(store);
  ASSERT_EQ(again.size(), 2u);
  EXPECT_EQ(again.runs()[0].replay, std::string("\0\1replay", 8));
  EXPECT_EQ(again.runs()[0].score, 12);
  EXPECT_EQ(again.runs()[1].runId, "run7");
  EXPECT_EQ(again.runs()[1].clientId, ClientRunId("other"));
}

TEST(RunQueueTest, AFullQueueKeepsTheBestRuns) {
  MemorySettingsStore store;
  RunQueue q(store);
  // Scores climb from 10, so the first run is the one to beat: 5 and 10 are refused, 50 replaces
  // it, and 11 becomes the lowest.
  for (size_t i = 0; i < RunQueue::kKept; ++i)
    ASSERT_TRUE(q.Add("run" + std::to_string(i), 10 + int(i)));
  EXPECT_FALSE(q.Add("worse", 5));
  EXPECT_FALSE(q.Add("equal", 10));  // an equal newcomer does not push out the older run
  EXPECT_TRUE(q.Add("better", 50));
  ASSERT_EQ(q.size(), RunQueue::kKept);
  int lowest = 1000;
  for (const auto& r : q.runs()) lowest = std::min(lowest, r.score);
  EXPECT_EQ(lowest, 11);
  // The bytes bound too: one large run pushes out the smaller scores it needs room from.
  std::string big(RunQueue::kMaxStoredBytes - 20, 'x');
  EXPECT_TRUE(q.Add(big, 99));
  // Swapping one run for another would leave kKept, so this size means at least three smaller
  // scores made way.
  EXPECT_LT(q.size(), RunQueue::kKept - 1);
  // The newcomer goes to the back although its score is the highest.
  EXPECT_EQ(q.runs().back().score, 99);
  // A replay over the byte bound is refused whatever its score, as no eviction could make it fit.
  EXPECT_FALSE(q.Add(std::string(RunQueue::kMaxStoredBytes + 1, 'y'), 1000));
}

TEST(RunQueueTest, ADamagedStoreLosesOnlyTheDamagedRuns) {
  const std::string good = RunQueue::Encode({{ClientRunId("ok"), 4, "ok", ""}});
  // The id is derived from the replay's bytes, so "changed" under the id of "ok" gives the damage
  // away.
  const std::string tampered = RunQueue::Encode({{ClientRunId("ok"), 4, "changed", ""}});
  struct Case {
    std::string stored;
    size_t kept;
  } cases[] = {
      {"", 0},
      {"garbage{", 0},
      {"{\"id\":1}", 0},
      {good, 1},
      {tampered, 0},  // bytes that do not match their id
      {"[" + good.substr(1, good.size() - 2) + ",{\"id\":\"x\"},7,\"s\"]", 1},
  };
  for (const Case& c : cases) {
    MemorySettingsStore store;
    store.SetString(keys::kOnlineRuns, c.stored);
    EXPECT_EQ(RunQueue(store).size(), c.kept) << c.stored;
  }
}

TEST(RunQueueTest, ARefusalIsKeptUntilShownOnce) {
  MemorySettingsStore store;
  RunQueue q(store);
  q.Add("a", 30);
  q.Rejected(ClientRunId("a"), "the replay does not reach the claimed score");
  EXPECT_TRUE(q.empty());
  RunQueue relaunched(store);
  ASSERT_EQ(relaunched.rejected().size(), 1u);
  EXPECT_EQ(relaunched.rejected()[0].score, 30);
  // Taking the refusals also clears them in the store, which the next queue built on it confirms.
  EXPECT_EQ(relaunched.TakeRejected().size(), 1u);
  EXPECT_TRUE(RunQueue(store).rejected().empty());
}

TEST(EventQueueTest, BoundedBatchedAndStored) {
  MemorySettingsStore store;
  {
    EventQueue q(store);
    for (size_t i = 0; i < EventQueue::kKept + 5; ++i) q.Add("{\"n\":" + std::to_string(i) + "}");
    EXPECT_EQ(q.size(), EventQueue::kKept);
  }
  EventQueue q(store);
  ASSERT_EQ(q.size(), EventQueue::kKept);
  size_t n = 0;
  std::string batch = q.Batch(&n);
  EXPECT_EQ(n, EventQueue::kBatch);
  // Events 0 to 4 were dropped, so the batch must start at 5; rfind from position 0 is a
  // starts-with test.
  EXPECT_EQ(batch.rfind("[{\"n\":5},", 0), 0u);  // the oldest five went
  q.Sent(n);
  EXPECT_EQ(EventQueue(store).size(), EventQueue::kKept - EventQueue::kBatch);
}

TEST(OnlinePlayerTest, ATokenBelongsToTheServerThatMadeIt) {
  MemorySettingsStore store;
  // The name is left empty, so DisplayName falls back to the id.
  OnlinePlayer p{"https://a.example", "42", "secret", ""};
  p.Save(store);
  EXPECT_EQ(OnlinePlayer::Load(store, "https://a.example").token, "secret");
  EXPECT_EQ(OnlinePlayer::Load(store, "https://a.example").DisplayName(), "Player 42");
  EXPECT_FALSE(OnlinePlayer::Load(store, "https://b.example").exists());
  // A server field of the wrong type reads as no player.
  store.SetString(keys::kOnlinePlayer, "{\"server\":5}");
  EXPECT_FALSE(OnlinePlayer::Load(store, "https://a.example").exists());
}

}  // namespace
}  // namespace hf::online
