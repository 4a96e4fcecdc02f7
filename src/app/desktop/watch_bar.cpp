/*
 * Lays out the watch controls as nodes in the watched game's scene and matches presses against
 * them itself. The constructor builds the keys and a hidden score card and keeps pointers to them;
 * the host asks HitTest what was pressed, acts on it, and passes the resulting state to Show. The
 * scene holds the nodes, so the bar is usable only as long as that scene stands.
 */
#include "app/desktop/watch_bar.h"

#include "app/scene/ui_builder.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/widgets.h"

namespace hf::app {

namespace {
const Color kBar{0.06f, 0.07f, 0.13f, 0.78f};
const Color kCard{0.06f, 0.07f, 0.13f, 0.94f};
const Color kKey{1, 1, 1, 0.16f};
const Color kChosen{0.98f, 0.55f, 0.12f, 1};

// The screens' building blocks; the bar wears none of the scene's colours.
const SceneConfig kNoScene;

Text* Label(Node* n, const std::shared_ptr<Font>& font, int size, const std::string& text) {
  auto& t = n->AddComponent<Text>();
  t.font = font;
  t.fontSize = size;
  t.color = kWhite;
  t.wrap = false;
  t.text = text;
  return &t;
}
}  // namespace

WatchBar::WatchBar(Engine& engine, std::shared_ptr<Font> font, bool back) {
  UiBuilder b{engine, kNoScene, font};
  auto Box = [&b](const char* name, Node* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pos,
                  Vec2 size) { return b.Panel(name, parent, anchorMin, anchorMax, pos, size); };
  // In front of every screen of the game. Its images take no presses (the builder's default):
  // the replay's own presses go through to the game beneath.
  Node* root = engine.scene.CreateNode("WatchBar");
  b.MakeCanvas(root, 1, 50, nullptr);

  // Above the publisher's banner strip at the foot of the screen.
  Node* bar = Box("Bar", root, Vec2(0, 0), Vec2(1, 0), Vec2(0, 230), Vec2(0, 200));
  b.Fill(bar, kBar, 0);
  struct Spec {
    const char* name;
    const char* text;
    Press press;
    float width;
  };
  const Spec specs[] = {{"watchPause", "Pause", Press::Pause, 210},
                        {"watchSpeed1",
                         "\xC3\x97"
                         "1",
                         Press::Speed1, 130},
                        {"watchSpeed2",
                         "\xC3\x97"
                         "2",
                         Press::Speed2, 130},
                        {"watchSpeed4",
                         "\xC3\x97"
                         "4",
                         Press::Speed4, 130},
                        {"watchRestart", "Restart", Press::Restart, 230},
                        {"watchBack", "Back", Press::Back, 170}};
  // Back is last in the table, so leaving it out only shortens the loops. Its slot in controls_
  // then keeps a null node, which HitTest and Show skip.
  const size_t count = back ? 6 : 5;
  constexpr float kGap = 20;
  // Starting at minus one gap cancels the extra gap the loop adds. Without Back the widths make
  // 830 and four gaps 80, so the total is 910: x starts at -455 and the first key, 210 wide, is
  // centred at -350.
  float total = -kGap;
  for (size_t i = 0; i < count; ++i) total += specs[i].width + kGap;
  float x = -total / 2;
  for (size_t i = 0; i < count; ++i) {
    const Spec& s = specs[i];
    Node* key =
        Box(s.name, bar, Vec2(0.5f), Vec2(0.5f), Vec2(x + s.width / 2, 0), Vec2(s.width, 140));
    b.Fill(key, kKey, 40);
    Text* t = Label(Box("Label", key, Vec2(0), Vec2(1), Vec2(0), Vec2(0)), font, 58, s.text);
    if (s.press == Press::Pause) pauseLabel_ = t;
    controls_[i] = {key, s.press};
    x += s.width + kGap;
  }

  card_ = Box("WatchCard", root, Vec2(0.5f), Vec2(0.5f), Vec2(0, 120), Vec2(760, 520));
  b.Fill(card_, kCard, 60);
  Label(Box("Title", card_, Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -110), Vec2(700, 120)), font, 96,
        "Game Over");
  cardScore_ = Label(Box("Score", card_, Vec2(0.5f), Vec2(0.5f), Vec2(0, -60), Vec2(700, 220)),
                     font, 180, "");
  card_->SetActive(false);
  // Must follow the loop above, as it writes through pauseLabel_ and the controls.
  Show(false, 1);
}

// Rectangles are worked out from the size given on each call, so a resized window needs no notice
// here. Edges count as hits; a press between keys or on the bar itself gives None.
WatchBar::Press WatchBar::HitTest(Vec2 p, int w, int h) const {
  for (const Control& c : controls_) {
    if (!c.node) continue;
    const ScreenRect r = ui::PixelRect(*c.node, w, h);
    if (p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height) return c.press;
  }
  return Press::None;
}

void WatchBar::Show(bool paused, int speed) {
  pauseLabel_->SetText(paused ? "Play" : "Pause");
  for (const Control& c : controls_) {
    if (!c.node) continue;
    // Only speed keys can be highlighted, and each call recolours every key, so the earlier choice
    // fades without being remembered.
    const bool chosen = (c.press == Press::Speed1 && speed == 1) ||
                        (c.press == Press::Speed2 && speed == 2) ||
                        (c.press == Press::Speed4 && speed == 4);
    c.node->GetComponent<Image>()->color = chosen ? kChosen : kKey;
  }
}

// Nothing here hides the card again: a restart builds a new bar, whose card starts hidden.
void WatchBar::ShowCard(int score) {
  cardScore_->SetText(std::to_string(score));
  card_->SetActive(true);
}

// Reads the card's own flag, which ShowCard sets; the play loop uses it to fill the card only
// once.
bool WatchBar::cardShown() const { return card_->activeSelf(); }

}  // namespace hf::app
