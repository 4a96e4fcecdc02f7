// The contract every settings store keeps, run on the memory and the file store alike.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

#include "platform/core/engine.h"
#include "platform/storage/file_settings_store.h"
#include "platform/storage/memory_settings_store.h"
#include "support/temp_folder.h"

namespace hf {
namespace {

// Chooses the implementation under test. The name also becomes the suffix of the test names.
struct StoreKind {
  const char* name;
  bool onDisk;
};
void PrintTo(const StoreKind& k, std::ostream* os) { *os << k.name; }

// Runs each contract test once per store kind. Tests write through store_ and read through
// Reopened(), so the file store has to prove its values from disk, while the memory store answers
// from the same object.
class SettingsStoreContract : public ::testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override {
    if (GetParam().onDisk) {
      store_ = std::make_unique<FileSettingsStore>(folder_.path());
    } else {
      store_ = std::make_unique<MemorySettingsStore>();
    }
  }
  // The file store answers after a reopen too, so what it says comes from the disk.
  SettingsStore& Reopened() {
    if (GetParam().onDisk) {
      // Assigning alone would build the new store while the old one still held the folder, and the
      // new one would then run without saving. The reset also makes references from an earlier
      // call dangle.
      store_.reset();  // one copy owns the folder at a time
      store_ = std::make_unique<FileSettingsStore>(folder_.path());
    }
    return *store_;
  }
  test::TempFolder folder_;
  std::unique_ptr<SettingsStore> store_;
};

TEST_P(SettingsStoreContract, AbsentKeyAnswersTheDefault) {
  EXPECT_FALSE(store_->HasKey("bestScore"));
  EXPECT_EQ(store_->GetInt("bestScore", 7), 7);
  EXPECT_EQ(store_->GetString("ball", "Ball"), "Ball");
}

TEST_P(SettingsStoreContract, ValuesRoundTrip) {
  // The ends of the int32_t range catch a store that narrows or clamps numbers on the way to disk.
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  store_->SetInt("min", kMin);
  store_->SetInt("max", kMax);
  store_->SetInt("zero", 0);
  store_->SetString("empty", "");
  // Covers characters that need escaping in JSON as well as multi-byte UTF-8. An empty value must
  // still count as present, and an empty key is a key like any other.
  store_->SetString("text", "quote \" backslash \\ newline \n tab \t é 日本");
  store_->SetString("", "empty key");
  SettingsStore& s = Reopened();
  EXPECT_EQ(s.GetInt("min", 1), kMin);
  EXPECT_EQ(s.GetInt("max", 1), kMax);
  EXPECT_EQ(s.GetInt("zero", 1), 0);
  EXPECT_TRUE(s.HasKey("empty"));
  EXPECT_EQ(s.GetString("empty", "x"), "");
  EXPECT_EQ(s.GetString("text", ""), "quote \" backslash \\ newline \n tab \t é 日本");
  EXPECT_EQ(s.GetString("", ""), "empty key");
}

TEST_P(SettingsStoreContract, WritingTheOtherTypeReplacesTheValue) {
  store_->SetInt("k", 5);
  store_->SetString("k", "five");
  SettingsStore& s = Reopened();
  EXPECT_TRUE(s.HasKey("k"));
  EXPECT_EQ(s.GetInt("k", -1), -1);  // holds a string now
  EXPECT_EQ(s.GetString("k", ""), "five");
  s.SetInt("k", 6);
  // A fresh reference is needed, because for the file store the reopen destroyed the object behind
  // s.
  SettingsStore& again = Reopened();
  EXPECT_EQ(again.GetInt("k", -1), 6);
  // Holding the other type answers the caller's default, just as an absent key does.
  EXPECT_EQ(again.GetString("k", "default"), "default");
}

TEST_P(SettingsStoreContract, PresenceIgnoresTheValue) {
  store_->SetInt("GDPRConfirmed", 0);
  EXPECT_TRUE(Reopened().HasKey("GDPRConfirmed"));
}

INSTANTIATE_TEST_SUITE_P(Stores, SettingsStoreContract,
                         ::testing::Values(StoreKind{"Memory", false}, StoreKind{"File", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Compares addresses to show which store is in use. The engine only takes over once a store is
// registered with it, and after the block the fallback is back with 3 still in it, so the two
// never mixed.
TEST(GetSettings, UsesTheEngineServiceElseAProcessWideMemoryStore) {
  SettingsStore& fallback = GetSettings();
  fallback.SetInt("fallbackKey", 3);
  EXPECT_EQ(&GetSettings(), &fallback);
  {
    Engine engine;
    EXPECT_EQ(&GetSettings(), &fallback);  // engine without a store
    MemorySettingsStore mine;
    engine.SetService<SettingsStore>(&mine);
    EXPECT_EQ(&GetSettings(), &mine);
    EXPECT_FALSE(GetSettings().HasKey("fallbackKey"));
  }
  EXPECT_EQ(GetSettings().GetInt("fallbackKey", 0), 3);
}

}  // namespace
}  // namespace hf
