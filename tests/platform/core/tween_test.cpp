// Tween and delayed-call semantics the game's screens and rules depend on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"

using namespace hf;

namespace {

// Runs the engine frame by frame without a host clock. A frame is 1/60 s, so durations turn into
// exact frame counts: 0.5 s is 30 frames.
struct Fixture : ::testing::Test {
  Engine engine;
  // Must stay below engine, because members are initialised in declaration order and this one uses
  // the scene.
  Node* node = engine.scene.CreateNode("n");
  // A quaternion and its negation are the same rotation, so the sign of the dot product is
  // ignored. This matters after a whole turn, which can come out negated.
  static bool SameRotation(Quat a, Quat b) { return std::abs(glm::dot(a, b)) > 0.9999f; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame();
  }
  int64_t frame() const { return engine.time.frameCount; }
};

}  // namespace

TEST_F(Fixture, TenLoopPingPongCallsBackOncePerLoopAndEndsWhereItStarted) {
  // The revive countdown's pulse: 1 -> 1.2 over 0.5 s, ten loops back and forth.
  std::vector<std::pair<int64_t, float>> steps;
  // -1 means the callback never ran, since no real frame has that number.
  int64_t completedAt = -1;
  int starts = 0;
  node->SetLocalScale(Vec3(1));
  engine.tweens.Scale(node, 1.2f, 0.5f)
      .SetEase(Ease::OutCubic)
      .SetLoops(10, LoopType::PingPong)
      .OnStart([&] { ++starts; })
      .OnStepComplete([&] {
        steps.push_back({frame(), node->localScale().x});
      })
      .OnComplete([&] { completedAt = frame(); });
  // The tween should end at frame 300; the extra 100 frames would expose an eleventh loop or a
  // second start.
  Frames(400);
  ASSERT_EQ(steps.size(), 10u);
  EXPECT_EQ(starts, 1);
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(steps[i].first, int64_t(30 * (i + 1))) << "loop " << i;
    // Even indexes are outward loops ending at 1.2, odd ones are return loops ending at 1. The
    // callback reads the scale, so the end value must be applied before it runs.
    EXPECT_FLOAT_EQ(steps[i].second, i % 2 == 0 ? 1.2f : 1.0f) << "loop " << i;
  }
  EXPECT_EQ(completedAt, 300);
  EXPECT_FLOAT_EQ(node->localScale().x, 1.0f);
  EXPECT_FALSE(engine.tweens.IsTweening(node));
}

TEST_F(Fixture, IncrementalLoopsMoveOnByTheDistanceEachLoop) {
  engine.tweens.LocalMoveX(node, 1.0f, 0.5f)
      .SetEase(Ease::Linear)
      .SetLoops(3, LoopType::Incremental);
  Frames(15);  // half-way through loop 1
  EXPECT_NEAR(node->localPosition().x, 0.5f, 1e-4);
  Frames(60);  // half-way through loop 3
  // 75 frames are 2.5 loops of 30, and each loop adds 1. Loops that restarted from the beginning
  // would give 0.5 here.
  EXPECT_NEAR(node->localPosition().x, 2.5f, 1e-4);
  Frames(15);
  EXPECT_FLOAT_EQ(node->localPosition().x, 3.0f);
}

TEST_F(Fixture, EndlessIncrementalRotationTurnsBeyond360) {
  engine.tweens.Rotate(node, Vec3(180, 0, 0), 1.5f, RotateMode::Beyond360)
      .SetEase(Ease::InOutSine)
      .SetLoops(-1, LoopType::Incremental);
  Frames(90);  // one loop: half a turn
  EXPECT_TRUE(SameRotation(node->rotation(), QuatFromEuler(Vec3(180, 0, 0))));
  Frames(45);  // loop two, half-way: three quarters of a turn
  // InOutSine is symmetric, so half the loop's time covers half its angle: 180 + 90 = 270.
  EXPECT_TRUE(SameRotation(node->rotation(), QuatFromEuler(Vec3(270, 0, 0))));
  Frames(45);  // two loops: a whole turn, back to the start orientation
  EXPECT_TRUE(SameRotation(node->rotation(), Quat(1, 0, 0, 0)));
  // A loop count of -1 has no end, so the tween is still active after its second loop.
  EXPECT_TRUE(engine.tweens.IsTweening(node));
}

