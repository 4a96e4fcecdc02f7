#pragma once
// The screens' building blocks: panels, labels, icon glyphs and the game's rounded buttons,
// laid out in the 1080 x 1920 reference units of the canvases. Each screen's factory builds
// with them.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "app/scene/scene_config.h"
#include "platform/core/engine.h"
#include "platform/text/font.h"
#include "platform/text/utf8.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "ui/challenges_screen.h"
#include "ui/info_panel.h"
#include "ui/menu_screen.h"
#include "ui/prize_screen.h"
#include "ui/run_screens.h"
#include "ui/shop_screen.h"
#include "ui/ui_controller.h"
#include "ui/widgets/attention_sign_controller.h"
#include "ui/widgets/custom_button_script.h"
#include "ui/widgets/custom_progress_bar_controller.h"
#include "ui/widgets/iphone_x_panel_fix.h"

namespace hf {
class Camera;
class ShopController;
}  // namespace hf

namespace hf::app {

// Font Awesome code points.
enum Icon : uint32_t {
  kCog = 0xf013,
  kVolume = 0xf028,
  kMobile = 0xf10b,
  kShield = 0xf132,
  kHand = 0xf25a,
  kBrush = 0xf1fc,
  kFlag = 0xf11e,
  kGift = 0xf06b,
  kExclamation = 0xf12a,
  kVideo = 0xf03d,
  kRepeat = 0xf01e,
  kChart = 0xf080,
  kTrophy = 0xf091,
  kFacebook = 0xf09a,
  kInstagram = 0xf16d,
  kBack = 0xf053,
  kCheck = 0xf00c,
  kClose = 0xf00d,
  kPlay = 0xf04b,
  kLock = 0xf023,
  kClock = 0xf017,
};

inline std::string Utf8(uint32_t cp) {
  std::string s;
  AppendUtf8(cp, s);
  return s;
}

inline const Color kWhite{1, 1, 1, 1};
inline const Color kNavy{0.11f, 0.17f, 0.29f, 1};
inline const Color kSoftShadow{0, 0, 0, 0.35f};
inline const Color kOffRed{0.9f, 0.2f, 0.2f, 1};

// The smallest button: 150 reference units stay 44 CSS pixels, a fingertip, on a 320-pixel
// phone (the canvas is matched to a 1080-wide reference).
inline constexpr float kFingerButton = 150;
inline const Color kTextEdge{0.06f, 0.07f, 0.13f, 0.85f};  // around texts drawn over the 3D scene

// Texts over the scene get a dark edge: the wood, the sky flash and the fire are all pale.
inline Text* Outlined(Text* t) {
  t->outlineColor = kTextEdge;
  return t;
}

inline Color Darker(Color c, float f = 0.6f) { return Color(c.r * f, c.g * f, c.b * f, 1); }

struct UiBuilder {
  Engine& e;
  const SceneConfig& c;
  std::shared_ptr<Font> icons;

