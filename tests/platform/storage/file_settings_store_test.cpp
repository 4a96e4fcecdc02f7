// The desktop settings file: durability across reopen, damaged files moved aside and
// reported, failed writes kept in memory, file and folder modes.
#include "platform/storage/file_settings_store.h"

#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <regex>

#include "platform/core/log.h"
#include "support/temp_folder.h"

namespace hf {
namespace {

// Each test gets its own folder and a memory log sink, so a test can count the lines its stores
// caused. SetSink is given a bare pointer to a member, which is why TearDown detaches it before
// the fixture is destroyed. Stores are locals of the test bodies and are gone by then.
class FileSettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { log::SetSink(&sink_); }
  void TearDown() override { log::SetSink(nullptr); }

  std::string SettingsPath() const { return folder_ / "settings.json"; }
  // Searching backwards from position 0 can only match at the very start, so this is a prefix
  // test. The live file, the lock and temporary files are left out.
  std::vector<std::string> CorruptNames() const {
    std::vector<std::string> out;
    for (const auto& n : folder_.Names())
      if (n.rfind("settings.json.corrupt-", 0) == 0) out.push_back(n);
    return out;
  }

  test::TempFolder folder_;
  MemoryLogSink sink_;
};

TEST_F(FileSettingsStoreTest, CreatesMissingFoldersPrivateAndTheFileOwnerOnly) {
  const std::string nested = folder_ / "config/hoopfall";
  // The temporary store dies at the end of this statement and lets go of the folder, so the read
  // further down opens it as sole owner.
  FileSettingsStore(nested).SetInt("bestScore", 40);
  EXPECT_EQ(test::Mode(folder_ / "config"), 0700u);
  EXPECT_EQ(test::Mode(nested), 0700u);
  EXPECT_EQ(test::Mode(nested + "/settings.json"), 0600u);
  EXPECT_EQ(test::Mode(nested + "/settings.lock"), 0600u);
  // A trailing slash on the folder must lead to the same file.
  EXPECT_EQ(FileSettingsStore(nested + "/").GetInt("bestScore", 0), 40);
  EXPECT_TRUE(sink_.lines.empty());
}

// One damaged input and what may be salvaged from it. The bytes are a std::string, so a zero byte
// inside them counts as content and does not end the text.
struct DamagedFile {
  const char* name;
  std::string bytes;
  // What survives: "" when nothing does, else the one key expected back.
  const char* keptKey;
  const char* keptValue;
};
// googletest finds this by argument lookup and prints the case's name in place of the raw bytes.
void PrintTo(const DamagedFile& c, std::ostream* os) { *os << c.name; }

class DamagedFileTest : public FileSettingsStoreTest,
                        public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(DamagedFileTest, IsMovedAsideWithOneLogLineAndItsBytesKept) {
  const DamagedFile& c = GetParam();
  // The damage has to be on disk before the store is constructed, because loading and moving aside
  // happen there. The optional lets the test end the store's life halfway through.
  test::WriteFile(SettingsPath(), c.bytes);
  std::optional<FileSettingsStore> store;
  store.emplace(folder_.path());

  std::vector<std::string> moved = CorruptNames();
  ASSERT_EQ(moved.size(), 1u);
  // No other file has taken the name, so the stamp must stand alone: eight digits, a dash, six
  // digits and no counter.
  EXPECT_TRUE(std::regex_match(moved[0], std::regex(R"(settings\.json\.corrupt-\d{8}-\d{6})")))
      << moved[0];
  EXPECT_EQ(test::ReadFile(folder_ / moved[0]), c.bytes);
  ASSERT_EQ(sink_.lines.size(), 1u);
  EXPECT_NE(sink_.lines[0].find(SettingsPath()), std::string::npos) << sink_.lines[0];
  EXPECT_NE(sink_.lines[0].find(folder_ / moved[0]), std::string::npos) << sink_.lines[0];

  // No case has a usable bestScore. Even in WrongTypedMembers, which parses, 12.5 is not an
  // integer and is dropped, not rounded to 12.
  EXPECT_FALSE(store->HasKey("bestScore"));
  EXPECT_EQ(store->GetInt("bestScore", 0), 0);
  if (*c.keptKey) {
    EXPECT_EQ(store->GetString(c.keptKey, ""), c.keptValue);
    // Written back at once, so the reopened store has it without a second report.
    store.reset();  // one copy owns the folder at a time
    FileSettingsStore reopened(folder_.path());
    EXPECT_EQ(reopened.GetString(c.keptKey, ""), c.keptValue);
  } else {
    EXPECT_FALSE(std::filesystem::exists(SettingsPath()));
  }
  // Still one line and one moved file. Where a key was kept, this shows that the rewritten file
  // loaded without complaint.
  EXPECT_EQ(sink_.lines.size(), 1u);
  EXPECT_EQ(CorruptNames().size(), 1u);
}

// Truncated holds a complete "ball" member, yet nothing is expected back: salvage needs a file
// that parses as a whole. In WrongTypedMembers the value 4294967296 is 2^32, too large for
// int32_t, so "big" is dropped along with the fraction, the boolean, the null and the array.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFileTest,
    ::testing::Values(
        DamagedFile{"Truncated", "{\n  \"ball\": \"Red\",\n  \"bestScore\": 1", "", ""},
        DamagedFile{"Garbage",
                    std::string("\x7f"
                                "ELF\0\xff\xfe garbage",
                                16),
                    "", ""},
        DamagedFile{"Empty", "", "", ""}, DamagedFile{"NotAnObject", "[1, 2, 3]", "", ""},
        DamagedFile{"WrongTypedMembers",
                    R"({"bestScore": 12.5, "ball": "Red", "sound": true, "big": 4294967296,
                        "vibration": null, "net": ["x"]})",
                    "ball", "Red"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileSettingsStoreTest, ASecondDamagedFileInTheSameSecondGetsACounter) {
  // Both the current and the next second's names are taken, so the counter is needed
  // whichever second the move lands in.
  for (std::time_t t = std::time(nullptr), end = t + 2; t < end; t++) {
    // The planted names must equal the ones the store would pick, so they use local time and the
    // same stamp layout. A change to either in the store makes this test miss the collision.
    std::tm local{};
    ::localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    test::WriteFile(SettingsPath() + ".corrupt-" + stamp, "earlier");
  }
  test::WriteFile(SettingsPath(), "garbage");
  FileSettingsStore store(folder_.path());
  // The two planted files have no "-1" suffix and hold "earlier", so a match with "garbage" inside
  // can only be the file just moved.
  int withCounter = 0;
  for (const auto& n : CorruptNames()) {
    if (!std::regex_match(n, std::regex(R"(settings\.json\.corrupt-\d{8}-\d{6}-1)"))) continue;
    withCounter++;
    EXPECT_EQ(test::ReadFile(folder_ / n), "garbage");
  }
  EXPECT_EQ(withCounter, 1);
  EXPECT_EQ(sink_.lines.size(), 1u);
}

