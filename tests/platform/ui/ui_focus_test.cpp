// The keyboard's focus over the buttons: reading order, directions, a press as a tap, the
// ring that shows it, a list's hidden buttons slid into sight, and buttons a tap cannot reach.
#include "platform/ui/ui_focus.h"

#include <gtest/gtest.h>

#include "platform/ui/rect_mask.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_layout.h"
#include "ui_test_scene.h"

namespace hf {
namespace {

using test::RecordingButton;
using test::UiScene;

// Two buttons in the top row, one below them (canvas units = pixels on a 1080-wide screen).
struct FocusTest : ::testing::Test {
  UiScene s;
  UiFocus focus;
  RecordingButton *left = nullptr, *right = nullptr, *below = nullptr;
  Node* canvas = nullptr;
  void SetUp() override {
    s.engine.AddSystem(&focus);
    canvas = s.AddCanvas("Canvas");
    left = Add("Left", {-300, 400});
    // Its centre is 20 units above Left's while both are 150 high, so the two overlap in height.
    // Sorting by height alone would put Right first, yet the Tab test wants Left first.
    right = Add("Right", {300, 420});  // a little higher: still the same row
    below = Add("Below", {0, -300});
    s.engine.scene.Load();
    s.engine.RunFrame();
  }
  RecordingButton* Add(const char* name, Vec2 pos) {
    return &s.AddBox(name, canvas, pos, {300, 150})->AddComponent<RecordingButton>();
  }
  // Finds the ring by its name among the scene's root nodes, so renaming it breaks the tests that
  // use this. Gives nullptr while no such root exists.
  Node* Ring() const {
    for (size_t i = 0; i < s.engine.scene.rootCount(); ++i)
      if (s.engine.scene.root(i)->name() == "focusRing") return s.engine.scene.root(i);
    return nullptr;
  }
};

TEST_F(FocusTest, TabStepsInReadingOrderAndWraps) {
  // With three buttons the fourth step has to wrap, so Left is listed again at the end. The step
  // of -1 after the loop then wraps the other way, from Left back to Below.
  Button* want[] = {left, right, below, left};
  for (Button* b : want) {
    ASSERT_TRUE(focus.Next(s.engine, 1));
    EXPECT_EQ(focus.focused(s.engine), b) << b->node()->name();
  }
  focus.Next(s.engine, -1);
  EXPECT_EQ(focus.focused(s.engine), below);
}

TEST_F(FocusTest, ArrowsGoToTheNearestButtonThatWay) {
  // y grows upwards, so {0, -1} means down. With nothing focused the direction is not followed:
  // the focus lands on Left, not on Below.
  EXPECT_TRUE(focus.Move(s.engine, {0, -1}));
  EXPECT_EQ(focus.focused(s.engine), left) << "the first move only shows the focus";
  EXPECT_TRUE(focus.Move(s.engine, {1, 0}));
  EXPECT_EQ(focus.focused(s.engine), right);
  // Below lies 300 to the left and 720 down from Right, so a button need not be straight in line
  // to be reached.
  EXPECT_TRUE(focus.Move(s.engine, {0, -1}));
  EXPECT_EQ(focus.focused(s.engine), below);
  // Unlike Next, Move does not wrap: at the edge it returns false and the focus stays.
  EXPECT_FALSE(focus.Move(s.engine, {0, -1})) << "nothing further down";
  EXPECT_EQ(focus.focused(s.engine), below);
}

TEST_F(FocusTest, PressingClicksAsATapAndThePointerHidesTheRing) {
  EXPECT_FALSE(focus.PressFocused(s.engine)) << "no focus yet";
  focus.Next(s.engine, 1);
  s.engine.RunFrame();
  ASSERT_NE(Ring(), nullptr);
  EXPECT_TRUE(Ring()->activeSelf());
  // The ring stands around the button, clear of it.
  Rect button = ui::CanvasRect(*left->node(), 1080, 1920);
  Rect top = ui::CanvasRect(*Ring()->child(0), 1080, 1920);
  // y + height is a rect's top edge. The ring's first child is its upper bar, which must start
  // above that edge and reach out past the button's left side.
  EXPECT_GT(top.y, button.y + button.height);
  EXPECT_LT(top.x, button.x);
  EXPECT_TRUE(focus.PressFocused(s.engine));
  EXPECT_EQ(left->clicks, 1);
  EXPECT_EQ(left->downs, 1);
  EXPECT_EQ(left->ups, 1);
  // Taps are in pixels from the screen's corner: the centre (540, 960) plus Right's position (300,
  // 420).
  s.Tap({540 + 300, 960 + 420});  // a tap on another button
  EXPECT_EQ(right->clicks, 1) << "the ring takes no taps";
  EXPECT_FALSE(Ring()->activeSelf());
  EXPECT_FALSE(focus.PressFocused(s.engine)) << "Enter does nothing while the ring is hidden";
}

TEST_F(FocusTest, AClosedScreenPassesTheFocusOnAndCoveredButtonsAreSkipped) {
  focus.Next(s.engine, 1);
  left->node()->SetActive(false);  // its screen closed
  s.engine.RunFrame();
  EXPECT_EQ(focus.focused(s.engine), right);
  // A panel over everything takes the taps: nothing under it can be focused.
  Node* panel = s.AddCanvas("Panel", 100, 5);
  // The backdrop fills the whole screen on a canvas with sorting order 5, above the buttons'
  // canvas at 0, so it catches every tap that misses Close.
  s.AddBox("Backdrop", panel, {0, 0}, {1080, 1920})->GetComponent<Image>()->raycastTarget = true;
  Button* close = &s.AddBox("Close", panel, {0, 700}, {150, 150})->AddComponent<RecordingButton>();
  s.engine.RunFrame();
  focus.Next(s.engine, 1);
  EXPECT_EQ(focus.focused(s.engine), close);
  focus.Next(s.engine, 1);
  EXPECT_EQ(focus.focused(s.engine), close) << "the only button a tap could reach";
}

TEST(FocusScroll, AListsHiddenButtonSlidesIntoSight) {
  UiScene s;
  UiFocus focus;
  s.engine.AddSystem(&focus);
  Node* canvas = s.AddCanvas("Canvas");
  Node* view = s.AddBox("View", canvas, {0, 0}, {800, 1000});
  view->AddComponent<RectMask>();
  auto& scroll = view->AddComponent<ScrollRect>();
  Node* content = s.AddBox("Content", view, {0, 0}, {800, 3000});
  auto& rt = *content->GetComponent<RectTransform>();
  // Hung from its top edge, the 3000-high content shows its first 1000 units and leaves 2000 to
  // scroll.
  rt.anchorMin = rt.anchorMax = rt.pivot = {0.5f, 1};
  scroll.content = content;
  std::vector<Button*> items;
  for (int i = 0; i < 10; ++i) {
    // Item 7 is centred 150 + 2100 = 2250 below the content's top and ends at 2350, so the list
    // must slide by at least 1350 to show it whole.
    Node* item = s.AddBox("Item" + std::to_string(i), content, {0, -150 - 300.0f * i}, {600, 200});
    auto& it = *item->GetComponent<RectTransform>();
    it.anchorMin = it.anchorMax = {0.5f, 1};
    items.push_back(&item->AddComponent<RecordingButton>());
  }
  s.engine.scene.Load();
  s.engine.RunFrame();
  // Eight moves reach index 7 because the first only shows the focus on item 0. No frame runs in
  // between or before the checks, so Move itself must bring the item into sight.
  for (int i = 0; i < 8; ++i) focus.Move(s.engine, {0, -1});
  EXPECT_EQ(focus.focused(s.engine), items[7]);
  Rect v = ui::CanvasRect(*view, 1080, 1920), r = ui::CanvasRect(*items[7]->node(), 1080, 1920);
  EXPECT_GE(r.y, v.y - 0.5f);
  EXPECT_LE(r.y + r.height, v.y + v.height + 0.5f);
  EXPECT_TRUE(focus.PressFocused(s.engine));
  // The cast is valid because every item was added as a RecordingButton; the list holds them as
  // plain Buttons, which have no click count.
  EXPECT_EQ(static_cast<RecordingButton*>(items[7])->clicks, 1);
}

}  // namespace
}  // namespace hf
