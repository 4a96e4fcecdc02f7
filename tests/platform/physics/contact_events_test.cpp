// Collision and trigger events: once per contact, again after a separation, relative
// velocity before the response, and handlers that hide the ball.
#include "physics_scene.h"

namespace hf::test {
namespace {

using ContactEventsTest = PhysicsScene;

// Throws balls at floors, walls, triggers and shaped obstacles, then checks the events that each
// ball's recorder has stored. Time advances through Steps alone, 1/120 s at a time, and the
// fixture starts without gravity, so balls fly straight unless a test sets it. The recorder's
// counters are not reset, so a second expected count includes the first. Tests that loop over
// cases destroy their nodes at the end of each pass, which keeps one case from touching the next.
TEST_F(ContactEventsTest, RestingContactRaisesOnceAndEveryBounceRaisesAgain) {
  struct Case {
    float bounciness;
    int minEvents, maxEvents;
  } cases[] = {{0.0f, 1, 1}, {0.8f, 3, 1000}};
  for (const Case& c : cases) {
    world.gravity = Vec3(0, -20, 0);
    // The top face lies at -10.5 + 0.5 = -10, so a ball of world radius 0.5 comes to rest with its
    // centre at -9.5.
    Node* floor = Box(Vec3(0, -10.5f, 0), Vec3(40, 1, 40), false, "Floor");
    floor->GetComponent<BoxCollider>()->material.bounciness = c.bounciness;
    Node* ball = Ball(Vec3(0, -7, 0), Vec3(0));
    // The ball's own value is zero in both cases, so the floor's bounciness alone has to make the
    // second one bounce.
    ball->GetComponent<SphereCollider>()->material.bounciness = 0;
    Steps(600);
    EXPECT_GE(Events(ball).collisions, c.minEvents) << c.bounciness;
    EXPECT_LE(Events(ball).collisions, c.maxEvents) << c.bounciness;
    EXPECT_NEAR(ball->position().y, -9.5f, 0.02f) << "settles on the floor";
    EXPECT_EQ(Events(ball).lastCollision.collider->tag(), "Floor");
    EXPECT_NEAR(Events(ball).lastCollision.normal.y, 1.0f, 1e-4f);
    engine.scene.DestroyImmediate(ball);
    engine.scene.DestroyImmediate(floor);
  }
}

TEST_F(ContactEventsTest, RelativeVelocityIsTakenBeforeTheBounce) {
  Box(Vec3(0, 0, 2), Vec3(10, 10, 1), false, "Wall");
  Node* ball = Ball(Vec3(0, 0, -3), Vec3(1, 0, 30));
  // The wall's near face is at z = 1.5, so the ball touches with its centre at 1. That is 4 units
  // away, or 16 steps of 0.25; the remaining steps carry it back.
  Steps(40);
  ASSERT_EQ(Events(ball).collisions, 1);
  EXPECT_NEAR(Events(ball).lastCollision.relativeVelocity.z, 30.0f, 1e-3f);
  EXPECT_NEAR(Events(ball).lastCollision.normal.z, -1.0f, 1e-4f);
  EXPECT_LT(Body(ball).velocity.z, -10.0f) << "bounced back";
}

TEST_F(ContactEventsTest, BallHiddenByItsTriggerHandlerStopsThere) {
  Box(Vec3(0), Vec3(0.1f, 10, 10), true, "Die");
  Box(Vec3(0.2f, 0, 0), Vec3(0.1f, 10, 10), false, "Wall");  // reached in the same step
  // World radius 0.1 and 0.5 units a step: the centre goes from -1.4 to -0.9, then -0.4, and would
  // reach 0.1 next. That third step meets the trigger at -0.15 and the wall at 0.05, so the
  // handler has to cut the step short before the wall counts.
  Node* ball = Ball(Vec3(-1.4f, 0, 0), Vec3(60, 0, 0), 0.1f, 1.0f);
  Events(ball).hideOnTrigger = true;
  Steps(4);
  EXPECT_EQ(Events(ball).triggers, 1);
  EXPECT_EQ(Events(ball).collisions, 0);
  EXPECT_FALSE(ball->activeInHierarchy());
  EXPECT_LT(ball->position().x, 0.0f) << "left where the trigger caught it";
  // Shown again inside the volume it left from: a new entry.
  ball->SetActive(true);
  // Cleared before stepping, or the handler would hide the ball again. With no velocity, the
  // second entry has to come from where the ball rests and not from a sweep.
  Events(ball).hideOnTrigger = false;
  Body(ball).velocity = Vec3(0);
  Steps(1);
  EXPECT_EQ(Events(ball).triggers, 2);
}

TEST_F(ContactEventsTest, ColliderDestroyedMidFlightIsForgotten) {
  Node* wall = Box(Vec3(0, 0, 1), Vec3(10, 10, 0.5f), false);
  Node* ball = Ball(Vec3(0, 0, -1), Vec3(0, 0, 10));
  Steps(20);
  ASSERT_EQ(Events(ball).collisions, 1);
  engine.scene.DestroyImmediate(wall);
  // Stands in the path of the ball as it bounces back towards -z, so the second event must name
  // this collider and not the destroyed one.
  Node* again = Box(Vec3(0, 0, -3), Vec3(10, 10, 0.5f), false);
  Steps(120);
  EXPECT_EQ(Events(ball).collisions, 2);
  EXPECT_EQ(Events(ball).lastCollision.collider, again->GetComponent<BoxCollider>());
}

TEST_F(ContactEventsTest, EveryObstacleShapeBouncesTheBallOffItsSurface) {
  // Each obstacle, scaled and turned, with its top at world y = 0 under a falling ball.
  struct Case {
    const char* name;
    Vec3 ballX;  // where the ball comes down
    Vec3 normal;
  } cases[] = {
      {"sphere", Vec3(0), Vec3(0, 1, 0)},
      {"box", Vec3(0.3f, 0, 0), Vec3(0, 1, 0)},
      {"capsule", Vec3(0.5f, 0, 0), Vec3(0, 1, 0)},
      {"torus", Vec3(1.5f, 0, 0), Vec3(0, 1, 0)},
  };
  for (const Case& c : cases) {
    Node* n = engine.scene.CreateNode(c.name);
    // The scale applies to the sizes below, and each node is lowered by its scaled half height:
    // 0.5 * 1.5 = 0.75 for the sphere and the box, 0.2 * 1.5 = 0.3 for the capsule, 0.1 * 1.5 =
    // 0.15 for the torus. The torus core circle grows to radius 1.5, which is where its ball comes
    // down.
    n->SetLocalScale(Vec3(1.5f));
    std::string name = c.name;
    if (name == "sphere") {
      n->AddComponent<SphereCollider>().radius = 0.5f;
      n->SetPosition(Vec3(0, -0.75f, 0));
    } else if (name == "box") {
      n->AddComponent<BoxCollider>().size = Vec3(2, 1, 2);
      n->SetEulerAngles(Vec3(0, 45, 0));
      n->SetPosition(Vec3(0, -0.75f, 0));
    } else if (name == "capsule") {
      auto& cap = n->AddComponent<CapsuleCollider>();
      cap.direction = 0;  // lying along x
      cap.radius = 0.2f;
      cap.height = 2;
      n->SetPosition(Vec3(0, -0.3f, 0));
    } else {
      auto& t = n->AddComponent<TorusCollider>();
      t.majorRadius = 1;
      t.minorRadius = 0.1f;
      n->SetPosition(Vec3(0, -0.15f, 0));
    }
    // The centre falls from 3 to 0.5 before touching: 2.5 units at 20 units/s is 15 steps. Without
    // gravity the ball does not come down again, so 30 steps give one contact.
    Node* ball = Ball(c.ballX + Vec3(0, 3, 0), Vec3(0, -20, 0));
    Steps(30);
    ASSERT_EQ(Events(ball).collisions, 1) << c.name;
    // A reference into the ball's recorder, so it must be read before the ball is destroyed.
    const Collision& hit = Events(ball).lastCollision;
    EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-3f) << c.name;
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f) << c.name;
    EXPECT_GT(Body(ball).velocity.y, 5.0f) << c.name;
    engine.scene.DestroyImmediate(ball);
    engine.scene.DestroyImmediate(n);
  }
}

TEST_F(ContactEventsTest, TeleportedKinematicBodyDoesNotSweepTheWayBetween) {
  Node* ball = Ball(Vec3(0), Vec3(0));
  Node* mover = Ball(Vec3(0, 0, -3), Vec3(0));
  Body(mover).SetKinematic(true);
  Steps(2);
  // The straight line from z = -3 to 3 runs through the resting ball, so a sweep would raise a
  // collision here.
  Body(mover).SetPosition(Vec3(0, 0, 3));
  Steps(2);
  EXPECT_EQ(Events(ball).collisions, 0);
  mover->SetPosition(Vec3(0, 0, -3));  // moved by its node: carried, so it sweeps
  Steps(1);
  EXPECT_EQ(Events(ball).collisions, 1);
  // Six units in one step is a speed of 720 units/s towards -z, so even a partial transfer clears
  // this bound.
  EXPECT_LT(Body(ball).velocity.z, -100.0f);
}

}  // namespace
}  // namespace hf::test