TEST_F(Fixture, StoppingATargetWithAndWithoutCompleting) {
  Node* other = engine.scene.CreateNode("other");
  int completedA = 0, completedB = 0;
  engine.tweens.LocalMoveX(node, 10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] {
    ++completedA;
  });
  engine.tweens.LocalMoveX(other, 10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] {
    ++completedB;
  });
  Frames(30);
  // Kill returns how many tweens it stopped. With complete set, the end value and OnComplete are
  // applied inside the call, so no frame is run before the checks.
  EXPECT_EQ(engine.tweens.Kill(node, /*complete=*/true), 1);
  EXPECT_FLOAT_EQ(node->localPosition().x, 10.0f);
  EXPECT_EQ(completedA, 1);

  EXPECT_EQ(engine.tweens.Kill(other, /*complete=*/false), 1);
  // Stopped 30 frames into a linear 60-frame move to 10, the node stays at 5.
  EXPECT_NEAR(other->localPosition().x, 5.0f, 1e-3);
  // Long enough for the move to have finished, had it still been running.
  Frames(60);
  EXPECT_EQ(completedB, 0);
  EXPECT_NEAR(other->localPosition().x, 5.0f, 1e-3);
}

TEST_F(Fixture, CompletingAPingPongWithEvenLoopsLandsOnTheStart) {
  node->SetLocalScale(Vec3(1));
  engine.tweens.Scale(node, 1.2f, 0.5f).SetLoops(6, LoopType::PingPong);
  Frames(10);
  // The kill comes during the first outward loop, yet completing must account for all six loops.
  // An even count ends back at 1; an odd count would end at 1.2.
  engine.tweens.Kill(node, true);
  EXPECT_FLOAT_EQ(node->localScale().x, 1.0f);
}

TEST_F(Fixture, DelayedCallsOnEachClockAndTheirPlaceInTheFrame) {
  // Fixed-step calls run in the physics phase, before behaviours' Update; game and real time
  // calls run after it. All clocks advance by exactly 1/60 s a frame.
  struct Probe : Behaviour {
    HF_COMPONENT_CLONE(Probe)
    std::vector<std::string>* log = nullptr;
    void Update() override { log->push_back("update"); }
  };
  std::vector<std::string> log;
  auto& probe = node->AddComponent<Probe>();
  // Set before any frame runs, because Update uses the pointer without a null check.
  probe.log = &log;
  // Behaviours get no Update until the scene is loaded. Tweens do not need this, so most tests
  // here skip it.
  engine.scene.Load();

  int64_t fixedAt = -1, realAt = -1, gameAt = -1;
  engine.tweens.DelayedCall(
      0.13f,
      [&] {
        fixedAt = frame();
        log.push_back("fixed");
      },
      TimeBase::Fixed);
  engine.tweens.DelayedCall(
      1.0f,
      [&] {
        realAt = frame();
        log.push_back("real");
      },
      TimeBase::Real);
  engine.tweens.DelayedCall(
      0.8f,
      [&] {
        gameAt = frame();
        log.push_back("game");
      },
      TimeBase::Game);
  Frames(70);
  // 0.13 s is 15.6 fixed steps, so the call fires on the 16th; at two steps a frame that is frame
  // 8.
  EXPECT_EQ(fixedAt, 8);  // 16 fixed steps of 1/120 s
  EXPECT_EQ(gameAt, 48);
  EXPECT_EQ(realAt, 60);
  // Frame 8: the fixed call comes before that frame's update.
  auto it = std::find(log.begin(), log.end(), "fixed");
  ASSERT_NE(it, log.end());
  // Seven updates, from frames 1 to 7, precede the call. Had it run after Update, there would be
  // eight.
  EXPECT_EQ(std::count(log.begin(), it, "update"), 7);
  auto g = std::find(log.begin(), log.end(), "game");
  // Frame 48's own update is already logged, because game-time calls come after it.
  EXPECT_EQ(std::count(log.begin(), g, "update"), 48);
}

