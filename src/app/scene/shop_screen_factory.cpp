// The shop screen: a title with the unlocked count, three tab headers (balls, hoops, nets)
// with their open markers and attention marks, and three scroll views whose containers
// receive the skin buttons at start-up. Button positions are the shop's grid in container
// units; the containers are scaled up so three columns fill a phone's width.
#include "app/scene/scene_assembler.h"
#include "app/scene/ui_builder.h"
#include "customization/shop_controller.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/scroll_rect.h"
#include "ui/ui_controller.h"
#include "ui/widgets/custom_progress_bar_controller.h"

namespace hf::app {

namespace {

constexpr float kContainerScale = 1.9f;  // 3 columns of 170 make about 970 canvas units
constexpr float kButtonSize = 150;
constexpr float kTabsTop = 450;     // canvas units below the safe area's top
constexpr float kBannerRoom = 150;  // the banner strip along the bottom

const Color kHeaderIdle{1, 1, 1, 0.12f};
const Color kLockBadge{0.1f, 0.12f, 0.2f, 0.85f};

// The button template: a rounded white card (its colour marks the selection), the game's press
// feedback, and the lock mark in its upper right corner as its first child.
Node* ButtonTemplate(UiBuilder& b, Node* parent) {
  Node* t = b.Panel("ShopButton", parent, Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0),
                    Vec2(kButtonSize, kButtonSize));
  b.Fill(t, kWhite, 34, true);
  t->AddComponent<CustomButtonScript>();
  auto& sh = t->AddComponent<Shadow>();
  sh.effectColor = Color(0, 0, 0, 0.28f);
  sh.effectDistance = Vec2(0, -7);
  Node* lock = b.At("Lock", t, Vec2(1, 1), Vec2(-26, -26), Vec2(40, 40));
  b.Fill(lock, kLockBadge, 20);
  b.Glyph("Icon", lock, Vec2(0, 1), 24, kLock, kWhite);
  // A skin with nothing to show (no net) says in words what it is; hidden on the others.
  Text* caption =
      b.Label("Caption", t, Vec2(0.5f), Vec2(0), Vec2(kButtonSize - 16, 60), 30, "", kNavy, false);
  caption->node()->SetActive(false);
  t->SetActive(false);
  return t;
}

// A tab: a clipped scroll view over the whole tab area, its first child the container.
Node* Tab(UiBuilder& b, const char* name, Node* area) {
  Node* tab = b.Stretch(name, area);
  tab->AddComponent<RectMask>();
  Node* container = b.Panel("Container", tab, Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, 60),
                            Vec2(3 * ShopController::kColumn, 600));
  container->GetComponent<RectTransform>()->pivot = Vec2(0.5f, 1);
  container->SetLocalScale(Vec3(kContainerScale, kContainerScale, 1));
  auto& scroll = tab->AddComponent<ScrollRect>();
  scroll.content = container;
  return tab;
}

Node* TabHeader(UiBuilder& b, const char* name, Node* parent, float x, const char* label,
                Node** active, Node** attention, Callback onClick) {
  Node* h = b.ButtonNode(name, parent, Vec2(0.5f, 1), Vec2(x, -345), Vec2(310, kFingerButton),
                         kHeaderIdle, 60);
  h->GetComponent<Shadow>()->effectColor = Color(0, 0, 0, 0);
  *active = b.Stretch("Active", h);
  b.Fill(*active, b.c.uiAccentColor, 60);
  (*active)->AddComponent<Shadow>().effectColor = Darker(b.c.uiAccentColor);
  b.Label("Label", h, Vec2(0.5f), Vec2(0), Vec2(300, 110), 54, label);
  *attention = b.AttentionMark((std::string(name) + "Attention").c_str(), h);
  b.ButtonOf(h)->onClick = std::move(onClick);
  return h;
}

}  // namespace

void BuildShopScreen(UiBuilder& b, Camera* cam, ScreenSet& s, ShopController& shop) {
  UIController* u = s.ui;
  ShopScreen::Parts& ui = s.shopParts;
  Node* n = shop.node();
  ui.shop = b.MakeCanvas(n, 10, 3, cam);
  s.shop = &n->AddComponent<ShopScreen>();
  Color backdrop = b.c.uiPanelColor;
  backdrop.a = 1;  // the court stays out of the shop
  b.Fill(b.Stretch("Background", n), backdrop, 0, true);
  Node* safe = b.SafePanel("SafeArea", n);
  // Title, count and tabs each with room of their own: the count clear of the tabs below it.
  b.Label("Title", safe, Vec2(0.5f, 1), Vec2(0, -110), Vec2(700, 120), 84, "SKINS");
  ui.customizationScreenProgressBar =
      b.ProgressBar("customizationScreenProgressBar", safe, Vec2(0.5f, 1), Vec2(0, -200),
                    Vec2(560, 56), 38, "unlocked ");
  Node* back = b.ButtonNode("shopBackButton", safe, Vec2(0, 1), Vec2(120, -110),
                            Vec2(kFingerButton), kWhite, 75);
  b.Glyph("Icon", back, Vec2(-4, 0), 70, kBack, kNavy);
  b.ButtonOf(back)->onClick = [u] { u->ShopToMenu(); };
  ui.shopBackButton = back;

  Node* area = b.Stretch("Tabs", safe);
  area->GetComponent<RectTransform>()->SetOffsetMax(Vec2(0, -kTabsTop));
  area->GetComponent<RectTransform>()->SetOffsetMin(Vec2(0, kBannerRoom));
  shop.ballsTab = Tab(b, "BallsTab", area);
  shop.hoopsTab = Tab(b, "HoopsTab", area);
  shop.netsTab = Tab(b, "NetsTab", area);
  // The nets container's own element: a tag that the first net's button takes over.
  Node* classic = b.Panel("ClassicTag", shop.netsTab->child(0), Vec2(0.5f, 0), Vec2(0.5f, 0),
                          Vec2(0), Vec2(96, 30));
  b.Fill(classic, kNavy, 15);
  b.Label("Label", classic, Vec2(0.5f), Vec2(0), Vec2(96, 30), 20, "CLASSIC", kWhite, false);

  TabHeader(b, "shopBallsTab", safe, -340, "BALLS", &ui.shopBallsTabActive,
            &ui.shopBallsTabAttention, [u] { u->ShopBallsTab(); });
  TabHeader(b, "shopHoopsTab", safe, 0, "HOOPS", &ui.shopHoopsTabActive, &ui.shopHoopsTabAttention,
            [u] { u->ShopHoopsTab(); });
  TabHeader(b, "shopNetsTab", safe, 340, "NETS", &ui.shopNetsTabActive, &ui.shopNetsTabAttention,
            [u] { u->ShopNetsTab(); });
  shop.shopButtonPrefab = ButtonTemplate(b, n);
  n->SetActive(false);
}

}  // namespace hf::app
