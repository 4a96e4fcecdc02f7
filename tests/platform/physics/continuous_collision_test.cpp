// Continuous detection: fast balls against the thin rim and thin triggers, and a rim carried
// fast sideways into a resting ball.
#include "physics_scene.h"

namespace hf::test {
namespace {

using ContinuousCollisionTest = PhysicsScene;

constexpr float kBallRadius = 0.5f;  // the game ball: 0.25 scaled by 2
constexpr float kTouch = kBallRadius + kRimMinor;

struct RimShot {
  float radius;  // world radius of the ball
  Vec3 start, velocity;
  bool headOn;  // straight at the tube: must come back the way it came
};

TEST_F(ContinuousCollisionTest, FastBallNeverTunnelsThroughTheRim) {
  std::vector<RimShot> shots;
  for (float radius : {kBallRadius, 0.15f})
    for (float speed : {10.0f, 30.0f, 60.0f})
      for (float phase : {0.0f, 0.35f, 0.7f}) {  // where in a step the ball reaches the rim
        float back = phase * speed * kStep;
        float touch = radius + kRimMinor;
        // Dropped onto the tube at x = 1, from inside to outside of it.
        for (float off : {-0.85f, -0.4f, 0.0f, 0.4f, 0.85f})
          shots.push_back(
              {radius, Vec3(1 + off * touch, 3 + back, 0.3f * off), Vec3(0, -speed, 0), off == 0});
        // Thrown flat at the tube from outside the ring, at several heights.
        for (float y : {-0.75f, 0.0f, 0.75f})
          shots.push_back({radius, Vec3(5 + back, y * touch, 0), Vec3(-speed, 0, 0), y == 0});
        // Thrown along the ring's plane at the tube's side, across its axis.
        shots.push_back({radius, Vec3(-4 - back, 0.2f * touch, 1), Vec3(speed, 0, 0), false});
      }
  for (const RimShot& shot : shots) {
    Node* rim = Rim(Vec3(0));
    Node* ball = Ball(shot.start, shot.velocity, shot.radius, 1.0f);
    float touch = shot.radius + kRimMinor;
    float nearest = 1e9f;
    for (int i = 0; i < 120; ++i) {
      Steps(1);
      nearest = std::min(nearest, DistanceToRimCore(ball->position(), Vec3(0)));
    }
    std::string what = "radius " + std::to_string(shot.radius) + " from (" +
                       std::to_string(shot.start.x) + ", " + std::to_string(shot.start.y) +
                       ") at " + std::to_string(glm::length(shot.velocity));
    EXPECT_GE(Events(ball).collisions, 1) << what;
    EXPECT_GT(nearest, 0.9f * touch) << "inside the tube " << what;
    if (shot.headOn) {
      // Came back: still on the side it was thrown from.
      float along = glm::dot(ball->position() - shot.start, glm::normalize(shot.velocity));
      float toRim = glm::length(shot.start - Vec3(kRimMajor, 0, 0)) - touch;
      EXPECT_LT(along, toRim + 0.05f) << "went through " << what;
    }
    engine.scene.DestroyImmediate(ball);
    engine.scene.DestroyImmediate(rim);
  }
}

TEST_F(ContinuousCollisionTest, ThinTriggerIsEnteredOncePerPassAtHighSpeed) {
  // A small ball at 60 units/s moves 0.5 a step: more than the trigger and the ball together.
  Box(Vec3(0), Vec3(0.1f, 10, 10), true, "Score");
  for (float phase : {0.0f, 0.25f, 0.5f, 0.75f}) {
    Node* ball = Ball(Vec3(-5 - phase * 0.5f, 0, 0), Vec3(60, 0, 0), 0.1f, 1.0f);
    Steps(30);
    EXPECT_EQ(Events(ball).triggers, 1) << phase;
    ASSERT_NE(Events(ball).lastTrigger, nullptr);
    EXPECT_EQ(Events(ball).lastTrigger->tag(), "Score");
    Body(ball).velocity = Vec3(-60, 0, 0);  // back through: a new entry
    Steps(30);
    EXPECT_EQ(Events(ball).triggers, 2) << phase;
    engine.scene.DestroyImmediate(ball);
  }
}

TEST_F(ContinuousCollisionTest, DiscreteBallMaySkipTheThinTrigger) {
  // The contrast that shows what the sweep is for.
  Box(Vec3(0.2f, 0, 0), Vec3(0.1f, 10, 10), true, "Score");
  Node* ball = Ball(Vec3(-5, 0, 0), Vec3(60, 0, 0), 0.1f, 1.0f);
  Body(ball).SetCollisionDetection(CollisionDetection::Discrete);
  Steps(30);
  EXPECT_EQ(Events(ball).triggers, 0);
}

// The rig moves the hoop between physics phases: two units sideways per frame.
class CarriedRim : public PhysicsScene {
 protected:
  void Sweep(Node* carrier, Node* ball, int frames) {
    for (int f = 0; f < frames; ++f) {
      engine.RunFrame();
      nearest = std::min(nearest, DistanceToRimCore(ball->position(), carrier->position()));
      carrier->SetPosition(carrier->position() + Vec3(0, 0, 2));
    }
  }
  float nearest = 1e9f;
};

TEST_F(CarriedRim, FastRimHitsARestingBallWithItsOwnSpeed) {
  for (float phase : {0.0f, 0.3f, 0.6f, 0.9f}) {  // where in a step the rim reaches the ball
    nearest = 1e9f;
    Node* rim = Rim(Vec3(0, 0, -4.5f - phase));
    Node* ball = Ball(Vec3(0), Vec3(0));
    engine.RunFrame();  // the rim's first pose
    Sweep(rim, ball, 6);
    ASSERT_GE(Events(ball).collisions, 1) << phase;
    const Collision& c = Events(ball).lastCollision;
    EXPECT_EQ(c.collider, rim->GetComponent<TorusCollider>());
    EXPECT_EQ(c.collider->tag(), "Hoop");
    EXPECT_NEAR(c.relativeVelocity.z, -120.0f, 2.0f) << "2 units a frame is 120 units/s";
    EXPECT_GT(nearest, 0.9f * kTouch) << phase;
    EXPECT_GT(Body(ball).velocity.z, 120.0f) << "knocked ahead of the rim";
    engine.scene.DestroyImmediate(ball);
    engine.scene.DestroyImmediate(rim);
  }
}

TEST_F(CarriedRim, CarriedThinTriggerIsEnteredOnce) {
  for (float phase : {0.0f, 0.3f, 0.6f, 0.9f}) {
    Node* score = Box(Vec3(0, 0, -3 - phase), Vec3(4, 4, 0.1f), true, "Score");
    Node* ball = Ball(Vec3(0), Vec3(0), 0.1f, 1.0f);
    engine.RunFrame();
    Sweep(score, ball, 6);
    EXPECT_EQ(Events(ball).triggers, 1) << phase;
    engine.scene.DestroyImmediate(ball);
    engine.scene.DestroyImmediate(score);
  }
}

}  // namespace
}  // namespace hf::test
