// The net: pinned to the moving rim, pushed out of the balls, stable when the rim jumps.
#include "platform/physics/cloth.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/physics/physics.h"

namespace hf::test {
namespace {

// Runs a Cloth on a hoop node through whole engine frames and checks where its particles end up.
// SetUp builds the node and its cloth before loading the scene; the tests then move the rim or add
// a ball, run frames and read positions(). That array is ordered ring by ring, so the first
// `segments` entries are the pinned ring and i % segments finds the pinned particle of the same
// column. ExpectAttached compares against the node's current pose, so it belongs after RunFrame
// and before the next move.
class ClothTest : public ::testing::Test {
 protected:
  Engine engine;
  PhysicsWorld world{engine};
  ClothSystem cloths{engine};
  Node* rim = nullptr;
  Cloth* net = nullptr;

  void SetUp() override {
    world.gravity = Vec3(0, -20, 0);
    rim = engine.scene.CreateNode("Hoop");
    net = &rim->AddComponent<Cloth>();
    engine.scene.Load();
  }
  // Where ring 0 must be: the rim circle under the node.
  Vec3 PinnedPoint(int s) const {
    // With 12 segments, s = 3 gives a quarter turn, which lands on the local +z axis.
    float a = 2 * kPi * float(s) / float(net->segments);
    return rim->TransformPoint(Vec3(net->topRadius * std::cos(a), 0, net->topRadius * std::sin(a)));
  }
  void ExpectAttached(const char* when) {
    const auto& p = net->positions();
    // Guards the indexing below. A failed ASSERT returns from this helper only; the calling test
    // goes on.
    ASSERT_EQ(p.size(), size_t(net->rings * net->segments));
    float scale = rim->lossyScale().x;
    // The slanted side of a triangle with legs depth and 0.4: a depth of 0.3 would give 0.5 before
    // scaling. Only the x scale is used, so the node must be scaled uniformly. The check below
    // allows 20% stretch on top.
    float hang = std::sqrt(net->depth * net->depth + 0.4f * 0.4f) * scale;  // rim to bottom ring
    for (int s = 0; s < net->segments; ++s)
      EXPECT_LT(glm::length(p[size_t(s)] - PinnedPoint(s)), 1e-4f) << when;
    for (size_t i = 0; i < p.size(); ++i) {
      ASSERT_TRUE(std::isfinite(p[i].x) && std::isfinite(p[i].y) && std::isfinite(p[i].z)) << when;
      EXPECT_LT(glm::length(p[i] - p[i % size_t(net->segments)]), hang * 1.2f)
          << when << " particle " << i;
    }
  }
};

TEST_F(ClothTest, RimRingFollowsTheNodeExactly) {
  rim->SetLocalScale(Vec3(1.5f));
  uint64_t version = net->version();
  for (int f = 0; f < 30; ++f) {
    rim->SetPosition(Vec3(0, 0, 4 * std::sin(float(f) * 0.4f)));
    rim->SetEulerAngles(Vec3(0, float(f) * 7, 0));
    engine.RunFrame();
    EXPECT_GT(net->version(), version);
    version = net->version();
    ExpectAttached("moving");
  }
}

TEST_F(ClothTest, StaysStableAndAttachedWhenTheRimJumps) {
  for (int f = 0; f < 120; ++f) {
    rim->SetPosition(Vec3(0, 0, (f % 2) ? 2.0f : 0.0f));  // two units every frame
    engine.RunFrame();
  }
  ExpectAttached("after jumping");
  rim->SetPosition(Vec3(50, 20, -30));
  engine.RunFrame();
  ExpectAttached("after a teleport");
  rim->SetActive(false);
  engine.RunFrame();
  // Moved while hidden, so a single frame after showing has to bring the whole net to the new
  // place.
  rim->SetPosition(Vec3(0));
  rim->SetActive(true);
  engine.RunFrame();
  ExpectAttached("shown again elsewhere");
}

TEST_F(ClothTest, BallInTheNetPushesParticlesOut) {
  Node* ball = engine.scene.CreateNode("Ball");
  ball->SetLocalScale(Vec3(2));
  auto& sphere = ball->AddComponent<SphereCollider>();
  sphere.radius = 0.4f;  // world radius 0.8, wider than the net at that depth
  ball->SetPosition(Vec3(0, -0.8f, 0));
  ClothSphereColliderPair pairs[3] = {{&sphere, nullptr}, {}, {}};
  net->SetSphereColliders(pairs, 3);
  for (int f = 0; f < 60; ++f) engine.RunFrame();
  const auto& p = net->positions();
  // Starts at ring 1, because ring 0 is placed by the rim and not by the ball.
  for (size_t i = size_t(net->segments); i < p.size(); ++i)
    EXPECT_GE(glm::length(p[i] - ball->position()), 0.8f - 1e-3f) << "particle " << i;
  // A destroyed ball leaves the net's list; a hidden one does not push.
  engine.scene.DestroyImmediate(ball);
  // Read before another frame runs, so destroying the ball must itself clear the entry.
  EXPECT_EQ(net->colliders_[0].first, nullptr);
  for (int f = 0; f < 10; ++f) engine.RunFrame();
  ExpectAttached("after the ball left");
}

}  // namespace
}  // namespace hf::test