TEST_F(FileSettingsStoreTest, LeftoverTemporaryFilesAreRemovedOnOpen) {
  FileSettingsStore(folder_.path()).SetString("ball", "Red");
  // Half a save, as a killed writer would leave it. It must be deleted without being read or
  // reported, and "Red" from the finished file must stand.
  test::WriteFile(folder_ / "settings.json.tmp-4242", "{\"ball\": \"Bl");
  FileSettingsStore store(folder_.path());
  EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"settings.json", "settings.lock"}));
  EXPECT_EQ(store.GetString("ball", ""), "Red");
  EXPECT_TRUE(sink_.lines.empty());
}

TEST_F(FileSettingsStoreTest, AFailedWriteIsLoggedAndKeptUntilTheNextGoodOne) {
  // Held by pointer so that the test can close this store before reopening the folder. Two live
  // stores would make the second one a copy that cannot save.
  auto owner = std::make_unique<FileSettingsStore>(folder_.path());
  FileSettingsStore& store = *owner;
  store.SetInt("bestScore", 10);
  // A non-empty folder where the file should be: the rename over it fails, even for root.
  std::filesystem::remove(SettingsPath());
  std::filesystem::create_directory(SettingsPath());
  test::WriteFile(SettingsPath() + "/keep", "x");

  store.SetInt("bestScore", 11);
  ASSERT_EQ(sink_.lines.size(), 1u);
  EXPECT_NE(sink_.lines[0].find("could not save"), std::string::npos) << sink_.lines[0];
  EXPECT_EQ(store.GetInt("bestScore", 0), 11);
  // The settings.json listed here is the blocking folder, not a file.
  EXPECT_EQ(folder_.Names(),
            (std::vector<std::string>{"settings.json", "settings.lock"}));  // no temp left

  store.SetInt("bestScore", 12);
  EXPECT_EQ(sink_.lines.size(), 1u) << "said once until a save succeeds";
  EXPECT_TRUE(store.SavingFails());

  std::filesystem::remove_all(SettingsPath());
  store.SetInt("bestScore", 12);  // same value, but the disk never got it
  EXPECT_FALSE(store.SavingFails());
  // Two lines for the whole episode: one for the first failure and one for the recovery. The
  // second failed write added none.
  ASSERT_EQ(sink_.lines.size(), 2u);
  EXPECT_NE(sink_.lines[1].find("saved"), std::string::npos) << sink_.lines[1];
  owner.reset();
  FileSettingsStore reopened(folder_.path());
  EXPECT_EQ(reopened.GetInt("bestScore", 0), 12);
  EXPECT_EQ(sink_.lines.size(), 2u);
}

