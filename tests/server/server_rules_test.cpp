// The server's small rules: display names, the operator's configuration, rate limits, the
// site's files and encodings, the leaderboards' periods.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "server/display_name.h"
#include "server/leaderboard_cache.h"
#include "server/rate_limiter.h"
#include "server/secrets.h"
#include "server/server_config.h"
#include "server/site_files.h"

using namespace hf::server;

namespace {

TEST(DisplayName, AcceptsLettersDigitsAndSingleSpacesOnly) {
  // Length is counted in characters, not bytes: "Zoë Ångström 7" has 14 characters in 17 bytes and
  // passes. Some literals are split before a "b" because the compiler would read that letter as
  // one more digit of the hex escape.
  struct Case {
    const char* name;
    bool ok;
  } cases[] = {
      {"Ann", true},
      {"Zoë Ångström 7", true},
      {"Ёжик", true},
      {"abcdefghijklmnop", true},    // 16
      {"abcdefghijklmnopq", false},  // 17
      {"ab", false},
      {"  ab", false},
      {"ab ", false},
      {"a  b", false},
      {"a\tb c", false},
      {"ann\xe2\x80\x8b"
       "b",
       false},  // zero-width space
      {"ann\xe2\x80\xae"
       "b",
       false},  // right-to-left override
      {"ann\x01"
       "b",
       false},
      {"a\xcc\x81"
       "bc",
       false},  // a combining accent
      {"ann<b>", false},
      {"\xc3\x28"
       "abc",
       false},  // broken UTF-8
      {"\xc0\xaf"
       "abc",
       false},  // overlong
  };
  // An empty problem means that the name is accepted.
  for (const Case& c : cases)
    EXPECT_EQ(DisplayNameProblem(c.name).empty(), c.ok) << "'" << c.name << "'";
  EXPECT_EQ(DisplayNameProblem("ab"), "a name has 3 to 16 characters");
  EXPECT_EQ(DisplayNameProblem("ann!"), "a name holds only letters, digits and spaces");
}

TEST(ServerConfigFile, ReadsTheOperatorsKeysAndRefusesAnythingElse) {
  ConfigValues v;
  std::string why;
  ASSERT_TRUE(ParseServerConfig(
      R"({"operatorToken": "0123456789abcdef0123456789abcdef", "remote": {"inter_timer": "45",
          "game_options": 3}, "limits": {"perAddress": 5}})",
      &v, &why))
      << why;
  EXPECT_EQ(v.operatorToken.size(), 32u);
  // The remote part is written out anew, with its keys sorted and without blanks. Values keep
  // their type: 3 stays a number and "45" a string.
  EXPECT_EQ(v.remoteJson, R"({"game_options":3,"inter_timer":"45"})");
  EXPECT_EQ(v.perAddress, 5);
  // In order: not an object, cut off, a token too short, a nested remote value, a limit of zero, a
  // limit that is no number, and an unknown key.
  const char* bad[] = {
      "[]",
      "{",
      R"({"operatorToken": "short"})",
      R"({"remote": {"a": [1]}})",
      R"({"limits": {"perAddress": 0}})",
      R"({"limits": {"perToken": "x"}})",
      R"({"other": 1})",
  };
  for (const char* text : bad) EXPECT_FALSE(ParseServerConfig(text, &v, &why)) << text;
}

TEST(ServerConfigFile, AnInvalidVersionKeepsTheLastGoodOne) {
  auto path =
      std::filesystem::temp_directory_path() / ("hoopfall-config-" + std::to_string(::getpid()));
  // The stream is a temporary and closes at the end of the statement, so the file is complete
  // before it is loaded.
  std::ofstream(path) << R"({"remote": {"inter_timer": "30"}})";
  ServerConfig config(path.string());
  std::string why;
  ASSERT_TRUE(config.Load(&why)) << why;
  std::ofstream(path)
      << R"({"remote": {"inter_timer": "60"}, "limits": {}})";  // longer: seen as changed
  config.Refresh();
  EXPECT_EQ(config.values()->remoteJson, R"({"inter_timer":"60"})");
  std::ofstream(path) << R"({"remote": )";
  // The text cannot be parsed, so Refresh must leave the values of the version before it in place.
  config.Refresh();
  EXPECT_EQ(config.values()->remoteJson, R"({"inter_timer":"60"})");
  std::filesystem::remove(path);
}

TEST(RateLimits, ABurstOfTwiceTheRateThenTheRate) {
  RateLimiter limiter;
  int allowed = 0;
  // All 50 calls carry the same time, 1000 ms, so nothing is refilled between them and only the
  // burst of 2 x 10 passes.
  for (int i = 0; i < 50; ++i) allowed += limiter.Allow("a", 10, 1000);
  EXPECT_EQ(allowed, 20);
  // After 50 ms at 10 a second only half a request has been earned. The refusal must not lose that
  // half, or the call at 1100 would fail too.
  EXPECT_FALSE(limiter.Allow("a", 10, 1050));
  EXPECT_TRUE(limiter.Allow("a", 10, 1100));  // one more after a tenth of a second
  EXPECT_TRUE(limiter.Allow("b", 10, 1100));  // another key has its own bucket
}

