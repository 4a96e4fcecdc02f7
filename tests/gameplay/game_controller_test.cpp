// The run controller's rules: throwing cadence, bursts, combos and their sounds, the revive
// decision, game over with the best score, the cross-promotion square, the miss marker and
// the pool.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "challenges/challenges_controller.h"
#include "customization/prize_machine_controller.h"
#include "customization/prize_machine_lamp_controller.h"
#include "customization/shop_controller.h"
#include "customization/slot_wheel_controller.h"
#include "gameplay/sound_controller.h"
#include "persistence/storage.h"
#include "persistence/timer_controller.h"
#include "platform/core/log.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/particles/particle_system.h"
#include "platform/storage/file_settings_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"
#include "rig/player_controller.h"
#include "services/global_manager.h"
#include "support/real_scene.h"
#include "ui/run_screens.h"
#include "ui/widgets/saving_notice.h"

using namespace hf;
using namespace hf::test;

namespace {

// The real game at its menu with its publisher scripted and a flat difficulty curve (curve 0:
// the first throw on the 91st step of a run, then every 90th), unless a test gives its own.
void Begin(RealScene& s, AnimationCurve difficulty = AnimationCurve::Constant(0)) {
  s.scriptPublisher = true;
  s.Start();
  // The curve is replaced after Start and before a test begins its run, so the throws of that run
  // already follow it.
  s.gc->difficulty = std::move(difficulty);
}
// The stored best score the game wakes with.
void StoredBest(RealScene& s, int best) { s.stored.ints.push_back({"bestScore", best}); }

// Each test gets its own scene, calls the controller directly and moves time on in frames, 60 to
// the second. StoredBest has to come before Begin, because the score is read when the game starts.
struct Run : ::testing::Test {
  RealScene s;
  // This is the same frame count that startFrame and the recorded throws use, so they can be
  // subtracted from one another.
  int64_t Now() { return s.engine().time.frameCount; }
  // Runs the per-frame steps before the next regular throw (curve 0: the 91st step of the
  // run, then every 90th), so that draws scripted now are the throw's own.
  void UpToTheNextThrow() {
    // Holds for curve 0 with a regular throw as the last one recorded. After a burst the next
    // throw comes later than 90 frames, and a cleared list makes the helper count from the start
    // of the run again.
    int64_t next = s.observer.throws.empty() ? s.gc->stats().startFrame + 91
                                             : s.observer.throws.back().first + 90;
    // Stops one frame short. With a start at frame 100 and nothing thrown, next is 191 and 90
    // frames run, so the caller's following Frames(1) makes the throw.
    s.Frames(int(next - Now() - 1));
  }
  // Plain catches that count towards a burst; the points are taken back so that a ball
  // falling past the hoop is, as before the first point, no miss.
  void CatchesWithoutPoints(int n) {
    for (int i = 0; i < n; ++i) s.gc->Score(false);
    s.gc->score = 0;
  }
  // Ends the run on a counted miss and waits out the pause before the revive decision.
  void MissAndWait(float pauseSeconds = 1.0f) {
    s.gc->Miss(Vec3(-3, 0, 1), true);
    // The decision falls after 60 frames for the default pause, and the extra frame makes sure it
    // has been taken.
    s.Frames(int(pauseSeconds * 60) + 1);
  }
  // A run of 30 against a best of 50 ends with the revive offered.
  void EndOnTheReviveOffer() {
    // 30 lies above a fifth of 50 and not above 50, so with a video ready the offer is due. The
    // stored best has to be in place before Begin.
    StoredBest(s, 50);
    s.publisher.videoReady = true;
    Begin(s);
    s.StartRun();
    // Writing the score directly leaves the combo and the count of caught balls as they were.
    s.gc->score = 30;
    MissAndWait();
  }
};

// In the table first is one more than interval, because the opening throw takes one step more than
// the ones that follow.
struct Cadence {
  float curve;
  int first;      // per-frame step of the run that throws the first ball
  int interval;   // frames between the following throws
  int speed = 0;  // a challenge run's SPEED (the curve then counts for nothing); 0: default
};

class CadenceTest : public ::testing::TestWithParam<Cadence> {};

TEST_P(CadenceTest, ThrowsOnTheThresholdStepThenEveryInterval) {
  const Cadence c = GetParam();
  RealScene s;
  Begin(s, AnimationCurve::Constant(c.curve));
  s.HoldPhysics();  // no ball caught or missed: the run goes on
  s.StartRun();
  if (c.speed > 0) {
    // A goal of 1000 is out of reach while the balls are held, so the run cannot complete in the
    // middle of the measurement.
    const Challenge fast{{ChallengeGoalType::SCORE, 1000}, {{ChallengeEffectType::SPEED, c.speed}}};
    s.gc->StartGame(GameMode::CHALLENGE, &fast, 1);
  }
  // Read after the last StartGame, since a challenge row starts a second run and its steps count
  // from there.
  int64_t start = s.engine().time.frameCount;
  // Just long enough for four throws: with 91 and 90 that is 361 frames, with throws at 91, 181,
  // 271 and 361 and the fifth not due until 451.
  s.Frames(c.first + 3 * c.interval);
  ASSERT_EQ(s.observer.throws.size(), 4u);
  for (size_t i = 0; i < 4; ++i)
    EXPECT_EQ(s.observer.throws[i].first - start, c.first + int64_t(i) * c.interval)
        << "throw " << i;
}

// Curve 0.5 lies midway between 90 and 25, at 57.5, and gives 58 whole frames. The rows for speeds
// 1 and 4 carry the opposite curve: speed 1 keeps 90 where curve 1 would give 25, and speed 4
// gives 25 where curve 0 would give 90.
INSTANTIATE_TEST_SUITE_P(Curve, CadenceTest,
                         ::testing::Values(Cadence{0, 91, 90}, Cadence{1, 26, 25},
                                           Cadence{0.5f, 59, 58}, Cadence{1, 91, 90, 1},
                                           Cadence{0, 70, 69, 2}, Cadence{0, 48, 47, 3},
                                           Cadence{0, 26, 25, 4}));

TEST_F(Run, NoRandomBurstUpToTenCaughtBalls) {
  Begin(s);
  s.StartRun();
  // Ten is the last count without bursts; the next test uses eleven.
  CatchesWithoutPoints(10);
  UpToTheNextThrow();
  // The same draw starts a burst once eleven balls are caught, so here it is the count that holds
  // the burst back.
  s.engine().random.Script({0.99f});
  s.Frames(1);
  ASSERT_EQ(s.observer.throws.size(), 1u);
  // Twenty frames are enough for the rest of a burst to arrive, as the next test shows, so a
  // second throw would be seen by now.
  s.Frames(20);
  EXPECT_EQ(s.observer.throws.size(), 1u) << "no burst ball follows";
  // Still 10: a burst would have taken its size off this count.
  EXPECT_EQ(s.gc->ballsThrown(), 10);
}

TEST_F(Run, BurstOfThreeTakesItsSizeOffAndComesFromOnePlace) {
  Begin(s);
  s.StartRun();
  CatchesWithoutPoints(11);
  UpToTheNextThrow();
  s.engine().random.Script({0.0f, 0.8f});  // no burst, thrown at 1.5
  s.Frames(1);
  ASSERT_EQ(s.observer.throws.size(), 1u);
  ASSERT_FLOAT_EQ(s.observer.throws[0].second, 1.5f);
  UpToTheNextThrow();
  // Cleared after UpToTheNextThrow, which needs the last recorded throw to find the next one. From
  // here on the list holds the burst alone.
  s.observer.throws.clear();
  s.engine().random.Script({0.99f, 0.9f});  // a burst, of 3
  s.Frames(1);
  // 11 caught balls less the burst's 3 leave 8, taken off at once when the burst starts and not
  // ball by ball.
  EXPECT_EQ(s.gc->ballsThrown(), 8);
  EXPECT_EQ(s.observer.throws.size(), 1u) << "two of the burst still to come";
  s.Frames(20);
  ASSERT_EQ(s.observer.throws.size(), 3u);
  // The burst reuses 1.5, the place of the throw before it, for all three balls; no draw is
  // scripted for a new place.
  for (auto& t : s.observer.throws) EXPECT_FLOAT_EQ(t.second, 1.5f);

  // The next regular throw comes 45 frames later than a regular interval would give.
  int64_t last = s.observer.throws.back().first;
  // The next throw is due 135 frames after the burst's last ball, so 200 frames reach it.
  s.Frames(200);
  ASSERT_GE(s.observer.throws.size(), 4u);
  EXPECT_EQ(s.observer.throws[3].first - last, 90 + 45);
}

TEST_F(Run, BurstStartedBeforeAMissFinishesAfterIt) {
  Begin(s);
  s.StartRun();
  // Twenty catches are well past the ten below which no burst can start.
  for (int i = 0; i < 20; ++i) s.gc->Score(false);
  // Any score above zero will do: at zero the miss below would be ignored and the run would go on.
  s.gc->score = 5;
  UpToTheNextThrow();
  s.engine().random.Script({0.99f, 0.9f});
  s.Frames(1);
  // Comes right after the first ball of the burst, with two still to be thrown.
  s.gc->Miss(Vec3(-3, 0, 0), false);
  EXPECT_FALSE(s.gc->playing);
  s.Frames(30);
  // The two remaining balls are thrown although playing is already false, so late balls can reach
  // the hoop after the run has ended.
  EXPECT_EQ(s.observer.throws.size(), 3u);
}

TEST_F(Run, PerfectStreakPointsThenPlainCatch) {
  Begin(s);
  s.StartRun();
  for (int i = 0; i < 4; ++i) s.gc->Score(true);
  s.gc->Score(false);
  // Each pair is the points given and whether the catch was perfect. The nth perfect in a row is
  // worth n + 1, a plain catch 1: 2 + 3 + 4 + 5 + 1 = 15.
  std::vector<std::pair<int, bool>> expected = {
      {2, true}, {3, true}, {4, true}, {5, true}, {1, false}};
  EXPECT_EQ(s.observer.scores, expected);
  EXPECT_EQ(s.gc->score, 15);
  EXPECT_EQ(s.gc->stats().combo, 0);
  EXPECT_EQ(s.gc->stats().comboExtra, 0);
  // Counts caught balls and not points: five catches, though the score is 15.
  EXPECT_EQ(s.gc->ballsThrown(), 5);
  EXPECT_EQ(s.ui->runScreens->parts().gameplayScoreField->text, "15");
  // The plain catch resets the running combo, but the longest streak and the total of perfects
  // stay for the whole run.
  EXPECT_EQ(s.gc->stats().longestStreak, 4);
  EXPECT_EQ(s.gc->stats().perfects, 4);
}

// The flame burns while the streak lasts: a plain catch or the miss that ends the run puts it
// out (so none burns over the revive offer, the game-over screen or the menu), and the record
// confetti ends when the game-over screen is left.
TEST_F(Run, EffectsEndWithTheirMoment) {
  // The run scores 9 + 1 + 9 = 19, which beats 5 and so brings the record confetti on the
  // game-over screen.
  StoredBest(s, 5);
  Begin(s);
  s.StartRun();
  auto burning = [&] {
    return std::any_of(s.player->comboEffects.begin(), s.player->comboEffects.end(),
                       [](ParticleSystem* e) { return e->isPlaying(); });
  };
  for (int i = 0; i < 3; ++i) s.gc->Score(true);
  s.Frames(30);
  ASSERT_TRUE(s.player->comboEffects[2]->isPlaying());
  s.gc->Score(false);
  EXPECT_FALSE(burning()) << "after a plain catch";
  // The flame is lit again so that the miss has something to put out; the plain catch has already
  // ended the first one.
  for (int i = 0; i < 3; ++i) s.gc->Score(true);
  ASSERT_TRUE(burning());
  MissAndWait();
  EXPECT_FALSE(burning()) << "after the miss";
  // Whichever way the revive decision went, the run must reach the game-over screen, so an offer
  // is turned down here.
  if (s.ui->runScreens->parts().reviveContainer->activeSelf()) s.gc->SkipRevive();
  s.Frames(120);
  ASSERT_TRUE(s.gc->newRecord);
  EXPECT_FALSE(burning()) << "on the game-over screen";
  ASSERT_TRUE(s.ui->runScreens->parts().confettiParticles->isPlaying());
  s.Frames(30);
  s.gc->Restart();
  s.Frames(1);
  EXPECT_FALSE(s.ui->runScreens->parts().confettiParticles->isPlaying());
  // Stopping the emitter would still let live particles finish; an empty system on a hidden node
  // shows that nothing is left on the menu.
  EXPECT_EQ(s.ui->runScreens->parts().confettiParticles->particleCount(), 0u);
  EXPECT_FALSE(s.ui->runScreens->parts().confettiParticles->node()->activeInHierarchy());
  EXPECT_FALSE(burning()) << "on the menu";
}

TEST_F(Run, FirePerfectsPlayTheirSoundsWithRisingPitch) {
  Begin(s);
  s.StartRun();
  s.gc->Score(true);
  s.gc->Score(true);
  // The first two perfects each give a heavy impact; the third, which lights the fire, ends on
  // Success instead.
  EXPECT_EQ(s.haptics->played,
            (std::vector<HapticKind>{HapticKind::HeavyImpact, HapticKind::HeavyImpact}));
  s.audio.Silence();
  // Remembers how many plays came before, so that the list below holds the third catch's sounds
  // alone.
  size_t from = s.audio.plays.size();
  s.gc->Score(true);  // third: fire
  EXPECT_EQ(s.audio.ClipsSince(from),
            (std::vector<std::string>{s.Clip(Sounds::FIRE2), s.Clip(Sounds::FIRE_THROW),
                                      s.Clip(Sounds::PERFECT), s.Clip(Sounds::SWISH)}));
  EXPECT_FLOAT_EQ(s.audio.Last(s.Clip(Sounds::FIRE2))->volume, 0.5f);
  EXPECT_FLOAT_EQ(s.audio.Last(s.Clip(Sounds::PERFECT))->volume, 0.4f);
  EXPECT_FLOAT_EQ(s.audio.Last(s.Clip(Sounds::PERFECT))->pitch, 1.0f);
  EXPECT_FLOAT_EQ(s.audio.Last(s.Clip(Sounds::SWISH))->pitch, 1.0f);
  EXPECT_EQ(s.haptics->played.back(), HapticKind::Success);
  EXPECT_TRUE(s.gc->player->shakeTweenId.IsActive());
  s.audio.Silence();
  s.gc->Score(true);  // fourth
  // The pitch is 1.0 on the third perfect, the first with fire, and 0.1 higher on the fourth.
  EXPECT_NEAR(s.audio.Last(s.Clip(Sounds::PERFECT))->pitch, 1.1f, 1e-6);
  EXPECT_NEAR(s.audio.Last(s.Clip(Sounds::SWISH))->pitch, 1.1f, 1e-6);
  s.audio.Silence();
  s.gc->Score(false);
  EXPECT_FLOAT_EQ(s.audio.Last(s.Clip(Sounds::NET))->volume, 0.4f);
}

TEST_F(Run, ComboStateShowsOnEveryBallOfThePool) {
  Begin(s);
  s.StartRun();
  for (int i = 0; i < 3; ++i) s.gc->Score(true);
  // The whole pool is checked because any of its balls may be the next one thrown, and it has to
  // look right already.
  for (BallController* b : s.gc->balls) {
    EXPECT_FALSE(b->effects[0]->isPlaying());
    EXPECT_TRUE(b->effects[1]->isPlaying());
    EXPECT_TRUE(b->effects[2]->isPlaying());
    EXPECT_EQ(b->material->mainTexture, b->fireTex);
  }
  s.gc->Score(false);
  for (BallController* b : s.gc->balls) {
    for (ParticleSystem* e : b->effects) EXPECT_FALSE(e->isPlaying());
    EXPECT_EQ(b->material->mainTexture, b->defaultTex);
  }
}

TEST_F(Run, MissBeforeTheFirstPointIsIgnored) {
  // The score is still zero, so this call is ignored. The same call after one catch ends the run,
  // and the observer hears of that second miss alone.
  Begin(s);
  s.StartRun();
  s.gc->Miss(Vec3(-3, 0, 0), false);
  EXPECT_TRUE(s.gc->playing);
  s.gc->Score(false);
  s.gc->Miss(Vec3(-3, 0, 0), false);
  EXPECT_FALSE(s.gc->playing);
  EXPECT_EQ(s.observer.misses, 1);
}

// A record streak rewrites no file while the balls fly: the store takes it at the counted miss
// (or when the game leaves to the background), in a bounded number of writes whatever the run.
TEST_F(Run, ARecordStreakIsStoredWhenTheRunPausesNotAtEveryPerfect) {
  Begin(s);
  // The cast is to a reference and throws if the game runs on another kind of store, so the counts
  // below cannot come from the wrong one.
  FileSettingsStore& file = dynamic_cast<FileSettingsStore&>(GetSettings());  // the game's own
  s.StartRun();
  const int before = file.saves();
  // Opens a second store on the same directory, so it reads what has reached the disk and not what
  // the live store holds in memory.
  const auto onDisk = [&] { return FileSettingsStore(s.dir.path()).GetInt("bestStreak", 0); };
  for (int i = 0; i < 300; ++i) s.gc->Score(true);
  EXPECT_LE(file.saves() - before, 1);  // the challenge skins the tenth perfect wins
  // The live value is up to date at once, even though the file may still hold an older one.
  EXPECT_EQ(Storage::GetInt("bestStreak"), 300);
  // Going to the background is one of the moments that write the streak out, because the game may
  // not come back from there.
  s.engine().SetPaused(true);
  EXPECT_EQ(onDisk(), 300);
  s.engine().SetPaused(false);
  for (int i = 0; i < 20; ++i) s.gc->Score(true);
  // The streak is 320 in memory by now, but the file keeps 300 until the miss.
  EXPECT_EQ(onDisk(), 300);
  s.gc->Miss(Vec3(-3, 0, 1), true);
  EXPECT_EQ(onDisk(), 320);
  // One write for the skins, one for the pause and one for the miss, after 320 perfects.
  EXPECT_LE(file.saves() - before, 3);
}

TEST(Wiring, EachMissingReferenceIsNamedInOneLine) {
  RealScene s;
  Begin(s);
  // The scene starts with no gap, so what is reported later comes from the three lines that
  // follow.
  EXPECT_TRUE(s.engine().scene.CheckWiring().empty());
  // Two kinds of gap are made: two null references and a sound list that is one entry short.
  s.gc->player = nullptr;
  s.player->perfectRing = nullptr;
  s.sound->sounds.pop_back();
  MemoryLogSink lines;
  hf::log::SetSink(&lines);
  std::vector<std::string> missing = s.engine().scene.CheckWiring();
  // The sink is a local variable, so it is detached before the test ends and no later log line can
  // reach it after it is gone.
  hf::log::SetSink(nullptr);
  ASSERT_EQ(missing.size(), 3u);
  EXPECT_EQ(lines.lines.size(), 3u);
  for (const char* field :
       {"GameController.player", "PlayerController.perfectRing", "SoundController.sounds"})
    EXPECT_TRUE(lines.Contains(field)) << field;
}

// A hidden node holding a C: it never wakes, only its copy is asked for.
template <class C>
Node* Holding(RealScene& s) {
  Node* n = s.engine().scene.CreateNode("original");
  // Switched off before the component is added, so that adding it does not wake it.
  n->SetActive(false);
  n->AddComponent<C>();
  return n;
}

// The controllers, the services' manager and the parts of the prize machine (its drums, lamps
// and timer) and the saving notice are built in place and never copied: a copy asked for by mistake
// stops with the type's name instead of sharing references.
TEST(NeverCloned, ACopyOfAControllerStopsWithItsName) {
  struct Case {
    const char* type;
    // A plain function pointer, so that each row can name its own instance of the Holding
    // template.
    Node* (*holding)(RealScene&);
  };
  const Case cases[] = {
      {"GameController", &Holding<GameController>},
      {"ChallengesController", &Holding<ChallengesController>},
      {"PrizeMachineController", &Holding<PrizeMachineController>},
      {"SlotWheelController", &Holding<SlotWheelController>},
      {"PrizeMachineLampController", &Holding<PrizeMachineLampController>},
      {"TimerController", &Holding<TimerController>},
      {"GlobalManager", &Holding<GlobalManager>},
      {"SavingNotice", &Holding<SavingNotice>},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    RealScene s;
    Begin(s);
    Node* original = c.holding(s);
    // EXPECT_DEATH runs the copy in a child process and matches the text it prints on the way
    // down, so the loop goes on with the parent's scene intact.
    EXPECT_DEATH(s.engine().scene.Instantiate(*original),
                 std::string(c.type) + " is one of a kind");
  }
}

struct WrongStateCall {
  const char* what;
  bool afterCountedMiss;
  // Being a function pointer, it takes lambdas without captures only; a case reaches everything
  // through the scene it is given.
  void (*call)(RealScene&);
};

TEST(WrongState, CallsInTheWrongStateChangeNothing) {
  const WrongStateCall cases[] = {
      {"perfect catch after the counted miss", true, [](RealScene& s) { s.gc->Score(true); }},
      {"plain catch after the counted miss", true, [](RealScene& s) { s.gc->Score(false); }},
      {"miss after the counted miss", true, [](RealScene& s) { s.gc->Miss(Vec3(-3, 0, 0), true); }},
      {"miss before the first point", false,
       [](RealScene& s) { s.gc->Miss(Vec3(-3, 0, 0), false); }},
      {"late burst ball", true,
       [](RealScene& s) {
         // Drives the ball's own trigger handler and not Score, so the late catch takes the path
         // that a real ball takes through the hoop.
         BallController* late = s.gc->balls[0];
         late->perfect = true;
         late->OnTriggerEnter(*s.scoreTrigger);
       }},
  };
  for (const WrongStateCall& c : cases) {
    SCOPED_TRACE(c.what);
    RealScene s;
    Begin(s);
    s.StartRun();
    if (c.afterCountedMiss) {
      for (int i = 0; i < 3; ++i) s.gc->Score(true);  // on fire: a late catch would be loud
      s.gc->Miss(Vec3(-3, 0, 0), true);
    }
    // Taken after the setup, so the sounds, haptics and reports of the three perfects and the
    // first miss are not blamed on the call under test.
    const int score = s.gc->score, combo = s.gc->stats().combo, extra = s.gc->stats().comboExtra;
    const bool playing = s.gc->playing;
    const size_t sounds = s.audio.plays.size(), haptics = s.haptics->played.size();
    const size_t scores = s.observer.scores.size();
    const int misses = s.observer.misses;
    c.call(s);
    EXPECT_EQ(s.gc->score, score);
    EXPECT_EQ(s.gc->stats().combo, combo);
    EXPECT_EQ(s.gc->stats().comboExtra, extra);
    EXPECT_EQ(s.gc->playing, playing);
    EXPECT_EQ(s.audio.ClipsSince(sounds), std::vector<std::string>{});
    EXPECT_EQ(s.haptics->played.size(), haptics);
    EXPECT_EQ(s.observer.scores.size(), scores);
    EXPECT_EQ(s.observer.misses, misses);
  }
}

struct ReviveCase {
  int best, score;
  bool offered;
};

class ReviveQualification : public ::testing::TestWithParam<ReviveCase> {};

TEST_P(ReviveQualification, OfferedOnlyBetweenAFifthOfTheBestAndTheBest) {
  const ReviveCase c = GetParam();
  RealScene s;
  StoredBest(s, c.best);
  s.publisher.videoReady = true;
  Begin(s);
  s.StartRun();
  s.gc->score = c.score;
  s.gc->Miss(Vec3(-3, 0, 0), true);
  // One frame short of the 60-frame pause: neither the offer nor the game over may have come yet.
  s.Frames(59);
  EXPECT_FALSE(s.ui->runScreens->parts().reviveContainer->activeSelf());
  EXPECT_EQ(s.gc->gameoverCount(), 0);
  s.Frames(2);
  EXPECT_EQ(s.ui->runScreens->parts().reviveContainer->activeSelf(), c.offered);
  // The decision goes one way or the other: an offer holds the game over back, and without one the
  // run ends at once.
  EXPECT_EQ(s.gc->gameoverCount(), c.offered ? 0 : 1);
  EXPECT_EQ(s.analytics->Count("Game:ReviveSuggested"), c.offered ? 1 : 0);
  EXPECT_FLOAT_EQ(s.ui->runScreens->parts().gameplay->planeDistance, 2.6f);
}

// With a best of 50 a fifth is 10: 10 is too low, 11 and 50 qualify, and 51 is already a record.
// With a best of 0 any points are a record, so 5 gets no offer.
INSTANTIATE_TEST_SUITE_P(Table, ReviveQualification,
                         ::testing::Values(ReviveCase{50, 10, false}, ReviveCase{50, 11, true},
                                           ReviveCase{50, 50, true}, ReviveCase{50, 51, false},
                                           ReviveCase{0, 5, false}));

TEST_F(Run, NoVideoReadyGoesStraightToGameOver) {
  StoredBest(s, 50);
  // 30 against 50 would qualify for the offer, so the missing video alone decides here.
  s.publisher.videoReady = false;
  Begin(s);
  s.StartRun();
  s.gc->score = 30;
  MissAndWait();
  EXPECT_EQ(s.gc->gameoverCount(), 1);
  EXPECT_TRUE(s.ui->runScreens->parts().gameover->activeSelf());
}

TEST_F(Run, RevivedRunKeepsItsScoreAndIsNeverOfferedAgain) {
  StoredBest(s, 50);
  s.publisher.videoReady = true;
  Begin(s);
  s.StartRun();
  // Leaves 20 caught balls and a combo of 1, so the checks after the revive can tell what is kept
  // from what is reset.
  for (int i = 0; i < 19; ++i) s.gc->Score(false);
  s.gc->Score(true);
  s.gc->score = 30;
  MissAndWait();
  ASSERT_TRUE(s.ui->runScreens->parts().reviveContainer->activeSelf());
  // This starts the video and no more; the run resumes when the publisher reports that it was
  // watched to the end.
  s.gc->TryRevive();
  ASSERT_TRUE(s.publisher.videoPending());
  s.publisher.FinishVideo(true);
  EXPECT_TRUE(s.gc->playing);
  EXPECT_TRUE(s.gc->stats().revived);
  EXPECT_EQ(s.gc->stats().combo, 0);
  EXPECT_EQ(s.gc->score, 30);
  EXPECT_EQ(s.gc->ballsThrown(), 20);
  EXPECT_FLOAT_EQ(s.ui->runScreens->parts().gameplay->planeDistance, 30.0f);
  size_t throwsBefore = s.observer.throws.size();
  s.Frames(181);  // the restart countdown: 3 s
  EXPECT_EQ(s.observer.throws.size(), throwsBefore);
  // The cadence counts afresh from the countdown's end: a full interval to the next throw.
  s.Frames(89);
  EXPECT_EQ(s.observer.throws.size(), throwsBefore);
  s.Frames(1);
  // One throw even if a burst is drawn, since the other balls of a burst follow in later frames.
  EXPECT_EQ(s.observer.throws.size(), throwsBefore + 1);
  MissAndWait();
  // The score would still qualify, so it is the earlier revive that sends this miss straight to
  // the game over.
  EXPECT_EQ(s.gc->gameoverCount(), 1);
  EXPECT_EQ(s.analytics->Count("Game:ReviveSuggested"), 1);
}

TEST_F(Run, FailedReviveVideoEndsInGameOver) {
  EndOnTheReviveOffer();
  s.gc->TryRevive();
  s.publisher.FinishVideo(false);
  // No frames are run in between: the failed video ends the run within its own callback.
  EXPECT_EQ(s.gc->gameoverCount(), 1);
  EXPECT_FALSE(s.ui->runScreens->parts().reviveContainer->activeSelf());
  EXPECT_FALSE(s.gc->playing);
  const Text* notice = s.ui->runScreens->parts().gameplayTemporaryInfoField;
  EXPECT_TRUE(notice->node()->activeSelf());
  EXPECT_EQ(notice->text, UIController::kNoRewardText) << "the game over says why";
}

TEST_F(Run, AVideoReportedTwicePaysOutOnce) {
  EndOnTheReviveOffer();
  s.gc->TryRevive();
  s.publisher.FinishVideoTwice(true);
  EXPECT_EQ(s.analytics->Count("Game:ReviveCompleted"), 1);
  // Lets the countdown after the revive run out before the next miss.
  s.Frames(181);
  MissAndWait();
  EXPECT_EQ(s.gc->gameoverCount(), 1);
  s.gc->TryTry();  // a failed video reported twice ends nothing twice either
  s.publisher.FinishVideoTwice(false);
  s.gc->TryRevive();
  s.publisher.FinishVideoTwice(false);
  // One game over from the miss, none from the failed try and one from the failed revive, each
  // failure having been reported twice.
  EXPECT_EQ(s.gc->gameoverCount(), 2);
}

struct RecordCase {
  int best, score;
  bool record;
};

class BestScore : public ::testing::TestWithParam<RecordCase> {};

TEST_P(BestScore, StoredOnlyWhenBeaten) {
  const RecordCase c = GetParam();
  RealScene s;
  StoredBest(s, c.best);
  Begin(s);
  s.StartRun();
  s.gc->score = c.score;
  s.audio.Silence();
  size_t from = s.audio.plays.size();
  // Goes straight to the game-over screen, without a miss or its pause, so the score set above is
  // the one that is judged.
  s.ui->GameplayToGameover(false);
  EXPECT_EQ(s.gc->newRecord, c.record);
  // The default of -1 tells a value that was never stored from a stored 0. The file, the copy in
  // Storage and the text on screen must all agree.
  EXPECT_EQ(GetSettings().GetInt("bestScore", -1), c.record ? c.score : c.best);
  EXPECT_EQ(Storage::bestScore, c.record ? c.score : c.best);
  EXPECT_EQ(s.analytics->Count("Game:Score"), c.record ? 1 : 0);
  EXPECT_EQ(s.ui->runScreens->parts().bestScoreText->text,
            std::to_string(c.record ? c.score : c.best));
  EXPECT_EQ(s.ui->runScreens->parts().confettiParticles->isPlaying(), c.record);
  auto clips = s.audio.ClipsSince(from);
  EXPECT_EQ(std::count(clips.begin(), clips.end(), s.Clip(Sounds::FIREWORK)), c.record ? 1 : 0);
  ASSERT_NE(s.analytics->Last("Game:Gameovers"), nullptr);
  EXPECT_FLOAT_EQ(s.analytics->Last("Game:Gameovers")->value, 1.0f);
}

// A tie is no record: 10 against 10 and 0 against 0 change nothing, while a single point more
// does.
INSTANTIATE_TEST_SUITE_P(Table, BestScore,
                         ::testing::Values(RecordCase{10, 10, false}, RecordCase{10, 11, true},
                                           RecordCase{0, 1, true}, RecordCase{0, 0, false}));

TEST_F(Run, ChallengeRunNeverChangesTheBestScore) {
  StoredBest(s, 10);
  Begin(s);
  s.gc->StartGame(GameMode::CHALLENGE);
  // 40 would be a record in a regular run with a best of 10.
  s.gc->score = 40;
  s.ui->GameplayToGameover(false);
  EXPECT_EQ(Storage::bestScore, 10);
  EXPECT_FALSE(s.gc->newRecord);
  EXPECT_EQ(s.gc->gameoverCount(), 1);
}

TEST_F(Run, SquareOnGameOversOneFourSeven) {
  Begin(s);
  std::vector<int> shownOn;
  for (int run = 1; run <= 8; ++run) {
    s.ui->MenuToGameplay();
    // One point makes the miss count; at zero the run would go on and the game over would not
    // come.
    s.gc->score = 1;
    int before = s.publisher.squaresShown;
    MissAndWait();
    ASSERT_EQ(s.gc->gameoverCount(), run);
    // The square appears 0.8 s after the game over, which is 48 frames, so 60 are enough to see
    // whether it comes.
    s.Frames(60);
    if (s.publisher.squaresShown > before) shownOn.push_back(run);
    s.gc->Restart();
  }
  EXPECT_EQ(shownOn, (std::vector<int>{1, 4, 7}));
  EXPECT_FALSE(s.publisher.squareVisible);
}

TEST_F(Run, SquareLeftBeforeItShowsIsRemoved) {
  Begin(s);
  s.StartRun();
  s.gc->score = 1;
  MissAndWait();
  int hidden = s.publisher.squaresHidden;
  s.gc->Restart();  // within the 0.8 s
  // Runs past the moment the square was due, to show that the delayed call no longer brings it up
  // on the menu.
  s.Frames(60);
  EXPECT_EQ(s.publisher.squaresShown, 0);
  EXPECT_EQ(s.publisher.squaresHidden, hidden + 2);  // leaving the screen, then the late call
}

// x goes no higher than -1.2, z stays within -4 to 4 and y is left alone: (5, 0, -6) becomes
// (-1.2, 0, -4). Values on a limit pass unchanged.
TEST(MissMarker, ClampedToDepthAndSides) {
  struct Case {
    Vec3 in, out;
  } cases[] = {
      {{0, 4, 0}, {-1.2f, 4, 0}},  {{-3, 1, 2}, {-3, 1, 2}},         {{5, 0, -6}, {-1.2f, 0, -4}},
      {{-2, 0, 4.5f}, {-2, 0, 4}}, {{-1.2f, 2, -4}, {-1.2f, 2, -4}},
  };
  for (const Case& c : cases) {
    Vec3 p = GameController::MissMarkerPosition(c.in);
    EXPECT_FLOAT_EQ(p.x, c.out.x);
    EXPECT_FLOAT_EQ(p.y, c.out.y);
    EXPECT_FLOAT_EQ(p.z, c.out.z);
  }
}

TEST_F(Run, MissShowsTheMarkerAtTheClampedPlace) {
  Begin(s);
  s.StartRun();
  s.gc->score = 3;
  // Off on both axes: x comes down from 2 to -1.2 and z up from -7 to -4.
  s.gc->Miss(Vec3(2, 1, -7), false);
  EXPECT_TRUE(s.player->fail->activeSelf());
  Vec3 p = s.player->fail->position();
  EXPECT_FLOAT_EQ(p.x, -1.2f);
  EXPECT_FLOAT_EQ(p.z, -4.0f);
  EXPECT_NE(s.audio.Last(s.Clip(Sounds::FAIL)), nullptr);
}

TEST_F(Run, WithAllTenAliveTheFirstBallIsThrownAgain) {
  Begin(s);
  s.HoldPhysics();  // every ball thrown stays in the air
  s.StartRun();
  ASSERT_EQ(s.gc->balls.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    UpToTheNextThrow();
    s.Frames(1);
  }
  EXPECT_EQ(s.Alive(), 10);
  Node* first = s.gc->balls[0]->node();
  // Node and physics body are both moved away from the throwing place, so that finding the ball
  // back there proves it was thrown again.
  first->SetPosition(Vec3(0, 2, 0));
  s.gc->balls[0]->ballBody->SetPosition(Vec3(0, 2, 0));
  UpToTheNextThrow();
  s.Frames(1);
  EXPECT_FLOAT_EQ(first->position().x, 17.7f);
  EXPECT_FLOAT_EQ(first->position().y, -10.0f);
  // Eleven throws from a pool of ten: the oldest ball is taken back in flight and no throw is
  // dropped.
  EXPECT_EQ(s.observer.throws.size(), 11u);
}

TEST_F(Run, RunStartClearsTheLastRun) {
  Begin(s);
  s.StartRun();
  // Thirty caught balls and a combo of 1 give the next run something to clear.
  for (int i = 0; i < 29; ++i) s.gc->Score(false);
  s.gc->Score(true);
  s.gc->score = 1;
  MissAndWait();
  s.gc->Restart();
  s.ui->MenuToGameplay();
  EXPECT_EQ(s.gc->score, 0);
  EXPECT_EQ(s.gc->ballsThrown(), 0);
  EXPECT_EQ(s.gc->stats().combo, 0);
  EXPECT_FALSE(s.gc->stats().revived);
  EXPECT_EQ(s.ui->runScreens->parts().gameplayScoreField->text, "0");
  EXPECT_EQ(s.ui->runScreens->parts().gameplayScoreField->fontSize, 140);
  // The count of game overs goes on across runs; the square's rhythm depends on it.
  EXPECT_EQ(s.gc->gameoverCount(), 1);
  // The cadence starts afresh: the first throw on the 91st step.
  ASSERT_TRUE(s.observer.throws.empty());
  s.Frames(90);
  EXPECT_TRUE(s.observer.throws.empty());
  s.Frames(1);
  EXPECT_EQ(s.observer.throws.size(), 1u);
}

TEST_F(Run, RunStartUndoesTheCameraAndControlEffects) {
  Begin(s);
  const Challenge odd{{ChallengeGoalType::SCORE, 5},
                      {{ChallengeEffectType::FLIP_VIEW, 0},
                       {ChallengeEffectType::SMALL, 0},
                       {ChallengeEffectType::REVERSED_CONTROLS, 0}}};
  Node* cam = s.camera->node();
  // Taken before the challenge starts, as the upright view to compare with.
  Vec3 e = cam->eulerAngles();
  s.gc->StartGame(GameMode::CHALLENGE, &odd, 1);  // upside down, tiny, reversed
  ASSERT_NEAR(cam->eulerAngles().z, 180, 1e-3);
  // Dividing by 0.625 widens the view 1.6 times, which makes things look smaller.
  ASSERT_FLOAT_EQ(s.camera->fieldOfView, s.player->fov / 0.625f);
  ASSERT_TRUE(s.player->inversedControls);
  // Goes from the challenge straight into a regular run, so it is the start of a run that has to
  // undo the effects, with no return screen in between.
  s.ui->MenuToGameplay();
  // Brings the angle into the range around zero, so that 359.9999 reads as -0.0001 and not as a
  // full turn away from 0.
  EXPECT_NEAR(std::fmod(cam->eulerAngles().z + 180, 360) - 180, 0, 1e-3);
  EXPECT_NEAR(cam->eulerAngles().x, e.x, 1e-3);
  EXPECT_FLOAT_EQ(s.camera->fieldOfView, s.player->fov);
  EXPECT_FALSE(s.player->inversedControls);
}

TEST_F(Run, VideoTargetsDispatchOnTheirOutcome) {
  Begin(s);
  // TryTry works on the candidate, so it is set first. It is still there for the second attempt
  // after the failed video.
  s.shop->tryCandidate = s.shop->hoops[1];
  s.shop->tryCandidateType = ItemType::HOOP;
  s.gc->TryTry();
  s.publisher.FinishVideo(false);
  EXPECT_EQ(s.shop->tryState, TryAttemptState::NONE);
  s.gc->TryTry();
  s.publisher.FinishVideo(true);
  EXPECT_EQ(s.shop->tryState, TryAttemptState::STARTED);
  EXPECT_EQ(s.player->perfectRingColor,
            s.shop->hoops[1]->GetComponent<MeshRenderer>()->sharedMaterial()->color);
  // Trying a hoop changes its look in play, but the player's own selection stays.
  EXPECT_EQ(s.shop->selectedHoop, s.shop->hoops[0]);
  s.gc->TrySpin();
  s.publisher.FinishVideo(false);
  EXPECT_EQ(s.gc->currentVideoAdTarget(), VideoAdTarget::SPIN);
  EXPECT_EQ(s.gc->gameoverCount(), 0);
  // Both tries count as accepted, the failed one too; with the spin that makes three rewarded
  // videos.
  EXPECT_EQ(s.analytics->Count("Game:TryAccepted"), 2);
  EXPECT_EQ(s.analytics->Count("Game:TrySpin"), 1);
  EXPECT_EQ(s.analytics->Count("Ads:Rewarded"), 3);
}

TEST_F(Run, GameOverAfterAPrizeApprovesTheReviewRequest) {
  Begin(s);
  s.StartRun();
  // The wish for a review is set during the run and approved at the game over, so that it does not
  // interrupt play.
  s.gc->shouldRequestReview = true;
  s.ui->GameplayToGameover(false);
  EXPECT_TRUE(s.gc->reviewRequestApproved);
}

}  // namespace
