// Storage: the cached copies, the default unlocks of every launch, which saves refresh the
// cache, and the truth-value conventions the other parts of the game rely on.
#include "persistence/storage.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/haptics.h"
#include "platform/storage/file_settings_store.h"
#include "platform/storage/memory_settings_store.h"
#include "support/temp_folder.h"

namespace hf {

namespace {

// Init must leave these at 1 on every launch. The first test also takes the length of this list as
// the size of the whole store, so a default unlock added to Init has to be added here too.
const char* const kUnlockedAtLaunch[] = {"Ball",
                                         "Hoop",
                                         "Net",
                                         "NoNet",
                                         "challenge_unlocked_1",
                                         "challenge_unlocked_2",
                                         "challenge_unlocked_3"};

// Storage keeps its cache in static fields that outlive a test, so the fixture resets them before
// and after each one, while the engine and the store are built anew every time.
class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_.SetService<SettingsStore>(&store_);
    Storage::ResetCacheForTests();
    // Starts allowed, so a false seen later in a test can only come from Storage.
    GetHaptics().SetAllowed(true);
  }
  void TearDown() override { Storage::ResetCacheForTests(); }

  Engine engine_;
  MemorySettingsStore store_;
};

TEST_F(StorageTest, FirstLaunchOnAnEmptyStore) {
  Storage::Init();
  EXPECT_EQ(Storage::bestScore, 0);
  EXPECT_EQ(Storage::sound, 1);
  EXPECT_EQ(Storage::vibration, 1);
  EXPECT_EQ(Storage::ball, "Ball");
  EXPECT_EQ(Storage::hoop, "Hoop");
  EXPECT_EQ(Storage::net, "Net");
  EXPECT_TRUE(GetHaptics().allowed());
  for (const char* key : kUnlockedAtLaunch) EXPECT_TRUE(Storage::GetBool(key)) << key;
  // Only the unlocks are written; the cached keys stay absent until the game saves them.
  EXPECT_EQ(store_.values().size(), std::size(kUnlockedAtLaunch));
}

TEST_F(StorageTest, LaunchRelocksNothingAndReadsTheStoredSelections) {
  // A stored 0 is a present value: an Init that filled only absent keys would leave it and fail
  // the check below.
  for (const char* key : kUnlockedAtLaunch) store_.SetInt(key, 0);
  store_.SetInt("bestScore", 57);
  store_.SetInt("vibration", 0);
  store_.SetString("ball", "Fire");
  store_.SetString("net", "NoNet");
  store_.SetInt("Gold", 1);
  Storage::Init();
  for (const char* key : kUnlockedAtLaunch) EXPECT_EQ(store_.GetInt(key, -1), 1) << key;
  EXPECT_EQ(Storage::bestScore, 57);
  EXPECT_EQ(Storage::vibration, 0);
  EXPECT_FALSE(GetHaptics().allowed());
  EXPECT_EQ(Storage::ball, "Fire");
  EXPECT_EQ(Storage::hoop, "Hoop");
  EXPECT_EQ(Storage::net, "NoNet");
  EXPECT_TRUE(Storage::GetBool("Gold"));
}

TEST_F(StorageTest, IntAndTextSavesRefreshTheCacheTruthSavesDoNot) {
  Storage::Init();
  Storage::Save("bestScore", 12);
  EXPECT_EQ(Storage::bestScore, 12);
  // A char pointer converts to bool more readily than to std::string in overload resolution, so a
  // missing overload for literals would quietly store 1 here.
  Storage::Save("ball", "Lava");  // a literal is text, not a truth value
  EXPECT_EQ(Storage::ball, "Lava");
  EXPECT_EQ(store_.GetString("ball", ""), "Lava");
  Storage::Save("hoop", std::string("Gold"));
  EXPECT_EQ(Storage::hoop, "Gold");
  Storage::Save("vibration", 0);
  EXPECT_EQ(Storage::vibration, 0);
  EXPECT_FALSE(GetHaptics().allowed());

  // From here the store and the cache disagree: vibration is 1 against 0, bestScore 1 against 12.
  Storage::Save("vibration", true);
  Storage::Save("bestScore", true);
  EXPECT_EQ(store_.GetInt("vibration", -1), 1);
  EXPECT_EQ(store_.GetInt("bestScore", -1), 1);
  EXPECT_EQ(Storage::vibration, 0);
  EXPECT_EQ(Storage::bestScore, 12);
  EXPECT_FALSE(GetHaptics().allowed());

  // Any other route is seen at the next refresh only.
  store_.SetString("net", "Chain");
  EXPECT_EQ(Storage::net, "Net");
  // An int save under an unrelated key reloads the other cached fields too, so both the net set
  // directly and the earlier truth save of vibration show up now.
  Storage::Save("prizeStep", 2);
  EXPECT_EQ(Storage::net, "Chain");
  EXPECT_EQ(Storage::vibration, 1);
  EXPECT_TRUE(GetHaptics().allowed());
}