TEST(Secrets, TokensAreRandomAndComparedWhole) {
  std::string a = NewToken(), b = NewToken();
  EXPECT_TRUE(LooksLikeToken(a));
  EXPECT_NE(a, b);
  EXPECT_FALSE(LooksLikeToken(a.substr(1)));
  // Sixty-four characters, the right length, but G is not a hexadecimal digit.
  EXPECT_FALSE(LooksLikeToken(std::string(63, 'a') + "G"));
  EXPECT_TRUE(ConstantTimeEqual(TokenHash(a), TokenHash(a)));
  EXPECT_FALSE(ConstantTimeEqual(TokenHash(a), TokenHash(b)));
  EXPECT_FALSE(ConstantTimeEqual("abc", "ab"));
  EXPECT_EQ(BearerToken("Bearer " + a), a);
  // Another scheme gives an empty token even though the text after it is a real one.
  EXPECT_EQ(BearerToken("Basic " + a), "");
}

TEST(Periods, DaysAndWeeksFromMondayInUtc) {
  const int64_t wed = 1798632000000;                         // 2026-12-30 12:00 UTC, a Wednesday
  // Twelve hours, or 43,200,000 ms, are taken off. The week's start lies a further two days,
  // 172,800,000 ms, back.
  EXPECT_EQ(PeriodStart(Period::Day, wed), 1798588800000);   // 2026-12-30 00:00
  EXPECT_EQ(PeriodStart(Period::Week, wed), 1798416000000);  // Monday 2026-12-28 00:00
  // Zero lets the board of all time take the same path as the others, with a start that leaves
  // nothing out.
  EXPECT_EQ(PeriodStart(Period::All, wed), 0);
  EXPECT_FALSE(ParsePeriod("month"));
}

class Site : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("hoopfall-site-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "sub");
    std::ofstream(dir_ / "index.html") << "page";
    std::ofstream(dir_ / "hoopfall.0123456789.wasm") << "wasm";
    // Each variant has a different text, so the body alone tells which file was served.
    std::ofstream(dir_ / "hoopfall.0123456789.wasm.br") << "brotli";
    std::ofstream(dir_ / "hoopfall.0123456789.wasm.gz") << "gzip";
    std::ofstream(dir_ / ".secret.json") << "{}";
    std::ofstream(dir_ / "sub" / "x.js") << "x";
    std::ofstream(dir_ / "notes.txt") << "x";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(Site, OnlyTheFoldersOwnFilesWithTheirTypesCachingAndEncodings) {
  SiteFiles site(dir_.string());
  SiteAnswer index = site.Get("/", "");
  EXPECT_EQ(index.status, 200);
  EXPECT_EQ(index.body, "page");
  // The page keeps its name from one build to the next, so a browser has to ask again. A file with
  // the long number in its name may be kept for 31,536,000 seconds, which is 365 days.
  EXPECT_EQ(index.cacheControl, "no-cache");
  SiteAnswer wasm = site.Get("/hoopfall.0123456789.wasm", "gzip, deflate, br");
  EXPECT_EQ(wasm.type, "application/wasm");
  EXPECT_EQ(wasm.encoding, "br");
  EXPECT_EQ(wasm.body, "brotli");
  EXPECT_EQ(wasm.cacheControl, "public, max-age=31536000, immutable");
  // A quality of 0 means "do not send this", so br is passed over although it is named and its
  // file exists.
  EXPECT_EQ(site.Get("/hoopfall.0123456789.wasm", "br;q=0, gzip").body, "gzip");
  EXPECT_EQ(site.Get("/hoopfall.0123456789.wasm", "identity").body, "wasm");
  // A hidden file, a file in a subfolder, a type that is not served, a path leading out of the
  // folder, a compressed variant asked for by name, a missing file and a folder. All get the same
  // 404, which does not tell whether the file exists.
  for (const char* refused : {"/.secret.json", "/sub/x.js", "/notes.txt", "/../index.html",
                              "/hoopfall.0123456789.wasm.br", "/missing.js", "/sub"})
    EXPECT_EQ(site.Get(refused, "").status, 404) << refused;
}

TEST(SiteHeaders, ThePolicyIsTheWebServersOwn) {
  // scripts/web-server.mjs serves the same site during development: one policy for both.
  std::ifstream in(std::string(HF_SOURCE_DIR) + "/scripts/web-server.mjs");
  std::string js((std::istreambuf_iterator<char>(in)), {});
  std::smatch m;
  // Takes the text between the brackets up to the first closing one, so no entry of the list may
  // contain that character.
  ASSERT_TRUE(std::regex_search(js, m, std::regex(R"(export const CSP = \[([^\]]*)\])")));
  // The match is copied into a named string because the iterator below keeps pointing into it
  // throughout the loop.
  std::string list = m[1], joined;
  std::regex item("\"([^\"]*)\"");
  // Joins the quoted entries with "; " as the header has them: "a", "b" becomes a; b.
  for (auto it = std::sregex_iterator(list.begin(), list.end(), item); it != std::sregex_iterator();
       ++it)
    joined += (joined.empty() ? "" : "; ") + (*it)[1].str();
  EXPECT_EQ(joined, kContentSecurityPolicy);
}

}  // namespace
