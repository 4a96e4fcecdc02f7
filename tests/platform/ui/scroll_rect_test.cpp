#include "platform/ui/scroll_rect.h"

#include <gtest/gtest.h>

#include "platform/ui/rect_mask.h"
#include "ui_test_scene.h"

namespace hf {
namespace {

using test::RecordingButton;
using test::UiScene;

// An 800 x 1000 viewport in the middle of a 1080 x 1920 screen, with a 3000-high list hung
// from its top: the content can scroll from 0 to 2000.
class ScrollTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Node* canvas = s.AddCanvas("Canvas");
    Node* view = s.AddBox("View", canvas, {0, 0}, {800, 1000});
    view->AddComponent<RectMask>();
    scroll = &view->AddComponent<ScrollRect>();
    content = s.AddBox("Content", view, {0, 0}, {800, 3000});
    RectTransform& rt = *content->GetComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = {0.5f, 1};
    scroll->content = content;
    Node* item = s.AddBox("Item", content, {0, -400}, {600, 200});  // centre 400 below the top
    RectTransform& it = *item->GetComponent<RectTransform>();
    it.anchorMin = it.anchorMax = {0.5f, 1};
    button = &item->AddComponent<RecordingButton>();
    s.engine.scene.Load();
  }
  float Y() const { return content->GetComponent<RectTransform>()->anchoredPosition().y; }
  // Drags by `dy` pixels over `frames` frames, then lets go; the position just before.
  float Fling(float dy, int frames) {
    Vec2 p{540, 1000};  // on the item
    s.Down(p);
    for (int f = 1; f <= frames; ++f) s.Move(p + Vec2(0, dy * float(f) / float(frames)));
    float held = Y();
    s.Up(p + Vec2(0, dy));
    return held;
  }
  void Settle(int frames) {
    for (int f = 0; f < frames; ++f) s.engine.RunFrame();
  }
  UiScene s;
  ScrollRect* scroll = nullptr;
  Node* content = nullptr;
  RecordingButton* button = nullptr;
};

TEST_F(ScrollTest, InertiaGlidesAndDecays) {
  EXPECT_NEAR(Fling(320, 8), 320, 1e-3) << "the content follows the finger";
  float last = Y(), lastStep = 1e9f;
  ASSERT_GT(scroll->velocity().y, 0);
  for (int f = 0; f < 30; ++f) {
    s.engine.RunFrame();
    float step = Y() - last;
    EXPECT_GE(step, 0);
    EXPECT_LE(step, lastStep + 1e-3f) << "slows every frame";
    last = Y(), lastStep = step;
  }
  EXPECT_GT(Y(), 400);
  s.Down({540, 700});  // a touch stops the glide
  EXPECT_EQ(scroll->velocity(), Vec2(0));
  float caught = Y();
  s.engine.RunFrame();
  EXPECT_EQ(Y(), caught);
  s.Up({540, 700});
  Settle(600);
  EXPECT_EQ(scroll->velocity(), Vec2(0));
  EXPECT_LE(Y(), 2000 + 1e-3);
  EXPECT_EQ(button->downs, 1);
  EXPECT_EQ(button->ups, 1) << "the drag released the press";
  EXPECT_EQ(button->clicks, 0) << "a drag is not a click";
}

TEST_F(ScrollTest, OverdragStretchesAndSpringsBack) {
  Vec2 p{540, 900};
  s.Down(p);
  s.Move(p + Vec2(0, -300));  // pull the list down past its top
  EXPECT_LT(Y(), 0);
  EXPECT_GT(Y(), -300) << "rubber band: less than the finger moved";
  s.Up(p + Vec2(0, -300));
  Settle(60);
  EXPECT_NEAR(Y(), 0, 1e-3);
  EXPECT_EQ(scroll->velocity(), Vec2(0));

  Fling(4000, 4);  // far past the end
  Settle(240);
  EXPECT_NEAR(Y(), 2000, 1e-2);
}

TEST_F(ScrollTest, ClampedNeverLeavesTheBounds) {
  scroll->elastic = false;
  Vec2 p{540, 900};
  s.Down(p);
  s.Move(p + Vec2(0, -300));
  EXPECT_NEAR(Y(), 0, 1e-3);
  s.Up(p + Vec2(0, -300));
  Fling(4000, 4);
  for (int f = 0; f < 120; ++f) {
    s.engine.RunFrame();
    EXPECT_LE(Y(), 2000 + 1e-2);
  }
  EXPECT_NEAR(Y(), 2000, 1e-2);
}

TEST_F(ScrollTest, ATapInsideStillClicks) {
  const Vec2 onItem{540, 1060};
  s.Down(onItem);
  s.Move(onItem + Vec2(0, 4));  // below the drag threshold
  s.Up(onItem + Vec2(0, 4));
  EXPECT_EQ(button->clicks, 1);
  EXPECT_NEAR(Y(), 0, 1e-3);
  // Items scrolled out of the viewport are clipped away from hits.
  content->GetComponent<RectTransform>()->SetAnchoredPosition({0, 600});
  s.Tap({540, 1660});
  EXPECT_EQ(button->downs, 1);
}

// As on a phone: a finger on a list in motion (gliding or springing back) stops it and opens
// nothing; once it rests, a tap opens what is under it.
TEST_F(ScrollTest, ATapOnAListInMotionOnlyStopsIt) {
  for (float pull : {200.0f, -300.0f}) {  // a flick up; an overdrag springing back
    SCOPED_TRACE(pull);
    content->GetComponent<RectTransform>()->SetAnchoredPosition({0, 0});
    Settle(5);
    Fling(pull, 6);
    s.engine.RunFrame();
    ASSERT_TRUE(scroll->moving());
    const int downs = button->downs, clicks = button->clicks;
    Vec2 onItem{540, 1060 + Y()};
    s.Tap(onItem);
    EXPECT_EQ(button->downs, downs) << "nothing under the finger was pressed";
    EXPECT_EQ(button->clicks, clicks);
    float stopped = Y();
    if (pull > 0) {
      Settle(10);
      EXPECT_NEAR(Y(), stopped, 1e-3) << "the list stopped";
    }
    Settle(120);
    ASSERT_FALSE(scroll->moving());
    s.Tap({540, 1060 + Y()});
    EXPECT_EQ(button->clicks, clicks + 1) << "at rest a tap opens";
  }
}

TEST_F(ScrollTest, DestroyedContentLeavesTheViewStill) {
  s.engine.scene.Destroy(content);
  s.engine.RunFrame();
  Vec2 p{540, 1000};
  s.Down(p);
  s.Move(p + Vec2(0, 300));
  s.Up(p + Vec2(0, 300));
  Settle(10);
  EXPECT_FALSE(scroll->dragging());
  EXPECT_EQ(scroll->velocity(), Vec2(0));
}

}  // namespace
}  // namespace hf
