// The settings file under faults: two copies of the game on one folder, keys that only grow,
// text under an integer key, repeated keys, and a disk that refuses writes at every step.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/core/log.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/file_settings_store.h"
#include "support/temp_folder.h"

namespace hf {
namespace {

// The rules for the stores in these tests: bestScore is an integer that may only rise, sound is an
// integer free to move both ways, and other keys such as ball may hold text.
class TestRules : public SettingsRules {
 public:
  bool IsInteger(std::string_view key) const override {
    return key == "bestScore" || key == "sound";
  }
  bool OnlyGrows(std::string_view key) const override { return key == "bestScore"; }
};

class SettingsFaultsTest : public ::testing::Test {
 protected:
  void SetUp() override { log::SetSink(&sink_); }
  // An injected fault stays armed until it is replaced. Clearing it here covers tests that leave
  // it set and tests that a failed ASSERT ends early, which would otherwise break the saves of
  // later tests.
  void TearDown() override {
    InjectAtomicWriteFault(AtomicWriteStep::None, 0);
    log::SetSink(nullptr);
  }
  std::string File() const { return folder_ / "settings.json"; }

  test::TempFolder folder_;
  MemoryLogSink sink_;
  // Stores receive a pointer to these rules. Being a fixture member, the object outlives the
  // stores declared in test bodies.
  TestRules rules_;
};

TEST_F(SettingsFaultsTest, ASecondCopyOnTheFolderSavesNothingAndLeavesTheFirstOnesFilesAlone) {
  FileSettingsStore first(folder_.path(), &rules_);
  first.SetInt("bestScore", 176555);
  // The name matches the pattern that an owning store cleans up on opening, so its survival shows
  // that the second copy skips the cleanup.
  const std::string inFlight = folder_ / "settings.json.tmp-999999";  // the first one's save
  test::WriteFile(inFlight, "{");

  FileSettingsStore second(folder_.path(), &rules_);
  // The second copy still reads what is on disk; it only loses the right to write.
  EXPECT_EQ(second.GetInt("bestScore", 0), 176555);
  EXPECT_FALSE(second.persistent());
  EXPECT_TRUE(second.SavingFails());
  // Both calls are accepted without a further log line: the single one came from opening. The
  // first copy never set "sound", so finding it in the file would mean the second had written.
  second.SetInt("bestScore", 16);
  second.SetInt("sound", 0);
  ASSERT_EQ(sink_.lines.size(), 1u);
  EXPECT_NE(sink_.lines[0].find("runs without saving"), std::string::npos) << sink_.lines[0];
  EXPECT_TRUE(std::filesystem::exists(inFlight));
  EXPECT_EQ(test::ReadFile(File()).find("\"sound\""), std::string::npos);
}

TEST_F(SettingsFaultsTest, KeysThatOnlyGrowNeverGoBack) {
  FileSettingsStore store(folder_.path(), &rules_);
  store.SetInt("bestScore", 500);
  // 16 is below 500 and is dropped without a log line. The text "0" is refused as well, so
  // changing the type is no way around the rule, while 501 passes and reaches the disk.
  store.SetInt("bestScore", 16);
  store.SetString("bestScore", "0");
  EXPECT_EQ(store.GetInt("bestScore", 0), 500);
  store.SetInt("bestScore", 501);
  store.SetInt("sound", 1);
  store.SetInt("sound", 0);  // an ordinary key goes where it is told
  EXPECT_EQ(store.GetInt("sound", 1), 0);
  EXPECT_NE(test::ReadFile(File()).find("501"), std::string::npos);
  EXPECT_TRUE(sink_.lines.empty());
}

TEST_F(SettingsFaultsTest, TextUnderAnIntegerKeyIsMovedAsideAndTheOtherKeysKept) {
  // The text would convert cleanly to 4321, but the value is not coerced: the key counts as
  // damaged and is absent afterwards. The other two members survive.
  test::WriteFile(File(), "{\"bestScore\": \"4321\", \"ball\": \"Red\", \"sound\": 0}");
  FileSettingsStore store(folder_.path(), &rules_);
  EXPECT_FALSE(store.HasKey("bestScore"));
  EXPECT_EQ(store.GetString("ball", ""), "Red");
  EXPECT_EQ(store.GetInt("sound", 1), 0);
  ASSERT_EQ(sink_.lines.size(), 1u);
  EXPECT_NE(sink_.lines[0].find("\"bestScore\""), std::string::npos) << sink_.lines[0];
  // The search includes the quotes, so it succeeds only if the moved file still holds the value as
  // text, as it was found.
  bool aside = false;
  for (const auto& n : folder_.Names())
    aside |= n.rfind("settings.json.corrupt-", 0) == 0 &&
             test::ReadFile(folder_ / n).find("\"4321\"") != std::string::npos;
  EXPECT_TRUE(aside);
}

TEST_F(SettingsFaultsTest, AFifoOrADeviceInTheFilesPlaceIsRefusedWithoutWaiting) {
  ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0);  // no writer: a plain read would wait forever
  // Opening and saving both happen in this statement, and together they may log only one line.
  FileSettingsStore(folder_.path(), &rules_).SetInt("sound", 0);
  ASSERT_EQ(sink_.lines.size(), 1u);
  EXPECT_NE(sink_.lines[0].find("not a regular file"), std::string::npos) << sink_.lines[0];
  // Removing unlinks the name without opening what is behind it, so it cannot block, and it frees
  // the name for the symlink.
  std::filesystem::remove(File());
  std::filesystem::create_symlink("/dev/zero", File());  // a plain read would never end
  // Starts the count again, so that the next line is known to come from the device and not from
  // the fifo.
  sink_.lines.clear();
  FileSettingsStore store(folder_.path(), &rules_);
  ASSERT_EQ(sink_.lines.size(), 1u);
  EXPECT_NE(sink_.lines[0].find("not a regular file"), std::string::npos) << sink_.lines[0];
}

TEST_F(SettingsFaultsTest, RepeatedKeysAreNamedInOneLine) {
  // "ball" appears three times, yet one line is expected, and the last value wins.
  test::WriteFile(File(),
                  "{\"ball\": \"Red\", \"sound\": 1, \"ball\": \"Blue\", \"ball\": \"Gold\"}");
  FileSettingsStore store(folder_.path(), &rules_);
  EXPECT_EQ(store.GetString("ball", ""), "Gold");
  ASSERT_EQ(sink_.lines.size(), 1u);
  EXPECT_NE(sink_.lines[0].find("names \"ball\" more than once"), std::string::npos)
      << sink_.lines[0];
}

// Each step of a save failing as a full, over-quota or read-only disk would: the game keeps
// the value, says so once, leaves the file as it was, and saves at the next write after.
TEST_F(SettingsFaultsTest, EveryFailingStepOfASaveKeepsTheFileAndRetries) {
  // Each step is paired with an error that a real disk could give there. The error number matters
  // because its strerror text must show up in the log line.
  const struct {
    AtomicWriteStep step;
    int err;
  } cases[] = {{AtomicWriteStep::Write, ENOSPC},
               {AtomicWriteStep::Flush, EDQUOT},
               {AtomicWriteStep::Rename, EROFS}};
  for (const auto& c : cases) {
    // A folder for each case, so every step starts with no file and a save that works.
    test::TempFolder folder;
    sink_.lines.clear();
    FileSettingsStore store(folder.path(), &rules_);
    store.SetInt("bestScore", 10);
    const std::string before = test::ReadFile(folder / "settings.json");
    // Armed only after 10 has been saved. Both later writes hit the fault, so the file keeps the
    // bytes with 10 while memory moves on to 12.
    InjectAtomicWriteFault(c.step, c.err);
    store.SetInt("bestScore", 11);
    store.SetInt("bestScore", 12);
    EXPECT_EQ(test::ReadFile(folder / "settings.json"), before);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"settings.json", "settings.lock"}));
    EXPECT_TRUE(store.SavingFails());
    EXPECT_EQ(store.GetInt("bestScore", 0), 12);
    ASSERT_EQ(sink_.lines.size(), 1u) << int(c.step);
    EXPECT_NE(sink_.lines[0].find(std::strerror(c.err)), std::string::npos) << sink_.lines[0];

    InjectAtomicWriteFault(AtomicWriteStep::None, 0);
    // Writing a different key is enough to recover, because a save carries all values: 12 reaches
    // the disk along with sound.
    store.SetInt("sound", 1);
    EXPECT_FALSE(store.SavingFails());
    EXPECT_NE(test::ReadFile(folder / "settings.json").find("12"), std::string::npos);
  }
}