  Node* Panel(const char* name, Node* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pos, Vec2 size) {
    Node* n = e.scene.CreateNode(name, parent);
    auto& rt = n->AddComponent<RectTransform>();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.SetAnchoredPosition(pos);
    rt.sizeDelta = size;
    return n;
  }
  Node* At(const char* name, Node* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    return Panel(name, parent, anchor, anchor, pos, size);
  }
  Node* Stretch(const char* name, Node* parent) {
    return Panel(name, parent, Vec2(0), Vec2(1), Vec2(0), Vec2(0));
  }
  Image& Fill(Node* n, Color color, float radius = 0, bool raycast = false) {
    auto& img = n->AddComponent<Image>();
    img.color = color;
    img.cornerRadius = radius;
    img.raycastTarget = raycast;
    return img;
  }
  Text* Label(const char* name, Node* parent, Vec2 anchor, Vec2 pos, Vec2 size, int fontSize,
              const std::string& text, Color color = Color(-1, 0, 0, 0), bool shadow = true) {
    auto& t = At(name, parent, anchor, pos, size)->AddComponent<Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = color.r < 0 ? c.uiTextColor : color;
    t.wrap = false;
    if (shadow) {
      auto& sh = t.node()->AddComponent<Shadow>();
      sh.effectColor = kSoftShadow;
      sh.effectDistance = Vec2(0, -5);
    }
    return &t;
  }
  Text* Glyph(const char* name, Node* parent, Vec2 pos, float size, uint32_t icon, Color color) {
    Text* t = Label(name, parent, Vec2(0.5f), pos, Vec2(size * 1.3f), int(size), Utf8(icon), color,
                    false);
    t->font = icons;
    return t;
  }
  // A rounded button with the press feedback of the game and a solid drop shadow under it.
  Node* ButtonNode(const char* name, Node* parent, Vec2 anchor, Vec2 pos, Vec2 size, Color color,
                   float radius = -1) {
    Node* n = At(name, parent, anchor, pos, size);
    Fill(n, color, radius < 0 ? std::min(size.x, size.y) * 0.3f : radius, true);
    n->AddComponent<CustomButtonScript>();
    auto& sh = n->AddComponent<Shadow>();
    sh.effectColor = Darker(color);
    sh.effectDistance = Vec2(0, -12);
    return n;
  }
  Button* ButtonOf(Node* n) { return n->GetComponent<Button>(); }
  // A round switch of the settings row with its icon.
  Node* Switch(const char* name, Node* parent, Vec2 pos, uint32_t icon) {
    Node* b = ButtonNode(name, parent, Vec2(1, 1), pos, Vec2(kFingerButton), kWhite, 75);
    b->GetComponent<Shadow>()->effectColor = Color(0, 0, 0, 0.35f);
    Glyph("Icon", b, Vec2(0), 70, icon, kNavy);
    return b;
  }
  // The off mark of a switch: a red slash across its icon.
  Node* SlashMark(Node* button, const char* name = "SoundOff") {
    Node* slash = At(name, button, Vec2(0.5f), Vec2(0), Vec2(112, 14));
    Fill(slash, kOffRed, 7);
    slash->SetLocalEulerAngles(Vec3(0, 0, 45));
    return slash;
  }
  // The vibration switch's mark shows while vibration is on: buzz lines beside the phone.
  Node* BuzzMark(Node* button) {
    Node* buzz = At("VibrationOn", button, Vec2(0.5f), Vec2(0), Vec2(120, 60));
    for (float x : {-44.0f, -30.0f, 30.0f, 44.0f})
      Fill(At("Line", buzz, Vec2(0.5f), Vec2(x, 0), Vec2(6, std::fabs(x) > 40 ? 30 : 46)), kNavy,
           3);
    return buzz;
  }
  Node* AttentionMark(const char* name, Node* parent) {
    Node* m = At(name, parent, Vec2(1, 1), Vec2(-20, -20), Vec2(76, 76));
    Fill(m, kOffRed, 38);
    m->AddComponent<Shadow>().effectColor = Color(0, 0, 0, 0.3f);
    Glyph("Icon", m, Vec2(0), 44, kExclamation, kWhite);
    m->AddComponent<AttentionSignController>();
    m->SetActive(false);
    return m;
  }
  Canvas* MakeCanvas(Node* n, float planeDistance, int order, Camera* cam) {
    auto& cv = n->AddComponent<Canvas>();
    cv.planeDistance = planeDistance;
    cv.sortingOrder = order;
    cv.referenceResolution = Vec2(1080, 1920);
    cv.matchWidthOrHeight = 0;
    cv.worldCamera = cam;
    n->AddComponent<RectTransform>();
    return &cv;
  }
  // A wide button of an info card's foot: an icon and a word.
  Node* FootButton(const char* name, Node* card, uint32_t icon, const char* word) {
    Node* button =
        ButtonNode(name, card, Vec2(0.5f, 0), Vec2(0, 180), Vec2(560, 190), c.uiAccentColor, 95);
    Glyph("Icon", button, Vec2(-150, 0), 80, icon, kWhite);
    Label("Label", button, Vec2(0.5f), Vec2(40, 0), Vec2(320, 150), 90, word);
    return button;
  }
  // A labelled progress bar (CustomProgressBarController): a dark track with a drop shadow,
  // its fill as child 0 and its label as child 1.
  CustomProgressBarController* ProgressBar(const char* name, Node* parent, Vec2 anchor, Vec2 pos,
                                           Vec2 size, int fontSize, const char* header) {
    Node* bar = At(name, parent, anchor, pos, size);
    const float round = size.y * 0.5f;
    Fill(bar, Color(0, 0, 0, 0.25f), round);
    bar->AddComponent<Shadow>().effectDistance = Vec2(0, -6);
    Fill(Stretch("Fill", bar), c.completedShadowColor, round);
    Label("Label", bar, Vec2(0.5f), Vec2(0), size, fontSize, "");
    auto& pb = bar->AddComponent<CustomProgressBarController>();
    pb.header = header;
    pb.defaultShadowColor = c.defaultShadowColor;
    pb.completedShadowColor = c.completedShadowColor;
    return &pb;
  }
  // A full-screen panel fitted to the safe area.
  Node* SafePanel(const char* name, Node* parent) {
    Node* n = Stretch(name, parent);
    n->AddComponent<iPhoneXPanelFix>();
    return n;
  }
};

// The screens under assembly: their components, made first so that buttons can call them, and
// the parts each is handed once they are built.
struct ScreenSet {
  UIController* ui = nullptr;
  MenuScreen* menu = nullptr;
  MenuScreen::Parts menuParts;
  RunScreens* run = nullptr;
  RunScreens::Parts runParts;
  ShopScreen* shop = nullptr;
  ShopScreen::Parts shopParts;
  ChallengesScreen* challenges = nullptr;
  ChallengesScreen::Parts challengesParts;
  PrizeScreen* prize = nullptr;
  PrizeScreen::Parts prizeParts;
  InfoPanel* info = nullptr;
  InfoPanel::Parts infoParts;
};

// The screens built in files of their own; each fills the parts of what it builds.
void BuildInfoPanel(UiBuilder& b, Camera* cam, ScreenSet& s);
// The shop screen on the shop controller's canvas; the skin page's content on its card.
void BuildShopScreen(UiBuilder& b, Camera* cam, ScreenSet& s, ShopController& shop);
void BuildSkinPage(UiBuilder& b, Node* card, ScreenSet& s);
void BuildChallengesScreen(UiBuilder& b, Camera* cam, ScreenSet& s);

}  // namespace hf::app
