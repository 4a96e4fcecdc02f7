#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include <functional>
#include <string>
#include <vector>

#include "gl_test_env.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/graphics/textures.h"
#include "platform/render/demo/demo_scene.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "support/color_near.h"

namespace hf {
namespace {

struct Picture {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  Color At(int x, int y) const {  // y from the top
    const uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
  }
  template <class F>
  int Count(F pred) const {
    int n = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) n += pred(At(x, y)) ? 1 : 0;
    return n;
  }
};

bool Orange(Color c) { return c.r > 0.7f && c.g > 0.25f && c.g < 0.55f && c.b < 0.25f; }

// A window and a renderer; scenes drawn for some frames and read back from a PNG.
class GlScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    HF_REQUIRE_DISPLAY();
    std::string error;
    ASSERT_TRUE(test::CreateTestWindow(window, &error)) << error;
    ASSERT_TRUE(renderer.Init(&error)) << error;
  }
  Picture Shoot(const std::string& name, int frames = 90) {
    int w = window.framebufferWidth(), h = window.framebufferHeight();
    for (int i = 0; i < frames; ++i) {
      engine.RunFrame();
      renderer.Render(engine, w, h);
    }
    std::string path = std::string(HF_BINARY_DIR) + "/" + name + ".png";
    EXPECT_TRUE(ReadPixelsToPng(path, w, h));
    window.SwapBuffers();
    Picture img;
    int n = 0;
    uint8_t* data = stbi_load(path.c_str(), &img.w, &img.h, &n, 4);
    if (!data) return img;
    img.rgba.assign(data, data + size_t(img.w) * size_t(img.h) * 4);
    stbi_image_free(data);
    return img;
  }
  Window window;
  Renderer renderer;
  Engine engine;
};

// The demo scene.
class DemoScreenshot : public GlScreenshot {
 protected:
  void SetUp() override {
    GlScreenshot::SetUp();
    if (!IsSkipped() && !HasFatalFailure()) scene = std::make_unique<DemoScene>(engine);
  }
  std::unique_ptr<DemoScene> scene;
};

// A canvas lies at its plane distance: a ball nearer than the plane hides it, a ball behind
// it is hidden.
class CanvasPlaneTest : public GlScreenshot, public ::testing::WithParamInterface<float> {};

TEST_P(CanvasPlaneTest, BallInFrontOfOrBehindTheCanvas) {
  const float plane = GetParam();
  Node* camNode = engine.scene.CreateNode("Camera");
  auto& cam = camNode->AddComponent<Camera>();
  cam.backgroundColor = {0, 0, 1, 1};
  Node* ball = engine.scene.CreateNode("Ball");
  ball->SetPosition({0, 0, 10});
  auto& r = ball->AddComponent<MeshRenderer>();
  r.mesh = meshes::Sphere(2);
  r.material().shader = ShaderKind::Unlit;
  r.material().color = {0, 1, 0, 1};
  Node* canvasNode = engine.scene.CreateNode("Canvas");
  auto& canvas = canvasNode->AddComponent<Canvas>();
  canvas.worldCamera = &cam;
  canvas.planeDistance = plane;
  Node* cover = engine.scene.CreateNode("Cover", canvasNode);
  cover->AddComponent<RectTransform>().SetAnchorsStretched({0, 0}, {1, 1});
  cover->AddComponent<Image>().color = {1, 0, 0, 1};
  engine.scene.Load();
  // One picture file per plane: the cases may run at the same time.
  Picture img = Shoot("render_canvas_plane_" + std::to_string(int(plane * 10)), 1);
  ASSERT_FALSE(img.rgba.empty());
  Color centre = img.At(img.w / 2, img.h / 2), corner = img.At(2, 2);
  EXPECT_TRUE(test::RgbNear(corner, {1, 0, 0, 1}, 0.02f));
  EXPECT_TRUE(test::RgbNear(centre, plane > 10 ? Color(0, 1, 0, 1) : Color(1, 0, 0, 1), 0.02f));
}

