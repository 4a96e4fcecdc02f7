/*
 * Checks the desktop system services: which addresses may be opened, how they are handed to the
 * opener program, and how the locale is picked. The opener tests run a small shell script in place
 * of the real program. The script leaves a file listing its arguments, so the file's content shows
 * how it was called and its absence that it was not. The locale rule is tested on plain values
 * first and then through the real environment.
 */
#include "platform/services/system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "log_capture.h"
#include "support/temp_folder.h"

namespace hf {
namespace {

TEST(SystemTest, OpenableAddresses) {
  struct Case {
    const char* url;
    bool openable;
  } cases[] = {
      {"https://www.example.com/hoopfall", true},
      {"http://example.com/", true},
      {"fb://page/123456", true},
      {"instagram://user?username=hoopfall", true},
      {"; rm -rf ~", false},
      {"https://example.com/ ; rm -rf ~", false},  // a space: never part of our addresses
      {"https://example.com/\n--help", false},
      {"--help", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"https://", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsOpenableUrl(c.url), c.openable) << c.url;
}

// A stand-in for xdg-open that writes its argument count and arguments to argv.txt.
class OpenUrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    stub = dir / "opener";
    // Writes to a .tmp file and renames it, so argv.txt appears only when complete and the waiting
    // test cannot read half of it.
    std::ofstream(stub) << "#!/bin/sh\n"
                           "out=\"$(dirname \"$0\")/argv.txt\"\n"
                           "{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } "
                           "> \"$out.tmp\" && mv \"$out.tmp\" \"$out\"\n";
    // The script needs the execute bit, and its stream is already closed here: Linux will not run
    // a file that is still open for writing.
    chmod(stub.c_str(), 0755);
  }
  // The stub's output, once it has run (empty if it did not within a few seconds).
  std::string WaitForArgv() {
    // At most 500 waits of 10 ms, about 5 seconds.
    for (int i = 0; i < 500 && !std::filesystem::exists(dir / "argv.txt"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(dir / "argv.txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  test::TempFolder dir;
  std::string stub;
};

TEST_F(OpenUrlTest, AddressIsOneArgumentNeverShellText) {
  DesktopSystem system(stub);
  // Full of characters a shell would act on, but without a space, which would get the address
  // refused before the opener ran.
  const std::string url = "https://example.com/?q=$(touch${IFS}x);a=1&b='c'|d`e`";
  ASSERT_TRUE(system.OpenUrl(url));
  EXPECT_EQ(WaitForArgv(), "1\n" + url + "\n");
}

TEST_F(OpenUrlTest, RefusedAddressSpawnsNothingAndLogsOnce) {
  LogCapture log;
  DesktopSystem system(stub);
  EXPECT_FALSE(system.OpenUrl("; rm -rf ~"));
  EXPECT_EQ(log.count(), 1u);
  // Gives a script started by mistake time to leave its file; checking at once could miss it.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(std::filesystem::exists(dir / "argv.txt"));
}

TEST_F(OpenUrlTest, MissingOpenerFailsCleanly) {
  LogCapture log;
  // The address is acceptable this time, so the failure comes from starting the program and must
  // still reach the caller.
  DesktopSystem system(dir / "no-such-opener");
  EXPECT_FALSE(system.OpenUrl("https://example.com/"));
  EXPECT_EQ(log.count(), 1u);
}

// The first usable value wins, in the order LC_ALL, LC_MESSAGES, LANG. What follows '.' or '@' is
// cut and '-' becomes '_', so "es_ES@euro" gives "es_ES" and "en-GB" gives "en_GB". "C" and
// "POSIX" are passed over like unset values, and en_US is the last resort.
TEST(SystemTest, LocaleFromEnvironmentValues) {
  struct Case {
    const char *lcAll, *lcMessages, *lang, *expected;
  } cases[] = {
      {"fr_FR.UTF-8", "de_DE.UTF-8", "it_IT", "fr_FR"},  // LC_ALL wins
      {nullptr, "de_DE.UTF-8", "it_IT", "de_DE"},
      {"", "", "pt_BR.UTF-8", "pt_BR"},       // empty values are unset
      {"C", nullptr, "es_ES@euro", "es_ES"},  // "C" names no language
      {nullptr, nullptr, "en-GB", "en_GB"},
      {"C.UTF-8", nullptr, "POSIX", "en_US"},
      {nullptr, nullptr, nullptr, "en_US"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LocaleFromValues(c.lcAll, c.lcMessages, c.lang), c.expected)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
        << (c.lang ? c.lang : "-");
}

TEST(SystemTest, DesktopReadsTheEnvironment) {
  const char* saved = std::getenv("LC_ALL");
  std::string old = saved ? saved : "";
  // LC_ALL outranks the other variables, so the machine's own LANG cannot affect the result.
  setenv("LC_ALL", "nl_NL.UTF-8", 1);
  EXPECT_EQ(DesktopSystem().GetLocale(), "nl_NL");
  if (saved)
    setenv("LC_ALL", old.c_str(), 1);
  else
    unsetenv("LC_ALL");
  EXPECT_FALSE(DesktopSystem().IsAppInstalled("com.instagram.android"));
}

}  // namespace
}  // namespace hf