TEST_F(Fixture, CallbackOrderWithinOneFrame) {
  std::vector<std::string> log;
  // A duration of one frame makes the tween start and finish in the same frame, so the whole
  // callback sequence shows up at once.
  engine.tweens.LocalMoveX(node, 1.0f, 1.0f / 60.0f)
      .OnStart([&] { log.push_back("a:start"); })
      .OnUpdate([&] { log.push_back("a:update"); })
      .OnStepComplete([&] { log.push_back("a:step"); })
      .OnComplete([&] { log.push_back("a:complete"); });
  // Due in the same frame as the tween but created after it, so its callback comes last.
  engine.tweens.DelayedCall(1.0f / 60.0f, [&] { log.push_back("b:call"); });
  Frames(1);
  std::vector<std::string> want = {"a:start", "a:update", "a:step", "a:complete", "b:call"};
  EXPECT_EQ(log, want);
}

TEST_F(Fixture, TweenCreatedByACallbackStartsNextFrame) {
  int64_t startedAt = -1;
  engine.tweens.DelayedCall(0.0f, [&] {
    engine.tweens.LocalMoveX(node, 1.0f, 1.0f).OnStart([&] { startedAt = frame(); });
  });
  Frames(3);
  // The zero-delay call fires in frame 1. The tween it creates is left out of that frame's pass
  // and starts in frame 2.
  EXPECT_EQ(startedAt, 2);
}

TEST_F(Fixture, PopInStaysAtZeroThroughItsDelay) {
  node->SetLocalScale(Vec3(0));
  engine.tweens.Scale(node, 1.0f, 0.5f).SetEase(Ease::OutBack).SetDelay(0.8f);
  // The 0.8 s delay is 48 frames, so this stops one frame short of its end.
  Frames(47);
  EXPECT_EQ(node->localScale().x, 0.0f);
  Frames(10);
  EXPECT_GT(node->localScale().x, 0.0f);
  float peak = 0;
  // Runs to frame 87, past the tween's end at 48 + 30 = 78, so the final scale is settled.
  for (int i = 0; i < 30; ++i) {
    engine.RunFrame();
    peak = std::max(peak, node->localScale().x);
  }
  EXPECT_GT(peak, 1.0f);  // out-back overshoots
  EXPECT_FLOAT_EQ(node->localScale().x, 1.0f);
}

TEST_F(Fixture, PunchOscillatesAndEndsExactlyAtItsStart) {
  node->SetLocalScale(Vec3(1));
  engine.tweens.PunchScale(node, Vec3(0.1f), 0.5f, 5, 1.0f);
  float lo = 1, hi = 1;
  int crossings = 0;
  float prev = 1;
  for (int i = 0; i < 30; ++i) {
    engine.RunFrame();
    float s = node->localScale().x;
    lo = std::min(lo, s);
    hi = std::max(hi, s);
    // The product is negative when two neighbouring samples lie on opposite sides of 1; a sample
    // exactly at 1 is not counted.
    if ((prev - 1) * (s - 1) < 0) ++crossings;
    prev = s;
  }
  EXPECT_GT(hi, 1.05f);
  EXPECT_LT(lo, 0.97f);     // elasticity 1 swings past the start
  EXPECT_GE(crossings, 4);  // several oscillations, decaying
  // Compared exactly, since a small leftover would add up over repeated punches.
  EXPECT_EQ(node->localScale(), Vec3(1));
}