// The score canvas sits at 30 during play (balls pass in front) and at 2.6 after a miss.
INSTANTIATE_TEST_SUITE_P(PlayAndMiss, CanvasPlaneTest, ::testing::Values(30.0f, 2.6f));

TEST_F(DemoScreenshot, ShowsTheCourtTheBallsAndTheBackground) {
  scene->skyCanvas->SetActive(false);  // the camera's own background shows above the court
  Picture img = Shoot("render_demo");
  ASSERT_EQ(img.w, window.framebufferWidth());
  ASSERT_FALSE(img.rgba.empty());
  int total = img.w * img.h;
  int background =
      img.Count([](Color c) { return test::RgbNear(c, DemoScene::kBackground, 0.03f); });
  int orange = img.Count(Orange);
  int distinct = img.Count([&](Color c) { return !test::RgbNear(c, img.At(0, img.h - 1), 0.02f); });
  EXPECT_GT(background, total / 10) << "the sky is the camera's background colour";
  EXPECT_GT(orange, 500) << "the balls are orange";
  EXPECT_GT(distinct, total / 3) << "not blank";
  EXPECT_EQ(img.At(img.w / 2, img.h / 2).a, 1.0f);
  const RenderStats& s = renderer.stats();
  EXPECT_GT(s.drawCalls, 8);
  EXPECT_GT(s.particles, 0);
  EXPECT_GT(s.canvasQuads, 0);
}

// The sky canvas lies behind the court, the score panel in front of it.
TEST_F(DemoScreenshot, CanvasesDrawBehindAndInFrontOfTheScene) {
  Picture img = Shoot("render_canvases", 60);
  ASSERT_FALSE(img.rgba.empty());
  // Sky: the gradient's top colour in the first rows, not the camera's background.
  EXPECT_TRUE(test::RgbNear(img.At(img.w / 2, 2), {0.16f, 0.36f, 0.70f, 1}, 0.04f));
  EXPECT_FALSE(test::RgbNear(img.At(img.w / 2, 2), DemoScene::kBackground, 0.1f));
  // The panel hangs 150 units below the top: at 540 x 960 that is 75 pixels; its centre is
  // the panel's dark blue over the sky, apart from the white digits.
  Color panel = img.At(img.w / 2 - 70, 75);
  EXPECT_LT(panel.r, 0.2f);
  EXPECT_LT(panel.b, 0.35f);
  // The court still covers the lower half.
  EXPECT_GT(img.Count(Orange), 500);
}

// The background flash tints the camera's clear colour and the fog together.
TEST_F(DemoScreenshot, BackgroundFlashTintsSkyAndFog) {
  scene->skyCanvas->SetActive(false);
  const Color flash{1.0f, 0.6f, 0.24f, 1};
  scene->camera->GetComponent<Camera>()->backgroundColor = flash;
  scene->settings.fogColor = flash;
  Picture img = Shoot("render_flash", 30);
  ASSERT_FALSE(img.rgba.empty());
  EXPECT_TRUE(test::RgbNear(img.At(img.w / 2, img.h / 4), flash, 0.02f));
  // The far end of the floor, deep in the fog, leans towards the flash colour too.
  Color far = img.At(img.w / 2, int(img.h * 0.445f));
  EXPECT_GT(far.r, far.b);
}

TEST_F(DemoScreenshot, TextureSwapShowsOnTheBall) {
  Picture before = Shoot("render_swap_before", 60);
  for (Node* b : scene->balls)
    b->GetComponent<MeshRenderer>()->material().mainTexture = Texture::Solid({0, 1, 0, 1});
  Picture after = Shoot("render_swap_after", 1);
  auto green = [](Color c) { return c.g > 0.5f && c.r < 0.3f && c.b < 0.3f; };
  EXPECT_EQ(before.Count(green), 0);
  EXPECT_GT(after.Count(green), 300);
}

}  // namespace
}  // namespace hf