TEST_F(FileSettingsStoreTest, AFolderThatCannotBeCreatedKeepsValuesInMemory) {
  // A regular file stands where a parent folder is needed, so creating the path fails whatever the
  // user's rights.
  test::WriteFile(folder_ / "file", "x");
  FileSettingsStore store(folder_ / "file/hoopfall");
  EXPECT_FALSE(store.persistent());
  EXPECT_EQ(sink_.lines.size(), 1u);
  store.SetInt("sound", 0);
  EXPECT_EQ(store.GetInt("sound", 1), 0);
}

// Sets or, given null, unsets an environment variable and puts the earlier state back on
// destruction. The old value is copied before the change because setenv may invalidate what getenv
// returned. The name is kept as a bare pointer, so it must outlive the object; the callers pass
// literals.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    had_ = std::getenv(name) != nullptr;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  // had_ tells a variable that was unset from one that was set to nothing, which old_ alone could
  // not.
  ~ScopedEnv() { had_ ? ::setenv(name_, old_.c_str(), 1) : ::unsetenv(name_); }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

TEST(DefaultSettingsFolder, FollowsXdgConfigHomeElseHome) {
  struct Case {
    const char* xdg;
    const char* expected;
  };
  // HOME is pinned so the expected paths do not depend on the machine. A relative XDG_CONFIG_HOME
  // is ignored just like an unset one, so "relative/cfg" ends under HOME.
  ScopedEnv home("HOME", "/home/player");
  for (const Case& c :
       {Case{"/cfg", "/cfg/hoopfall"}, Case{"relative/cfg", "/home/player/.config/hoopfall"},
        Case{"", "/home/player/.config/hoopfall"},
        Case{nullptr, "/home/player/.config/hoopfall"}}) {
    // Lives for one pass of the loop, so each case starts from the variable's original state.
    ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
    EXPECT_EQ(DefaultSettingsFolder(), c.expected) << (c.xdg ? c.xdg : "(unset)");
  }
}

}  // namespace
}  // namespace hf