TEST_F(Fixture, PunchWithoutElasticityNeverGoesBelowItsStart) {
  node->SetLocalScale(Vec3(1));
  engine.tweens.PunchScale(node, Vec3(0.1f), 0.2f, 7, 0.0f);
  for (int i = 0; i < 12; ++i) {
    engine.RunFrame();
    // The margin allows for float rounding only; with elasticity 0 the scale should not swing
    // below 1.
    EXPECT_GE(node->localScale().x, 1.0f - 1e-6f);
  }
  EXPECT_EQ(node->localScale(), Vec3(1));
}

TEST_F(Fixture, ShakeFadesToZeroOnTheMaskedAxesOnly) {
  Vec3 v(0);
  // This tween has no node: it reads and writes v through the two callbacks, which hold it by
  // reference, so v must outlive the tween.
  engine.tweens.Shake([&] { return Vec4(v, 0); }, [&](const Vec4& x) { v = Vec3(x); }, 1.0f, 0.5f,
                      10, 10, true, Vec3(1, 1, 0));
  float early = 0, late = 0;
  for (int i = 0; i < 60; ++i) {
    engine.RunFrame();
    EXPECT_EQ(v.z, 0.0f);
    // The strength of 0.5 bounds the length of the whole offset, not each axis separately.
    EXPECT_LE(glm::length(v), 0.5f + 1e-4f);
    // Compares the peak of the first third with that of the last quarter, because single samples
    // of a shake may be small at any time.
    if (i < 20) early = std::max(early, glm::length(v));
    if (i >= 45 && i < 59) late = std::max(late, glm::length(v));
  }
  EXPECT_GT(early, 0.2f);
  EXPECT_LT(late, early);
  EXPECT_EQ(v, Vec3(0));
}

TEST_F(Fixture, HandlesGoStaleWhenTheTweenEnds) {
  TweenHandle h = engine.tweens.LocalMoveX(node, 1.0f, 0.1f);
  EXPECT_TRUE(h.IsActive());
  Frames(10);
  EXPECT_FALSE(h.IsActive());
  h.Kill(true);  // a no-op, not a crash
  TweenHandle next = engine.tweens.LocalMoveY(node, 1.0f, 1.0f);
  // Starting another tween must not revive the old handle, even if the new one takes over the
  // ended one's storage.
  EXPECT_FALSE(h.IsActive());
  EXPECT_TRUE(next.IsActive());
}

TEST_F(Fixture, InvokeByNameRunsOnGameTimeAndCanBeCancelled) {
  struct Caller : Behaviour {
    HF_COMPONENT_CLONE(Caller)
    int calls = 0;
    void Awake() override {
      // Awake runs when the scene loads, so Invoke by name has to come after Load.
      RegisterMethod("Ping", [this] { ++calls; });
    }
  };
  auto& c = node->AddComponent<Caller>();
  engine.scene.Load();
  c.Invoke("Ping", 0.8f);
  EXPECT_TRUE(c.IsInvoking("Ping"));
  Frames(48);
  EXPECT_EQ(c.calls, 1);
  c.Invoke("Ping", 0.5f);
  c.CancelInvoke("Ping");
  EXPECT_FALSE(c.IsInvoking("Ping"));
  // The cancelled call was due after 30 frames, so 60 would reveal it.
  Frames(60);
  EXPECT_EQ(c.calls, 1);
}

TEST_F(Fixture, DestroyedNodeTakesItsTweensWithIt) {
  Node* gone = engine.scene.CreateNode("gone");
  int completed = 0;
  engine.tweens.LocalMoveX(gone, 1.0f, 1.0f).OnComplete([&] { ++completed; });
  // Destroyed before its tween has run a frame. The 90 frames that follow outlast the 60-frame
  // move, so a surviving tween would have completed.
  engine.scene.Destroy(gone);
  Frames(90);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(engine.tweens.activeCount(), 0);
}
