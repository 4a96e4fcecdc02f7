/*
 * Checks how the camera turns world points into clip space, viewport points and rays, and back.
 * The fixture poses one camera, and its tests compare where known points land: in front or behind,
 * left or right, near or far. The last test needs no pose and covers the scene's list of cameras.
 */
#include "platform/graphics/camera.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"

namespace hf {
namespace {

// The game camera: behind the court's near end, looking along +x, pitched down.
class GameCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Node* n = engine.scene.CreateNode("Camera");
    n->SetPosition({-11, 7.3f, 0});
    n->SetEulerAngles({25, 90, 0});
    cam = &n->AddComponent<Camera>();
  }
  // Stops before the divide by w, since a test needs the sign of w to tell front from behind.
  Vec4 Clip(Vec3 world) {
    return cam->ProjectionMatrix(aspect) * cam->ViewMatrix() * Vec4(world, 1);
  }
  Engine engine;
  Camera* cam = nullptr;
  float aspect = 540.0f / 960.0f;
};

TEST_F(GameCameraTest, HoopInFrontProjectsInsideTheClipVolume) {
  Vec4 c = Clip({0, 0, 0});
  ASSERT_GT(c.w, 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_GT(c[i] / c.w, -1) << i;
    EXPECT_LT(c[i] / c.w, 1) << i;
  }
  // Behind the camera: w is negative.
  EXPECT_LT(Clip({-20, 7.3f, 0}).w, 0);
}

TEST_F(GameCameraTest, WorldMinusZIsOnTheScreensRight) {
  Vec3 centre = cam->WorldToViewportPoint({0, 0, 0}, aspect);
  Vec3 minusZ = cam->WorldToViewportPoint({0, 0, -2}, aspect);
  Vec3 up = cam->WorldToViewportPoint({0, 2, 0}, aspect);
  EXPECT_GT(minusZ.x, centre.x);
  EXPECT_NEAR(minusZ.y, centre.y, 1e-4f);
  EXPECT_GT(up.y, centre.y);
  EXPECT_NEAR(centre.x, 0.5f, 1e-4f);
  // The viewport z is the distance along the view direction, not a 0 to 1 depth: here 11 * cos 25
  // + 7.3 * sin 25, about 13.05.
  EXPECT_NEAR(centre.z, glm::dot(Vec3(11, -7.3f, 0), cam->node()->forward()), 1e-3f);
}

TEST_F(GameCameraTest, FartherIsDeeper) {
  Vec4 near = Clip({0, 0, 0}), far = Clip({17.7f, -10, 0});
  EXPECT_LT(near.z / near.w, far.z / far.w);
}

TEST_F(GameCameraTest, ViewportRayRoundTrips) {
  Vec3 p(3, -2, 1.5f);
  Vec3 vp = cam->WorldToViewportPoint(p, aspect);
  Vec3 o, d;
  cam->ViewportPointToRay({vp.x, vp.y}, aspect, o, d);
  Vec3 toP = glm::normalize(p - o);
  EXPECT_NEAR(glm::dot(toP, d), 1.0f, 1e-4f);
}

TEST_F(GameCameraTest, OrthographicSizeIsHalfTheViewHeight) {
  cam->orthographic = true;
  cam->orthographicSize = 4;
  Vec3 f = cam->node()->forward(), u = cam->node()->up();
  // Ten units ahead and 4 up: with a size of 4 that is the top edge, y = 1, whatever the distance.
  Vec3 top = cam->node()->position() + f * 10.0f + u * 4.0f;
  EXPECT_NEAR(cam->WorldToViewportPoint(top, aspect).y, 1.0f, 1e-4f);
}

TEST(CameraRegistry, CamerasJoinAndLeaveTheScene) {
  Engine engine;
  Node* n = engine.scene.CreateNode("Cam");
  Camera& c = n->AddComponent<Camera>();
  ASSERT_EQ(engine.scene.Registry<Camera>().size(), 1u);
  EXPECT_EQ(engine.scene.Registry<Camera>()[0], &c);
  // The component dies with its node, so c must not be used after this.
  engine.scene.DestroyImmediate(n);
  EXPECT_TRUE(engine.scene.Registry<Camera>().empty());
}

}  // namespace
}  // namespace hf
