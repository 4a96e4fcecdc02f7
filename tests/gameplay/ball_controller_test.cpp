// One ball: the throw, the trigger volumes, hoop contacts, the combo look and the shadow.
#include <gtest/gtest.h>

#include "platform/graphics/material.h"
#include "platform/particles/particle_system.h"
#include "rig/player_controller.h"
#include "support/real_scene.h"

using namespace hf;
using namespace hf::test;

namespace {

// Takes one pooled ball through its life by hand: SpawnAtZ throws it, direct calls feed it
// triggers and contacts, and the die volume puts it back in the pool. SetUp starts a run so that
// scores and misses reach the game, then picks the first ball. The fixture's tests step no frames
// of their own, so what a call sets is still there when it is checked. The last test stands
// outside the fixture and lets the physics deliver the trigger instead.
struct Ball : ::testing::Test {
  RealScene s;
  BallController* ball = nullptr;
  void SetUp() override {
    s.Start();
    s.StartRun();
    ball = s.gc->balls[0];
  }
  // Takes the squared speed, the unit in which the limit is tested: 81 becomes a relative speed of
  // 9, and 80 one just below it.
  void Hit(float speedSq) {
    Collision c;
    c.collider = s.hoopCollider;
    c.relativeVelocity = Vec3(std::sqrt(speedSq), 0, 0);
    ball->OnCollisionEnter(c);
  }
};

TEST_F(Ball, NewCopiesWaitHiddenInThePool) {
  for (BallController* b : s.gc->balls) {
    EXPECT_TRUE(b->dead);
    EXPECT_FALSE(b->node()->activeSelf());
    // A waiting ball is kinematic with speculative detection. A throw switches both, as the next
    // test checks.
    EXPECT_TRUE(b->ballBody->isKinematic());
    EXPECT_EQ(b->ballBody->collisionDetection(), CollisionDetection::ContinuousSpeculative);
    EXPECT_FLOAT_EQ(b->ballBody->maxAngularVelocity, 20.0f);
  }
}

TEST_F(Ball, ThrowStartsFromTheThrowPointWithItsForce) {
  s.audio.Silence();
  ball->SpawnAtZ(GameComboState::DEFAULT, 1.25f);
  Vec3 p = ball->node()->position();
  EXPECT_FLOAT_EQ(p.x, 17.7f);
  EXPECT_FLOAT_EQ(p.y, -10.0f);
  EXPECT_FLOAT_EQ(p.z, 1.25f);
  EXPECT_TRUE(ball->node()->activeSelf());
  EXPECT_FALSE(ball->dead);
  EXPECT_TRUE(ball->perfect);
  EXPECT_FALSE(ball->ballBody->isKinematic());
  EXPECT_EQ(ball->ballBody->collisionDetection(), CollisionDetection::Continuous);
  // Force and torque are still waiting for a physics step, so they can be compared exactly. A
  // frame run before this point would use them up.
  EXPECT_EQ(ball->ballBody->pendingForce, ball->throwForce);
  EXPECT_EQ(ball->ballBody->pendingTorque, Vec3(0, 0, -200));
  EXPECT_EQ(ball->node()->localScale(), Vec3(2));
  EXPECT_FLOAT_EQ(s.audio.Last(s.Clip(Sounds::THROW))->volume, 0.75f);
  ball->Update();  // the shadow at the throw point, before the game's physics lifts the ball
  EXPECT_FLOAT_EQ(ball->shadow->localScale().x, 5.0f);
}

TEST_F(Ball, ScoredBallIsNeverAMiss) {
  s.gc->score = 2;
  ball->SpawnAtZ(GameComboState::DEFAULT, 0);
  ball->OnTriggerEnter(*s.scoreTrigger);
  // The score trigger has already set success, so the miss volume must be ignored. Otherwise the
  // run would end here.
  ball->OnTriggerEnter(*s.missTrigger);
  EXPECT_TRUE(ball->success);
  EXPECT_EQ(s.gc->score, 4);  // a perfect: 2 points
  EXPECT_TRUE(s.gc->playing);
  ball->OnTriggerEnter(*s.dieTrigger);
  EXPECT_TRUE(ball->dead);
  EXPECT_FALSE(ball->node()->activeSelf());
}

TEST_F(Ball, MissVolumeReportsTheBallsPosition) {
  s.gc->score = 2;
  ball->SpawnAtZ(GameComboState::DEFAULT, 3);
  ball->OnTriggerEnter(*s.missTrigger);
  EXPECT_FALSE(s.gc->playing);
  // The z given to SpawnAtZ comes out at the player's fail marker, which shows that the miss
  // carried the ball's own position.
  EXPECT_FLOAT_EQ(s.player->fail->position().z, 3.0f);
}

TEST_F(Ball, HardRimHitsRaiseThePitchAGrazeOnlyEndsThePerfect) {
  ball->SpawnAtZ(GameComboState::DEFAULT, 0);
  s.audio.Silence();
  size_t from = s.audio.plays.size();
  // Just under the limit: the contact ends the perfect but gives no sound and no haptic.
  Hit(80);
  EXPECT_FALSE(ball->perfect);
  EXPECT_EQ(s.audio.plays.size(), from);
  EXPECT_TRUE(s.haptics->played.empty());
  for (int i = 0; i < 3; ++i) {
    Hit(81);
    // The pitch climbs by 0.1 with each hard hit since the throw: 1.0, 1.1, 1.2.
    EXPECT_NEAR(s.audio.Last(s.Clip(Sounds::BALL_HIT))->pitch, 1.0f + 0.1f * float(i), 1e-6);
    s.audio.Silence();
  }
  // Four contacts were made but three are counted, because the graze does not raise hits.
  EXPECT_EQ(ball->hits, 3);
  EXPECT_EQ(s.haptics->played, std::vector<HapticKind>(3, HapticKind::LightImpact));
  // A new throw must clear the count and restore the perfect, since pooled balls are used again.
  ball->SpawnAtZ(GameComboState::DEFAULT, 0);
  EXPECT_EQ(ball->hits, 0);
  EXPECT_TRUE(ball->perfect);
}

TEST_F(Ball, ContactWithAnythingButTheHoopChangesNothing) {
  ball->SpawnAtZ(GameComboState::DEFAULT, 0);
  Collision c;
  c.collider = s.missTrigger;
  // The squared speed is 400, far above the hard hit limit, so only the collider can be the reason
  // that nothing happens.
  c.relativeVelocity = Vec3(20, 0, 0);
  ball->OnCollisionEnter(c);
  EXPECT_TRUE(ball->perfect);
}

TEST_F(Ball, ComboStateTable) {
  struct Case {
    GameComboState state;
    bool smoke, hard, fire, fireTex;
  } cases[] = {
      {GameComboState::DEFAULT, false, false, false, false},
      {GameComboState::SMOKE, true, false, false, false},
      {GameComboState::HARD_SMOKE, false, true, false, false},
      {GameComboState::FIRE, false, true, true, true},
  };
  // The same ball goes through the rows with no reset, so each state must also stop what the one
  // before started: smoke has to be off again at HARD_SMOKE. FIRE keeps the hard smoke and adds
  // its own effect and texture.
  for (const Case& c : cases) {
    ball->SetBallState(c.state);
    EXPECT_EQ(ball->effects[0]->isPlaying(), c.smoke) << int(c.state);
    EXPECT_EQ(ball->effects[1]->isPlaying(), c.hard) << int(c.state);
    EXPECT_EQ(ball->effects[2]->isPlaying(), c.fire) << int(c.state);
    EXPECT_EQ(ball->material->mainTexture, c.fireTex ? ball->fireTex : ball->defaultTex)
        << int(c.state);
  }
}

TEST_F(Ball, ShadowLiesOnTheFloorAndShrinksWithHeight) {
  // The scale falls evenly from 5 at y = -10 to 2.5 at y = 7, that is 5 - 2.5 * (y + 10) / 17. At
  // y = -1.5 this is 5 - 2.5 * 0.5 = 3.75. Below the floor the shadow follows the ball down and
  // the scale grows past 5.
  struct Case {
    float y, shadowY, scale;
  } cases[] = {
      {-10, -10, 5}, {-1.5f, -10, 3.75f}, {7, -10, 2.5f}, {-12, -12, 5.0f + 2.5f * 2 / 17}};
  ball->SpawnAtZ(GameComboState::DEFAULT, 0);
  for (const Case& c : cases) {
    ball->node()->SetPosition(Vec3(4, c.y, 1));
    ball->Update();
    EXPECT_FLOAT_EQ(ball->shadow->position().y, c.shadowY);
    EXPECT_FLOAT_EQ(ball->shadow->position().z, 1.0f);
    EXPECT_NEAR(ball->shadow->localScale().x, c.scale, 1e-5);
    Vec3 e = ball->shadow->eulerAngles();
    // A quarter turn about x lays the shadow flat, whatever the height of the ball.
    EXPECT_NEAR(e.x, 90, 1e-3);
  }
}

TEST_F(Ball, DisabledBallDoesNothing) {
  // Set before the throw, so SpawnAtZ must leave the ball dead and hidden in the pool.
  ball->disabled = true;
  ball->SpawnAtZ(GameComboState::FIRE, 0);
  EXPECT_TRUE(ball->dead);
  EXPECT_FALSE(ball->node()->activeSelf());
  s.gc->score = 1;
  ball->OnTriggerEnter(*s.scoreTrigger);
  EXPECT_EQ(s.gc->score, 1);
}

TEST_F(Ball, NetCollidesWithTheLastThreeBallsThrown) {
  for (int i = 0; i < 4; ++i) s.gc->balls[size_t(i)]->SpawnAtZ(GameComboState::DEFAULT, 0);
  auto& ring = s.player->playerNetColliders;
  ASSERT_EQ(ring.size(), 3u);
  // The ring has three slots, so the fourth throw overwrites slot 0 and the next slot to fill is 4
  // % 3 = 1.
  EXPECT_EQ(ring[0].first, s.gc->balls[3]->ballCollider);
  EXPECT_EQ(ring[1].first, s.gc->balls[1]->ballCollider);
  EXPECT_EQ(ring[2].first, s.gc->balls[2]->ballCollider);
  // Each entry is a pair of colliders of which only the first is used.
  for (auto& p : ring) EXPECT_EQ(p.second, nullptr);
  EXPECT_EQ(s.player->currentNetCollider, 1);
  EXPECT_EQ(s.player->playerNet->colliders_.size(), 3u);
}

}  // namespace

namespace {

// With the game's physics running: a ball dropped at the throw point falls into the "Die"
// volume below the court and is back in the pool, hidden, without anyone calling it.
TEST(BallInPhysics, DieVolumeReturnsTheBallToThePool) {
  RealScene s;
  s.Start();  // at the menu: no run, nothing else is thrown
  BallController* ball = s.gc->balls[0];
  // Cleared before the spawn, because SpawnAtZ queues the force at that moment. With none, the
  // ball simply drops.
  ball->throwForce = Vec3(0);
  ball->SpawnAtZ(GameComboState::DEFAULT, 0);
  ASSERT_FALSE(ball->dead);
  s.Frames(120);
  EXPECT_TRUE(ball->dead);
  EXPECT_FALSE(ball->node()->activeSelf());
}

}  // namespace
