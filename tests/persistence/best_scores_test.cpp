// BestScores: the player's own list, newest best first, capped, with its dates; a stored
// value that is not such a list loses only what does not read, and never stops the game.
#include "persistence/best_scores.h"

#include <gtest/gtest.h>

#include "persistence/settings_keys.h"
#include "persistence/storage.h"
#include "platform/core/engine.h"
#include "platform/storage/memory_settings_store.h"

namespace hf {
namespace {

TEST(BestScores, NewestFirstCappedAndKeptInTheStore) {
  Engine engine;
  MemorySettingsStore store;
  engine.SetService<SettingsStore>(&store);
  Storage::ResetCacheForTests();
  EXPECT_TRUE(BestScores::List().empty());
  for (int i = 1; i <= int(BestScores::kKept) + 2; ++i) BestScores::Record(10 * i, 1766448000 + i);
  std::vector<BestScores::Entry> list = BestScores::List();
  ASSERT_EQ(list.size(), BestScores::kKept);
  EXPECT_EQ(list.front().score, 120);
  EXPECT_EQ(list.front().unixSeconds, 1766448012);
  EXPECT_EQ(list.back().score, 30);  // the two oldest fell off
  EXPECT_EQ(store.GetString(keys::kBestScores, "").rfind("120@1766448012;110@", 0), 0u);
  Storage::ResetCacheForTests();
}

TEST(BestScores, UnreadableEntriesAreLeftOut) {
  struct Case {
    const char* stored;
    std::string kept;  // formatted again
  } cases[] = {
      {"", ""},
      {"42@1766448000", "42@1766448000"},
      {"42@1766448000;garbage;7@1700000000", "42@1766448000;7@1700000000"},
      {"-3@1;3@-1;x@1;1@y;;@;5@", ""},
      {"99999999999@1;1@999999999999999999999", ""},
      {"12@1766448000;", "12@1766448000"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BestScores::Format(BestScores::Parse(c.stored)), c.kept) << c.stored;
}

// A huge damaged value reads in one pass: each entry is looked at once, not searched to the
// end of the value again (4 MiB of entries without an "@" took minutes that way).
TEST(BestScores, AHugeDamagedValueIsReadInOnePass) {
  std::string stored;
  for (int i = 0; i < 2 << 20; ++i) stored += "1;";
  stored += "42@1766448000";
  EXPECT_EQ(BestScores::Format(BestScores::Parse(stored)), "42@1766448000");
}

TEST(BestScores, DatesAreDaysInUtc) {
  EXPECT_EQ(BestScores::Date(0), "1970-01-01");
  EXPECT_EQ(BestScores::Date(1766534399), "2025-12-23");
  EXPECT_EQ(BestScores::Date(1766534400), "2025-12-24");
}

}  // namespace
}  // namespace hf