TEST_F(SettingsFaultsTest, AFolderFlushFailingAfterTheRenameSaysTheFileIsInPlace) {
  FileSettingsStore store(folder_.path(), &rules_);
  // By this step the rename has already put the new file in place, so the save counts as done. The
  // line may warn, but must not say that saving failed.
  InjectAtomicWriteFault(AtomicWriteStep::FlushFolder, EIO);
  store.SetInt("bestScore", 7);
  EXPECT_FALSE(store.SavingFails());
  ASSERT_EQ(sink_.lines.size(), 1u);
  EXPECT_EQ(sink_.lines[0].find("could not save"), std::string::npos) << sink_.lines[0];
  EXPECT_NE(sink_.lines[0].find("saved"), std::string::npos) << sink_.lines[0];
  EXPECT_NE(test::ReadFile(File()).find("7"), std::string::npos);
}

// A real full, then read-only disk: a tiny tmpfs, where the machine lets us mount one.
TEST_F(SettingsFaultsTest, ARealFullOrReadOnlyDiskKeepsTheFileAndTheGameGoingOn) {
  const std::string mnt = folder_ / "disk";
  std::filesystem::create_directory(mnt);
  // Mounting usually needs root, so a refusal skips the test and does not fail it.
  if (::mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "mounting a tmpfs is refused here (" << std::strerror(errno)
                 << "); the fault seam covers it";
  {
    // The block ends this store before the disk is remounted. A file still open for writing would
    // make the switch to read-only fail.
    FileSettingsStore store(mnt, &rules_);
    store.SetInt("bestScore", 10);
    const std::string before = test::ReadFile(mnt + "/settings.json");
    // 80 KiB cannot fit in 64 KiB, so this write is cut short, and WriteFile does not report that.
    // What counts is that no room is left for the store's next file.
    test::WriteFile(mnt + "/filler", std::string(80 * 1024, 'x'));  // fills the disk
    // 16 KiB of text is far more than any slack in pages already allotted, so the save has to run
    // out of space.
    store.SetString("ball", std::string(16 * 1024, 'b'));
    EXPECT_TRUE(store.SavingFails());
    EXPECT_EQ(test::ReadFile(mnt + "/settings.json"), before);
    std::filesystem::remove(mnt + "/filler");
    // This save also leaves 11 on the disk, which the read-only half expects to load.
    store.SetInt("bestScore", 11);
    EXPECT_FALSE(store.SavingFails());
  }
  // Read-only: the game still starts and plays, says so once, and keeps trying.
  ASSERT_EQ(::mount("tmpfs", mnt.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k"), 0);
  {
    // Drops the lines from the full disk, so the single line counted below is from the read-only
    // store. Its second failed write adds none.
    sink_.lines.clear();
    FileSettingsStore store(mnt, &rules_);
    EXPECT_EQ(store.GetInt("bestScore", 0), 11);
    store.SetInt("bestScore", 12);
    store.SetInt("bestScore", 13);
    EXPECT_TRUE(store.SavingFails());
    EXPECT_EQ(store.GetInt("bestScore", 0), 13);
    ASSERT_EQ(sink_.lines.size(), 1u);
    EXPECT_NE(sink_.lines[0].find("could not save"), std::string::npos) << sink_.lines[0];
  }
  ::umount(mnt.c_str());
}

}  // namespace
}  // namespace hf
