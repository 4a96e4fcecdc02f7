// The small widgets: press feedback, the start area, the video button's readiness looks, the
// progress bar, the attention wobble, the idle turn and the safe-area fit.
#include "platform/ui/widgets.h"

#include <gtest/gtest.h>

#include <cmath>

#include "gameplay/sound_controller.h"
#include "persistence/storage.h"
#include "platform/services/publisher.h"
#include "platform/ui/rect_transform.h"
#include "support/color_near.h"
#include "support/real_scene.h"
#include "ui/menu_screen.h"
#include "ui/widgets/attention_sign_controller.h"
#include "ui/widgets/custom_button_script.h"
#include "ui/widgets/custom_progress_bar_controller.h"
#include "ui/widgets/idle_rotator.h"
#include "ui/widgets/iphone_x_panel_fix.h"
#include "ui/widgets/start_game_button.h"
#include "ui/widgets/video_ads_button.h"

using namespace hf;
using namespace hf::test;

namespace {

// Signed difference of two angles in degrees, in (-180, 180].
float AngleDiff(float a, float b) { return std::remainder(a - b, 360.0f); }

// Runs single widgets inside the real scene, with the publisher service swapped for one the test
// controls. Most widgets are built by hand on fresh nodes, so each test knows the sizes, colours
// and components they start with.
struct Widgets : ::testing::Test {
  RealScene s;
  ScriptedPublisher publisher;  // says when a video is ready
  void SetUp() override {
    s.Start();
    // Swapped after Start, so it replaces the service the running scene already has; widgets
    // created from here on ask this one.
    s.engine().SetService<Publisher>(&publisher);
  }
  // Members are destroyed in reverse order, so publisher goes before the scene. Putting the app's
  // own publisher back keeps the engine from holding a pointer to a destroyed object while the
  // scene shuts down.
  void TearDown() override { s.engine().SetService<Publisher>(&s.app->publisher()); }
  Node* Make(const char* name, Node* parent = nullptr) {
    return s.engine().scene.CreateNode(name, parent);
  }
  // Without a parent the node goes under the UI controller's node.
  Node* UiNode(const char* name, Vec2 size, Node* parent = nullptr) {
    Node* n = Make(name, parent ? parent : s.ui->node());
    n->AddComponent<RectTransform>().sizeDelta = size;
    return n;
  }
};

TEST_F(Widgets, PressFeedbackShrinksAndClicksAtPressHapticOnReleaseOnlyWithVibration) {
  for (int vibration : {1, 0}) {
    // Saved before the button is built and pressed, so the setting is in force for the whole
    // press.
    Storage::Save("vibration", vibration);
    Node* n = UiNode("Button", Vec2(200, 100));
    auto& b = n->AddComponent<CustomButtonScript>();
    b.sounds = s.sound;
    int clicks = 0;
    b.onClick = [&clicks] { ++clicks; };
    // Baselines for this round, since the recordings still hold the presses of the round before.
    size_t shots = s.audio.plays.size(), feels = s.haptics->played.size();
    b.HandleDown();
    EXPECT_EQ(n->localScale(), Vec3(0.9f));
    EXPECT_EQ(s.audio.ClipsSince(shots), std::vector<std::string>{s.Clip(Sounds::BUTTON)});
    EXPECT_EQ(s.haptics->played.size(), feels);
    b.HandleUp(true);
    EXPECT_EQ(n->localScale(), Vec3(1));
    EXPECT_EQ(clicks, 1);
    // The setting doubles as the expected number of haptics: one more with vibration 1, none with
    // 0.
    EXPECT_EQ(s.haptics->played.size(), feels + vibration) << "vibration " << vibration;
    if (vibration) {
      EXPECT_EQ(s.haptics->played.back(), HapticKind::LightImpact);
    }
  }
}

TEST_F(Widgets, StartAreaStartsTheRunAtTouchDown) {
  auto& start = UiNode("startGameButton", Vec2(1080, 900), s.ui->menu->parts().menu)
                    ->AddComponent<StartGameButton>();
  start.screens = s.ui;
  size_t shots = s.audio.plays.size();
  // There is no HandleUp in this test: the run has to start from the press alone, without waiting
  // for a release.
  start.HandleDown();
  EXPECT_TRUE(s.gc->playing);
  EXPECT_FALSE(s.ui->menu->parts().menu->activeSelf());
  // Other sounds may accompany the start, so only the button click is ruled out.
  for (const std::string& clip : s.audio.ClipsSince(shots)) EXPECT_NE(clip, s.Clip(Sounds::BUTTON));
}

TEST_F(Widgets, VideoButtonLooksLockedUntilAVideoIsReadyCheckingEvery120Frames) {
  // Set before the widget exists, because its first check happens while it is being added.
  publisher.videoReady = false;
  Node* n = UiNode("TryButton", Vec2(300, 120));
  auto& img = n->AddComponent<Image>();
  // This colour and the shadow's are the looks to be brought back later, so they must be in place
  // before the video widget locks the button and paints over them.
  img.color = Color(1, 0.5f, 0, 1);
  auto& sh = n->AddComponent<Shadow>();
  sh.effectColor = Color(0.5f, 0.2f, 0, 1);
  auto& button = n->AddComponent<CustomButtonScript>();
  auto& video = n->AddComponent<VideoAdsButton>();  // created and shown: checked at once
  EXPECT_FALSE(video.readyForAds);
  EXPECT_FALSE(button.interactable);
  EXPECT_TRUE(ColorNear(img.color, video.lockedColor));
  EXPECT_TRUE(ColorNear(sh.effectColor, video.lockedShadowColor));
  // A locked button has to ignore the touch altogether, not just hold back the click.
  button.HandleDown();
  EXPECT_FALSE(button.pressed());

  s.Frames(1);  // the first frame checks too
  publisher.videoReady = true;
  // Checks fall on frames 1 and 121. After these 119 frames the count is 120, so the video that
  // became ready after frame 1 is still unnoticed; the next frame finds it.
  s.Frames(119);
  EXPECT_FALSE(video.readyForAds);
  s.Frames(1);
  EXPECT_TRUE(video.readyForAds);
  EXPECT_TRUE(button.interactable);
  EXPECT_TRUE(ColorNear(img.color, Color(1, 0.5f, 0, 1)));
  EXPECT_TRUE(ColorNear(sh.effectColor, Color(0.5f, 0.2f, 0, 1)));

  // An unchanged answer leaves the looks alone.
  img.color = Color(0, 0, 1, 1);
  s.Frames(240);
  EXPECT_TRUE(ColorNear(img.color, Color(0, 0, 1, 1)));
}

TEST_F(Widgets, ProgressBarLabelFillAndShadow) {
  // The offset is the fill's right edge measured from the bar's, 300 * (share - 1): 3 of 10 gives
  // -210. For 1 of 42 the plain width would be about 7, so the height of 40 takes over and the
  // offset is -260. Zero has no such minimum and leaves the fill empty, while 50 of 42 sticks out
  // by about 57.
  struct Case {
    int current, total;
    const char* label;
    float offsetX;
    float share;  // of the way to the completed shadow colour
  } cases[] = {
      {3, 10, "3/10", -210, 0.3f},
      {1, 42, "1/42", -300 * (1 - 40.0f / 300), 1.0f / 42},  // at least a square of the height
      {0, 42, "0/42", -300, 0},
      {42, 42, "42/42", 0, 1},
      {50, 42, "50/42", 300 * (50.0f / 42 - 1), 1},  // overfilled, colour clamped
  };
  Node* bar = UiNode("Bar", Vec2(300, 40));
  bar->AddComponent<Shadow>();
  Node* fill = Make("Fill", bar);
  // Stretched over the whole bar, the fill has offsetMax.x equal to 0 when full and minus the
  // bar's width when empty.
  fill->AddComponent<RectTransform>().SetAnchorsStretched(Vec2(0), Vec2(1));
  Text* label = &Make("Label", bar)->AddComponent<Text>();
  auto& progress = bar->AddComponent<CustomProgressBarController>();
  // The two colours differ in red, green and alpha, so a blend that skipped one of them would
  // show: at 3 of 10 the shadow is (0.7, 0.3, 0, 0.85).
  progress.defaultShadowColor = Color(1, 0, 0, 1);
  progress.completedShadowColor = Color(0, 1, 0, 0.5f);
  for (const Case& c : cases) {
    progress.Refresh(c.current, c.total);
    EXPECT_EQ(label->text, c.label);
    EXPECT_NEAR(fill->GetComponent<RectTransform>()->offsetMax().x, c.offsetX, 1e-3) << c.label;
    EXPECT_NEAR(fill->GetComponent<RectTransform>()->offsetMax().y, 0, 1e-6);
    Color want = Lerp(progress.defaultShadowColor, progress.completedShadowColor, c.share);
    EXPECT_TRUE(ColorNear(bar->GetComponent<Shadow>()->effectColor, want)) << c.label;
  }
  // The header goes in front of the numbers as it is, so the space between them has to be part of
  // it.
  progress.header = "Skins ";
  progress.Refresh(42, 42);
  EXPECT_EQ(label->text, "Skins 42/42");
  EXPECT_TRUE(
      ColorNear(bar->GetComponent<Shadow>()->effectColor, progress.completedShadowColor, 1e-7f));
}

TEST_F(Widgets, AttentionMarkWobblesWhileShownAndRestartsFromMinusTen) {
  Node* mark = UiNode("Mark", Vec2(60, 60));
  mark->AddComponent<AttentionSignController>();
  // Checked before any frame has run: the mark must take its starting tilt at once, or it would be
  // seen upright first.
  EXPECT_NEAR(AngleDiff(mark->localEulerAngles().z, -10), 0, 1e-3);
  float lowest = 0, highest = 0;
  for (int i = 0; i < 60; ++i) {
    s.Frames(1);
    // The angle reads back as 0 to 360, so 350 is turned into -10 before the extremes are
    // compared.
    float z = AngleDiff(mark->localEulerAngles().z, 0);
    lowest = std::min(lowest, z);
    highest = std::max(highest, z);
  }
  EXPECT_NEAR(lowest, -10, 0.5f);
  EXPECT_NEAR(highest, 10, 0.5f);
  mark->SetActive(false);
  // Hiding the mark must end its tween; one left running would go on turning it unseen and compete
  // with the tween of the next showing.
  EXPECT_FALSE(s.engine().tweens.IsTweening(mark));
  mark->SetActive(true);
  // Wherever the wobble was when the mark was hidden, it is back at the starting tilt before the
  // next frame.
  EXPECT_NEAR(AngleDiff(mark->localEulerAngles().z, -10), 0, 1e-3);
  s.Frames(10);
  EXPECT_GT(AngleDiff(mark->localEulerAngles().z, -10), 1);
}

TEST_F(Widgets, IdleRotatorTurnsADegreeAFrameOnceWoken) {
  Node* model = Make("Showcase");
  auto& rot = model->AddComponent<IdleRotator>();
  s.Frames(30);
  EXPECT_EQ(rot.rotation().y, 0);  // idle from creation
  rot.SetIdle(false);
  // One degree a frame for 450 frames is a full turn and a quarter, which reads as 90.
  s.Frames(450);
  EXPECT_FLOAT_EQ(rot.rotation().y, 90);
  rot.SetIdle(true);
  EXPECT_EQ(rot.rotation().y, 0);
  // Going idle resets the turn at once and leaves the model in its resting pose, tilted by 90
  // about x.
  EXPECT_EQ(rot.rotation(), Vec3(90, 0, 0));
  s.Frames(10);
  EXPECT_EQ(rot.rotation().y, 0);
}

TEST_F(Widgets, SafeAreaPanelSpansTheSafeHeight) {
  // Screen size and safe area are set before the component is added, since the anchors are read
  // right after that with no frame in between.
  s.engine().input.SetScreenSize(1080, 2340);
  // The area starts 80 above the bottom and is 2170 high, so its top is at 2250, which leaves 90
  // free above it. The anchors are these edges divided by the screen height of 2340, about 0.034
  // and 0.962.
  s.engine().input.SetSafeArea({0, 80, 1080, 2170});
  Node* panel = UiNode("Panel", Vec2(0));
  panel->AddComponent<iPhoneXPanelFix>();
  auto* rt = panel->GetComponent<RectTransform>();
  EXPECT_FLOAT_EQ(rt->anchorMin.x, 0);
  EXPECT_FLOAT_EQ(rt->anchorMin.y, 80.0f / 2340);
  EXPECT_FLOAT_EQ(rt->anchorMax.x, 1);
  EXPECT_FLOAT_EQ(rt->anchorMax.y, 2250.0f / 2340);
}

}  // namespace
