// Verify, as the server calls it: a recorded session replays in memory to the score it had,
// again and again whatever was verified in between, and a replay that cannot be trusted is
// refused with a reason.
#include "app/verify/verify.h"

#include <gtest/gtest.h>

#include "app/game_app.h"
#include "app/sim/session_driver.h"
#include "app/sim/sim_options.h"
#include "support/temp_folder.h"

namespace hf::app {
namespace {

struct Recorded {
  std::vector<uint8_t> bytes;
  RunReport run;
};

Recorded Record(float skill, uint64_t seed, int challenge = 0) {
  SimOptions so;
  so.autoplaySkill = skill;
  so.seed = seed;
  so.challenge = challenge;
  GameAppOptions o = ToGameAppOptions(so, HostKind::Headless);
  GameApp app(o);
  std::string err;
  EXPECT_TRUE(app.Start(&err)) << err;
  SessionDriver driver(so, app, nullptr);
  EXPECT_TRUE(driver.Run(&err)) << err;
  EXPECT_EQ(driver.runs().size(), 1u);
  return {app.LastRunReplay(), driver.runs().empty() ? RunReport{} : driver.runs().back()};
}

TEST(Verify, ARecordedRunReplaysToItsScoreEveryTime) {
  const Recorded runs[] = {Record(0.9f, 4), Record(0.5f, 9), Record(1.0f, 2, 7)};
  for (int round = 0; round < 2; ++round)
    for (const Recorded& r : runs) {
      replay::Verdict v = replay::Verify(r.bytes, {});
      ASSERT_TRUE(v.ok) << v.reason;
      EXPECT_EQ(v.score, r.run.score);
      EXPECT_EQ(v.runFrames, r.run.frames);
      EXPECT_EQ(v.challenge, r.run.challenge);
      EXPECT_EQ(v.completed, r.run.completed);
      EXPECT_EQ(v.runs, 1);
      EXPECT_GT(v.frames, r.run.frames);
    }
  EXPECT_EQ(runs[2].run.challenge, 7);
}

// A session played by a script from a stored best score (a revive needs one to beat).
std::vector<uint8_t> RecordScript(const char* script, float skill, uint64_t seed) {
  test::TempFolder dir("hoopfall-verify");
  dir.Write("settings.json", "{\"bestScore\": 2}\n");
  SimOptions so;
  so.autoplaySkill = skill;
  so.seed = seed;
  so.scriptPath = std::string(HF_SOURCE_DIR "/tests/app/scripts/") + script;
  so.ads = "always";
  so.video = 1;
  GameAppOptions o = ToGameAppOptions(so, HostKind::Headless);
  o.settingsDir = dir.path();
  GameApp app(o);
  std::string err;
  EXPECT_TRUE(app.Start(&err)) << err;
  SessionDriver driver(so, app, nullptr);
  EXPECT_TRUE(driver.Run(&err)) << err;
  return app.recorder().Session();
}

// What verification leaves out (the net's cloth, the particles) only draws: every figure of
// the run is the same when it is simulated too.
TEST(Verify, LeavingOutWhatOnlyDrawsChangesNothingOfTheRun) {
  const std::vector<uint8_t> sessions[] = {Record(0.9f, 4).bytes, Record(0.3f, 12).bytes,
                                           Record(1.0f, 2, 7).bytes, Record(1.0f, 5, 30).bytes,
                                           RecordScript("revive_taken.txt", 0.05f, 2)};
  for (const std::vector<uint8_t>& bytes : sessions) {
    const replay::Verdict lean = replay::Verify(bytes, {});
    const replay::Verdict full = replay::Verify(bytes, {.looks = true});
    ASSERT_TRUE(lean.ok && full.ok) << lean.reason << full.reason;
    EXPECT_GT(lean.throws, 0);
    EXPECT_EQ(lean.score, full.score);
    EXPECT_EQ(lean.frames, full.frames);
    EXPECT_EQ(lean.runFrames, full.runFrames);
    EXPECT_EQ(lean.throws, full.throws);
    EXPECT_EQ(lean.gameoverFrame, full.gameoverFrame);
    EXPECT_EQ(lean.completed, full.completed);
    EXPECT_EQ(lean.runs, full.runs);
  }
}

TEST(Verify, RefusesWhatItCannotTrust) {
  const Recorded r = Record(0.7f, 3);
  std::vector<uint8_t> cut(r.bytes.begin(), r.bytes.end() - 9);
  replay::Verdict v = replay::Verify(cut, {});
  EXPECT_FALSE(v.ok);
  EXPECT_NE(v.reason.find("cut short"), std::string::npos) << v.reason;

  v = replay::Verify(r.bytes, {.maxBytes = 16});
  EXPECT_FALSE(v.ok);
  EXPECT_NE(v.reason.find("larger than"), std::string::npos) << v.reason;

  v = replay::Verify(r.bytes, {.maxFrames = 100});
  EXPECT_FALSE(v.ok);
  EXPECT_NE(v.reason.find("frames"), std::string::npos) << v.reason;

  const std::string junk = "GET / HTTP/1.1\r\n";
  v = replay::Verify(std::span(reinterpret_cast<const uint8_t*>(junk.data()), junk.size()), {});
  EXPECT_FALSE(v.ok);
  EXPECT_FALSE(v.reason.empty());
}

}  // namespace
}  // namespace hf::app
