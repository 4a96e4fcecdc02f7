// Integration of one body: forces taken up in the next step, torque against a sphere's
// inertia, the angular limit, kinematic switching and hidden bodies.
#include "physics_scene.h"

namespace hf::test {
namespace {

using RigidBodyTest = PhysicsScene;

// Compares the motion of single bodies with values worked out by hand for steps of 1/120 s.
// AddForce and AddTorque only store their input, and the next Steps call turns it into velocity,
// so the tests apply, step and then read. The fixture has no gravity, which leaves the applied
// input as the source of motion except where a test sets gravity itself. ForceCase pairs a mode
// with the velocity it must produce.
struct ForceCase {
  ForceMode mode;
  float expected;  // z velocity after one step, for F = 12 on a mass of 2
};

TEST_F(RigidBodyTest, ForceIsTakenUpOnceInTheNextStep) {
  // Force and Impulse divide by the mass, Force and Acceleration multiply by the step: 0.05, 6, 12
  // and 0.1 in this order.
  const ForceCase cases[] = {
      {ForceMode::Force, 12.0f / 2.0f * kStep},
      {ForceMode::Impulse, 6.0f},
      {ForceMode::VelocityChange, 12.0f},
      {ForceMode::Acceleration, 12.0f * kStep},
  };
  for (const ForceCase& c : cases) {
    Node* ball = Ball(Vec3(0, 50, 0), Vec3(0));
    RigidBody& body = Body(ball);
    body.mass = 2;
    body.AddForce(Vec3(0, 0, 12), c.mode);
    EXPECT_EQ(body.velocity.z, 0.0f) << "nothing happens before the step";
    Steps(1);
    EXPECT_NEAR(body.velocity.z, c.expected, 1e-5f) << int(c.mode);
    Steps(1);
    EXPECT_NEAR(body.velocity.z, c.expected, 1e-5f) << "taken up once " << int(c.mode);
    engine.scene.DestroyImmediate(ball);
  }
}

TEST_F(RigidBodyTest, TorqueSpinsAgainstSphereInertiaUpToTheLimit) {
  // The throw's torque on a ball of world radius 0.5 and mass 1: I = 0.4 * 1 * 0.25.
  struct Case {
    // Unlimited, one step gives 200 / 0.1 / 120, about 16.7 rad/s. That stays below the limit of
    // 20 but is cut to 7 in the second case.
    float limit, expected;
  } cases[] = {{20, 200.0f / 0.1f * kStep}, {7, 7}};
  for (const Case& c : cases) {
    Node* ball = Ball(Vec3(0, 50, 0), Vec3(0));
    RigidBody& body = Body(ball);
    body.angularDrag = 0;
    body.maxAngularVelocity = c.limit;
    body.AddTorque(Vec3(0, 0, -200));
    Steps(1);
    EXPECT_NEAR(glm::length(body.angularVelocity), c.expected, 1e-3f) << c.limit;
    EXPECT_LT(body.angularVelocity.z, 0.0f);
    engine.scene.DestroyImmediate(ball);
  }
}

TEST_F(RigidBodyTest, KinematicBodyIsNotIntegratedUntilReleased) {
  world.gravity = Vec3(0, -20, 0);
  Node* ball = Ball(Vec3(0, 5, 0), Vec3(3, 0, 0));
  RigidBody& body = Body(ball);
  Steps(4);
  body.SetKinematic(true);
  EXPECT_EQ(body.velocity, Vec3(0));
  Vec3 held = ball->position();
  // If this were kept until release, it would add about 8.3 to the y velocity at mass 1, far from
  // the single step of gravity expected below.
  body.AddForce(Vec3(0, 1000, 0));
  Steps(20);
  EXPECT_EQ(ball->position(), held);
  body.SetPosition(Vec3(17.7f, -10, 1));
  body.SetKinematic(false);
  Steps(1);
  EXPECT_NEAR(body.velocity.y, -20 * kStep, 1e-5f) << "no force kept from the kinematic spell";
  EXPECT_LT(ball->position().y, -10.0f);
  // The sideways speed of 3 was cleared on going kinematic, so x stays where SetPosition put it.
  EXPECT_NEAR(ball->position().x, 17.7f, 1e-5f);
}

TEST_F(RigidBodyTest, DragSlowsAndRotationFollowsAngularVelocity) {
  Node* ball = Ball(Vec3(0), Vec3(10, 0, 0));
  RigidBody& body = Body(ball);
  body.drag = 2;
  body.angularDrag = 0;
  body.angularVelocity = Vec3(0, kPi, 0);  // half a turn a second
  Steps(120);
  // Each step divides the velocity by 1 + drag * step, so 120 steps leave about 1.38 of the
  // initial 10. Continuous decay, 10 * exp(-2), would give 1.35 and fail the tolerance.
  EXPECT_NEAR(body.velocity.x, 10 * std::pow(1 / (1 + 2 * kStep), 120.0f), 1e-3f);
  // A quaternion and its negative are the same rotation, so the sign of the dot product is
  // dropped.
  EXPECT_NEAR(std::fabs(glm::dot(ball->rotation(), AngleAxis(180, Vec3(0, 1, 0)))), 1.0f, 1e-4f);
}

TEST_F(RigidBodyTest, HiddenBodiesAndCollidersTakePartInNothing) {
  Node* hiddenBall = Ball(Vec3(0, 0, -3), Vec3(60, 0, 0));
  hiddenBall->SetActive(false);
  Node* ball = Ball(Vec3(-3, 0, 3), Vec3(60, 0, 0));
  Node* hiddenTrigger = Box(Vec3(0, 0, 3), Vec3(0.1f, 4, 4), true, "Score");
  hiddenTrigger->SetActive(false);
  Node* disabledWall = Box(Vec3(1, 0, 3), Vec3(0.5f, 4, 4), false);
  disabledWall->GetComponent<BoxCollider>()->SetEnabled(false);
  // At 0.5 units a step the ball goes from x = -3 to about 12, across both the hidden trigger at 0
  // and the disabled wall at 1.
  Steps(30);
  EXPECT_EQ(hiddenBall->position(), Vec3(0, 0, -3));
  EXPECT_GT(ball->position().x, 5.0f) << "flew through the disabled wall";
  EXPECT_EQ(Events(ball).triggers, 0);
  EXPECT_EQ(Events(ball).collisions, 0);
}

}  // namespace
}  // namespace hf::test
