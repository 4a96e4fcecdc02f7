// The prize machine on the virtual clocks with scripted draws: outcomes, the timeline, the
// endings, the recharge steps, and the guards of stored steps and earned spins.
#include <gtest/gtest.h>

#include <cmath>

#include "customization/prize_machine_fixture.h"
#include "platform/core/log.h"
#include "platform/storage/file_settings_store.h"
#include "support/temp_folder.h"

using namespace hf;
using namespace hf::test;

namespace {

// Rounds in the same way as the rig's Seconds, so a time in a test and a stretch of frames agree:
// kFrame(3.2) is 192.
constexpr int kFrame(double seconds) { return int(seconds * 60 + 0.5); }

struct Machine : ::testing::Test {
  MachineRig r;
  void SetUp() override { r.Build(); }
  PrizeMachineController& m() { return *r.machine; }
  std::string Status() const { return r.machine->prizeStatusField->text; }
  // Lamp i sets bit i, so 0b0111 means lamps 0, 1 and 2 are lit and lamp 3 is not.
  int Lit() const {
    int mask = 0;
    for (int i = 0; i < 4; ++i)
      if (r.machine->lamps[size_t(i)]->color() != kLampOff) mask |= 1 << i;
    return mask;
  }
};

TEST_F(Machine, FirstSpinEverWinsAndUnlocksBeforeTheWheelsTurn) {
  r.engine.random.Script({0.01f, 0.9f, 0.0f});  // a win; of BALL, HOOP, NET the net; NetR
  int64_t start = r.engine.time.frameCount;
  m().Launch(true);
  EXPECT_TRUE(m().processing);
  EXPECT_EQ(r.Results(), (std::vector<int>{2, 2, 2}));
  EXPECT_EQ(m().wonItem->name(), "NetR");
  EXPECT_EQ(m().wonItemType, ItemType::NET);
  EXPECT_EQ(r.store.GetInt("NetR", 0), 1) << "unlocked at launch";
  EXPECT_TRUE(r.reviewAsked);
  EXPECT_TRUE(m().prizeBackButton->activeSelf()) << "the way back stays through the spin";
  EXPECT_FALSE(m().prizeLaunchButton->activeSelf());

  r.Seconds(5.1);
  EXPECT_EQ(Status(), "JACKPOT!");
  auto happy = r.Plays("machine_happy");
  ASSERT_EQ(happy.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(happy[size_t(i)]->pitch, 1 + 0.1f * float(i), 1e-5f);
  EXPECT_NEAR(happy[0]->frame - start, kFrame(3.2), 1);
  EXPECT_NEAR(happy[2]->frame - start, kFrame(4.4), 1);
  EXPECT_EQ(r.Plays("FIREWORK").size(), 1u);

  r.Seconds(3.3);
  ASSERT_EQ(r.infoOpened.size(), 1u);
  EXPECT_NEAR(r.infoOpened[0] - start, kFrame(8.2), 2);
  EXPECT_FALSE(m().processing);
  EXPECT_TRUE(m().prizeBackButton->activeSelf());
  EXPECT_FALSE(m().prizeStatusField->node()->activeSelf());
}

TEST_F(Machine, TimelineOfOneSpin) {
  int64_t start = r.engine.time.frameCount;
  r.engine.random.Script({0.01f, 0.0f, 0.0f});
  m().Launch(true);
  r.Seconds(6);
  // Frame of the i-th play of a clip, counted from the launch, or -1 if it was not played that
  // often. The -1 lets a test state that a sound has not come yet without reading past the list.
  auto at = [&](const char* clip, size_t i = 0) {
    auto p = r.Plays(clip);
    return p.size() > i ? int(p[i]->frame - start) : -1;
  };
  EXPECT_EQ(at("machine_lever"), 0);
  EXPECT_FLOAT_EQ(r.Plays("machine_lever")[0]->pitch, 1.5f);
  EXPECT_NEAR(at("machine_start"), kFrame(0.2), 1);
  // Each wheel's start sound, at its own pitch (wheel 0's ticks come between them).
  for (int i = 0; i < 3; ++i) {
    // Pitch identifies the wheel: 1, 1.05 and 1.1, with a tolerance far below the gap of 0.05.
    // Wheel 2 should start at 0.4 seconds, frame 24; a wheel that stays silent leaves -1 and
    // fails.
    int first = -1;
    for (const PlayedClip* p : r.Plays("wheel_spin"))
      if (std::fabs(p->pitch - (1 + 0.05f * float(i))) < 1e-4f) {
        first = int(p->frame - start);
        break;
      }
    EXPECT_NEAR(first, kFrame(0.2 + 0.1 * i), 1) << "wheel " << i;
  }
  EXPECT_NEAR(at("machine_jackpot"), kFrame(5.0), 1);
  EXPECT_EQ(at("machine_pre_item"), -1) << "1.4 s into the ending";
  // The spin is now at 6.5 seconds. The ending began at 5.0 and the sound is due 1.4 seconds into
  // it, at 6.4.
  r.Seconds(0.5);
  EXPECT_NEAR(at("machine_pre_item"), kFrame(6.4), 1);
}

// Losses: the stored step is past 0, so a draw of 0.5 or less loses.
TEST_F(Machine, LossesLightALampPerMatchedStop) {
  struct Case {
    float a, b, c;
    std::vector<int> results;
    int lit;
    float scale;
  } cases[] = {
      {0.1f, 0.1f, 0.5f, {0, 0, 1}, 0b0111, 0.9f},  // A A B
      {0.1f, 0.5f, 0.1f, {0, 1, 0}, 0b0011, 0.8f},  // A B A
      {0.5f, 0.1f, 0.1f, {1, 0, 0}, 0b0011, 0.8f},  // B A A
      {0.9f, 0.9f, 0.9f, {2, 2, 0}, 0b0111, 0.9f},  // three equal: the third drawn again
  };
  for (const Case& c : cases) {
    MachineRig rig;
    rig.Build();
    rig.store.SetInt("prizeStep", 1);
    rig.engine.random.Script({0.5f, c.a, c.b, c.c, 0.2f});
    rig.machine->Launch(false);
    EXPECT_EQ(rig.Results(), c.results);
    rig.Seconds(4.8);
    EXPECT_NEAR(rig.machine->node()->localScale().x, c.scale, 1e-4f);
    int lit = 0;
    for (int i = 0; i < 4; ++i)
      if (rig.machine->lamps[size_t(i)]->color() != kLampOff) lit |= 1 << i;
    EXPECT_EQ(lit, c.lit);
    rig.Seconds(0.3);
    EXPECT_EQ(rig.machine->prizeStatusField->text, "TRY AGAIN");
    EXPECT_EQ(rig.machine->confettiParticleSystem->particleCount(), 0u)
        << "matched stops of a losing spin throw no confetti";
    EXPECT_FALSE(rig.machine->lastJackpot());
    EXPECT_TRUE(rig.infoOpened.empty());
    EXPECT_EQ(
        rig.store.GetInt("BallR", 0) + rig.store.GetInt("HoopR", 0) + rig.store.GetInt("NetR", 0),
        0);
  }
}

TEST_F(Machine, TryAgainBringsTheButtonsBack) {
  r.store.SetInt("prizeStep", 1);
  r.engine.random.Script({0.2f, 0.1f, 0.5f, 0.9f});
  m().Launch(false);
  r.Seconds(5.1);
  EXPECT_EQ(m().prizeLaunchButtonVideo->localScale().x, 0);
  r.Seconds(0.2);
  EXPECT_FALSE(m().processing);
  ASSERT_FALSE(r.refreshed.empty());
  r.Seconds(1);
  EXPECT_EQ(Status(), "TRY AGAIN") << "long enough to be read";
  r.Seconds(PrizeMachineController::kTryAgainSeconds - 1);
  EXPECT_EQ(m().prizeLaunchButtonVideo->localScale().x, 1);
  r.Seconds(0.6);
  EXPECT_FALSE(m().prizeStatusField->node()->activeSelf());
}

// Leaving mid-spin: the outcome drawn at the start stands (the skin stays unlocked), the show
// stops at once and nothing of it follows later (no won-item page over another screen).
TEST_F(Machine, ASpinLeftMidwayKeepsItsOutcomeAndStopsItsShow) {
  r.engine.random.Script({0.01f, 0.9f, 0.0f});  // the first spin: a net, NetR
  m().Launch(true);
  r.Seconds(3);
  m().Abandon();
  EXPECT_FALSE(m().processing);
  EXPECT_EQ(r.store.GetInt("NetR", 0), 1);
  EXPECT_EQ(r.store.GetInt("prizeStep", 0), 1) << "the free spin was spent";
  EXPECT_EQ(r.Results(), (std::vector<int>{2, 2, 2}));
  r.Seconds(10);
  EXPECT_TRUE(r.infoOpened.empty());
  EXPECT_FALSE(m().prizeStatusField->node()->activeSelf());
  EXPECT_EQ(m().node()->localScale(), Vec3(1));
  m().Abandon();  // idle: nothing to cut
  EXPECT_FALSE(m().processing);
}

TEST_F(Machine, FreeSpinsRechargeAlongTheTable) {
  // Steps 0, 1 and 2 pick the reload times, and step 2 repeats itself, so the third and fourth
  // spins both wait 3600 seconds. Launch does not itself wait for the timer: the next spin here
  // follows long before the previous reload is over.
  const int reload[] = {60, 360, 3600, 3600};
  const int step[] = {1, 2, 2, 2};
  for (int i = 0; i < 4; ++i) {
    m().Launch(true);
    EXPECT_NEAR(double(r.timer->RemainingMicros()) / 1e6, reload[i], 0.05) << "spin " << i;
    EXPECT_EQ(r.store.GetInt("prizeStep", -1), step[i]);
    // Long enough for either ending, as the longer one, a jackpot, is over before 8.4 seconds. A
    // launch during a spin would be refused and the table would fall out of step.
    r.Seconds(9);
    ASSERT_FALSE(m().processing);
  }
}

TEST_F(Machine, AVideoSpinLeavesStepAndTimerAlone) {
  m().Launch(true);
  r.Seconds(9);
  // Put back to 0 by hand, so the next launch shows both halves of the rule: a spin without the
  // free flag reads the step for its odds but does not advance it.
  r.store.SetInt("prizeStep", 0);
  int64_t remaining = r.timer->RemainingMicros();
  r.engine.random.Script({0.01f, 0.0f, 0.0f});
  m().Launch(false);
  EXPECT_TRUE(m().lastJackpot()) << "a step of 0 still wins like a first spin";
  EXPECT_EQ(r.store.GetInt("prizeStep", -1), 0);
  EXPECT_NEAR(double(r.timer->RemainingMicros()), double(remaining), 1e5);
}

TEST_F(Machine, WithOnlyNetsLockedAWinShowsNets) {
  r.store.SetInt("BallR", 1);
  r.store.SetInt("HoopR", 1);
  EXPECT_TRUE(m().HasPrizeLeft());
  // With every kind available a second draw of 0.0 would give the first kind, the balls. Here nets
  // are the one kind left, so the same draw shows icon 2.
  r.engine.random.Script({0.01f, 0.0f, 0.0f});
  m().Launch(true);
  EXPECT_EQ(r.Results(), (std::vector<int>{2, 2, 2}));
  EXPECT_EQ(m().wonItem->name(), "NetR");
  r.Seconds(9);
  // A draw of 0.99 lies above the 0.5 that still loses, so the missing jackpot comes from the
  // empty list of prizes and not from the odds.
  r.engine.random.Script({0.99f});
  m().Launch(false);
  EXPECT_FALSE(m().lastJackpot()) << "only challenge skins are left: nothing to win";
  EXPECT_FALSE(m().HasPrizeLeft());
}

TEST_F(Machine, RefusedLaunchesDoNothing) {
  m().Launch(true);
  size_t plays = r.played.size();
  auto results = r.Results();
  // Free or not, a launch during a spin is turned away before it draws icons or plays a sound.
  m().Launch(true);
  m().Launch(false);
  EXPECT_EQ(r.played.size(), plays);
  EXPECT_EQ(r.Results(), results);

  // The default of -1 read below shows that the refused launch did not even write a first step.
  MachineRig offline(std::nullopt);
  offline.Build();
  offline.machine->Launch(true);
  EXPECT_FALSE(offline.machine->processing) << "no server time, no free spin";
  EXPECT_EQ(offline.store.GetInt("prizeStep", -1), -1);
}

// A step outside the table is clamped into it; text where the step belongs is said, and read
// as the number it spells, else as the last step: never as the first spin's sure win.
TEST_F(Machine, AStoredStepOutsideTheTableOrAsTextIsBroughtIntoIt) {
  struct Case {
    int stored;
    const char* text;  // stored as text instead, when given
    int reload, next;
  } cases[] = {{7, nullptr, 3600, 2}, {-3, nullptr, 60, 1}, {2, nullptr, 3600, 2},
               {0, "1", 360, 2},      {0, "abc", 3600, 2},  {0, "", 3600, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : std::to_string(c.stored));
    MemoryLogSink sink;
    log::SetSink(&sink);
    MachineRig rig;
    rig.Build();
    if (c.text)
      rig.store.SetString("prizeStep", c.text);
    else
      rig.store.SetInt("prizeStep", c.stored);
    rig.machine->Launch(true);
    EXPECT_NEAR(double(rig.timer->RemainingMicros()) / 1e6, c.reload, 0.05);
    EXPECT_EQ(rig.store.GetInt("prizeStep", -9), c.next);
    log::SetSink(nullptr);
    EXPECT_EQ(sink.lines.size(), c.text ? 1u : 0u);
    if (c.text && !sink.lines.empty())
      EXPECT_NE(sink.lines[0].find("prizeStep"), std::string::npos) << sink.lines[0];
  }
}

// The won skin, the countdown's end and the next step go out in one write: a kill can keep
// all of them or none, never the skin with the free spin still offered.
TEST(MachineStore, AFreeSpinIsOneSaveOfSkinCountdownAndStep) {
  TempFolder folder;
  MachineRig rig;
  FileSettingsStore file(folder.path());
  rig.engine.SetService<SettingsStore>(&file);
  rig.Build();
  const int before = file.saves();
  rig.engine.random.Script({0.01f, 0.9f, 0.0f});  // a win: NetR
  rig.machine->Launch(true);
  EXPECT_EQ(file.saves() - before, 1);
  FileSettingsStore disk(folder.path());  // what a relaunch after a kill would read
  EXPECT_EQ(disk.GetInt("NetR", 0), 1);
  EXPECT_EQ(disk.GetInt("prizeStep", 0), 1);
  EXPECT_NE(disk.GetString("prizeMachineTimer", "0"), "0");
  rig.engine.scene.Clear();
  rig.engine.SetService<SettingsStore>(&rig.store);
}

TEST_F(Machine, AWinEndsInAJackpotWhateverTheScaleSays) {
  r.engine.random.Script({0.01f, 0.0f, 0.0f});
  m().Launch(true);
  r.Seconds(4.9);
  // Set 0.1 seconds before the ending. The outcome has to come from the draw made at launch, since
  // a size can be changed by other animations.
  m().node()->SetLocalScale(Vec3(0.95f));  // a stray step of some other tween
  r.Seconds(0.2);
  EXPECT_EQ(Status(), "JACKPOT!");
  r.Seconds(3.3);
  EXPECT_EQ(r.infoOpened.size(), 1u);
}

TEST_F(Machine, AVideoWatchedDuringASpinIsKeptForTheNextIdleMoment) {
  m().Launch(true);
  // Called while the wheels turn, so the spin is remembered instead of started. It then waits for
  // two conditions: the machine is idle and the screen hook answers true.
  m().LaunchEarned();
  EXPECT_TRUE(m().earnedSpinPending());
  r.Seconds(5.3);      // the first spin ends in "TRY AGAIN" or a jackpot; either way it ends
  r.onScreen = false;  // and the player looks at something else meanwhile
  r.Seconds(4);
  EXPECT_FALSE(m().processing);
  EXPECT_TRUE(m().earnedSpinPending());
  r.onScreen = true;
  // One frame is enough once the screen is back, which shows that the waiting spin is looked at on
  // each idle frame.
  r.Frames(1);
  EXPECT_TRUE(m().processing);
  EXPECT_FALSE(m().earnedSpinPending());
}

TEST_F(Machine, InitRestartsTheIdleChase) {
  r.Frames(1);
  int seen = 0;
  for (int f = 0; f < 40; ++f) {
    r.Frames(1);
    // Gathers the lamps seen over 40 frames, while the check below looks at each frame by itself.
    // Together they ask for a light that moves: at most two lamps at a time, yet all four in the
    // end.
    seen |= Lit();
    int lit = Lit();
    EXPECT_LE(__builtin_popcount(unsigned(lit)), 2) << "a chase, not a flash of all";
  }
  EXPECT_EQ(seen, 0b1111);
}

}  // namespace