TEST_F(StorageTest, OnlyExactlyOneIsTrue) {
  struct Case {
    int32_t stored;
    bool truth;
  };
  // The cast picks the int overload, which refreshes the cache; a bool would turn 2 and -1 into 1
  // and leave the cache and the haptics stale.
  for (const Case& c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
    Storage::Save("vibration", int(c.stored));
    Storage::Save("sound", int(c.stored));
    EXPECT_EQ(Storage::GetBool("vibration"), c.truth) << c.stored;
    EXPECT_EQ(GetHaptics().allowed(), c.truth) << c.stored;
    // The sound players test only for 0, so 2 plays: the cache keeps the number as stored.
    EXPECT_EQ(Storage::sound, c.stored);
    EXPECT_EQ(Storage::GetInt("sound"), c.stored);
  }
  // False is written as a 0, not left out; the fallback of -1 would give an absent key away.
  Storage::Save("challenge12", false);
  EXPECT_EQ(store_.GetInt("challenge12", -1), 0);
}

TEST_F(StorageTest, AbsentOrTextKeysReadAsZeroAndFalse) {
  // The text is not parsed: "3" reads as 0, just like a key that was never written.
  store_.SetString("prizeStep", "3");
  EXPECT_EQ(Storage::GetInt("prizeStep"), 0);
  EXPECT_FALSE(Storage::GetBool("prizeStep"));
  EXPECT_EQ(Storage::GetInt("challenge1"), 0);
  EXPECT_FALSE(Storage::GetBool("challenge1"));
}

// A number where a skin id belongs wears the default, and says so once, not at every save.
TEST_F(StorageTest, ANumberForASelectionIsSaidOnceAndTheDefaultWorn) {
  MemoryLogSink lines;
  log::SetSink(&lines);
  store_.SetInt("hoop", 5);
  Storage::Init();
  // This save refreshes the cache a second time and meets the same bad hoop, so a warning given at
  // every refresh would make two lines.
  Storage::Save("sound", 0);
  // Detached before the checks, because a failing ASSERT leaves the test at once and the log would
  // keep a pointer to a dead local.
  log::SetSink(nullptr);
  EXPECT_EQ(Storage::hoop, "Hoop");
  ASSERT_EQ(lines.lines.size(), 1u);
  EXPECT_NE(lines.lines[0].find("hoop"), std::string::npos) << lines.lines[0];
}

TEST_F(StorageTest, ConsentMarkCountsAsPresentWhateverItsValue) {
  EXPECT_FALSE(GetSettings().HasKey("GDPRConfirmed"));
  // Saving false still creates the key, so only HasKey can tell a stored refusal from no answer at
  // all.
  Storage::Save("GDPRConfirmed", false);
  EXPECT_TRUE(GetSettings().HasKey("GDPRConfirmed"));
  EXPECT_FALSE(Storage::GetBool("GDPRConfirmed"));
}

TEST(StorageOnDisk, WhatOneLaunchSavesTheNextOneReads) {
  test::TempFolder folder;
  {
    // The inner scope destroys the store before the second one opens the same folder, so the
    // values can only pass through the disk.
    Engine engine;
    FileSettingsStore store(folder.path());
    engine.SetService<SettingsStore>(&store);
    Storage::ResetCacheForTests();
    Storage::Init();
    Storage::Save("bestScore", 31);
    Storage::Save("net", "NoNet");
    Storage::Save("challenge7", true);
  }
  Engine engine;
  FileSettingsStore store(folder.path());
  engine.SetService<SettingsStore>(&store);
  // Without this reset the statics would still hold 31 and NoNet from the first launch, and the
  // checks could pass with nothing read back.
  Storage::ResetCacheForTests();
  Storage::Init();
  EXPECT_EQ(Storage::bestScore, 31);
  EXPECT_EQ(Storage::net, "NoNet");
  EXPECT_TRUE(Storage::GetBool("challenge7"));
  Storage::ResetCacheForTests();
}

}  // namespace
}  // namespace hf
