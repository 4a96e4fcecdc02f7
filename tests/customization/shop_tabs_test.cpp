// The shop's tabs: where the buttons go, what a showcase is, the locked, unlocked and selected
// looks, the three kinds of press, and the streak that wins the challenge skins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "customization/custom_skin_info.h"
#include "customization/shop_controller.h"
#include "persistence/storage.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/physics/physics.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "rig/player_controller.h"
#include "support/real_scene.h"
#include "ui/menu_screen.h"

using namespace hf;
using namespace hf::test;

namespace {

// What the shop's two hooks reported. The hooks are static members of ShopController, so the
// counters are static as well and outlive a single test; SetUp sets the two counts back to 0.
struct Press {
  static inline int leaves = 0;
  static inline int opened = 0;
  static inline InfoType page = InfoType::ALL_UNLOCKED;
};

struct ShopTabs : ::testing::Test {
  RealScene s;
  void SetUp() override {
    s.Start();
    Press::leaves = Press::opened = 0;
    Count(*s.shop);
  }
  // The presses that leave the shop or open a page are counted, not followed.
  static void Count(ShopController& shop) {
    shop.hooks.leaveShop = [] { ++Press::leaves; };
    shop.hooks.openInfo = [](InfoType t) {
      ++Press::opened;
      Press::page = t;
    };
  }
  Node* Make(const char* name, Node* parent = nullptr) {
    return s.engine().scene.CreateNode(name, parent);
  }
  // The game's skins of one kind and unlock type, in the scene's order.
  static std::vector<Node*> Of(const std::vector<Node*>& skins, SkinUnlockType type) {
    std::vector<Node*> out;
    for (Node* n : skins)
      if (n->GetComponent<CustomSkinInfo>()->unlockType == type) out.push_back(n);
    return out;
  }
  // Another shop over a choice of the game's skins (the first regular or challenge balls in
  // the order asked for, the first hoops and nets), with three tabs of its own, the nets
  // container holding its own element, and the game's button template and looks.
  ShopController* Fresh(const std::vector<SkinUnlockType>& balls, int hoops, int nets) {
    ShopController& game = *s.shop;
    auto* shop = &Make("OtherShop")->AddComponent<ShopController>();
    size_t taken[2] = {0, 0};
    for (SkinUnlockType t : balls) shop->balls.push_back(Of(game.balls, t).at(taken[int(t)]++));
    shop->hoops.assign(game.hoops.begin(), game.hoops.begin() + hoops);
    shop->nets.assign(game.nets.begin(), game.nets.begin() + nets);
    Node* screen = Make("ShopCanvas");
    for (Node** tab : {&shop->ballsTab, &shop->hoopsTab, &shop->netsTab}) {
      *tab = Make("Tab", screen);
      Make("Container", *tab)->AddComponent<RectTransform>();
    }
    shop->shopButtonPrefab = game.shopButtonPrefab;
    shop->hooks = game.hooks;  // the run's: re-skins play, turns the ball showcases
    Count(*shop);
    Make("Element", shop->netsTab->child(0))->AddComponent<RectTransform>();
    shop->selectedColor = game.selectedColor;
    shop->defaultColor = game.defaultColor;
    shop->itemLockedColor = game.itemLockedColor;
    shop->Init();
    return shop;
  }
  static Node* ButtonOf(Node* tab, const std::string& id) {
    Node* c = tab->child(0);
    for (size_t i = 0; i < c->childCount(); ++i)
      if (c->child(i)->name() == id) return c->child(i);
    return nullptr;
  }
  static Vec3 At(Node* button) { return button->GetComponent<RectTransform>()->anchoredPosition3D; }
  static Color ImageOf(Node* button) { return button->GetComponent<Image>()->color; }
  void Click(Node* button) { button->GetComponent<hf::Button>()->onClick(); }
};

constexpr auto R = SkinUnlockType::REGULAR;
constexpr auto C = SkinUnlockType::CHALLENGE;

TEST_F(ShopTabs, BallSectionsAndGrids) {
  struct Case {
    std::vector<SkinUnlockType> balls;
    std::vector<Vec2> at;
  } cases[] = {
      {{R, R, R, R, C, C},
       {{-170, -130}, {0, -130}, {170, -130}, {-170, -300}, {-170, -610}, {0, -610}}},
      {{C, R}, {{-170, -440}, {-170, -750}}},
      {{R, R, R, C}, {{-170, -130}, {0, -130}, {170, -130}, {-170, -440}}},
  };
  for (const Case& c : cases) {
    ShopController* shop = Fresh(c.balls, 0, 0);
    for (size_t i = 0; i < c.at.size(); ++i) {
      Node* b = ButtonOf(shop->ballsTab, shop->balls[i]->name());
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(At(b), Vec3(c.at[i], 160)) << "case of " << c.balls.size() << ", button " << i;
    }
  }
  ShopController* seven = Fresh({}, 7, 1);
  const Vec2 hoops[7] = {{-170, -130}, {0, -130},   {170, -130}, {-170, -300},
                         {0, -300},    {170, -300}, {-170, -470}};
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(At(ButtonOf(seven->hoopsTab, seven->hoops[size_t(i)]->name())), Vec3(hoops[i], 160));
}

TEST_F(ShopTabs, ShowcasesAreBareCopiesScaledIntoTheirButtons) {
  ShopController* shop = Fresh({R}, 1, 2);
  const Vec3 ballTurn = shop->balls[0]->GetComponent<BallController>()->idleRotation;
  struct Case {
    Node* button;
    float scale;
    Vec3 position, euler;
  } cases[] = {
      {ButtonOf(shop->ballsTab, shop->balls[0]->name()), 141, Vec3(0), ballTurn},
      {ButtonOf(shop->hoopsTab, shop->hoops[0]->name()), 65, Vec3(0, 0, -60), Vec3(-25, 0, 0)},
      {ButtonOf(shop->netsTab, shop->nets[0]->name()), 50, Vec3(0, -10, -60), Vec3(0, 90, 0)}};
  for (const Case& c : cases) {
    ASSERT_NE(c.button, nullptr);
    Node* copy = c.button->child(0);
    EXPECT_NE(copy->GetComponent<CustomSkinInfo>(), nullptr);
    EXPECT_EQ(c.button->child(1)->name(), "Lock");
    EXPECT_NEAR(copy->localScale().x, c.scale, 1e-4f);
    EXPECT_NEAR(glm::distance(copy->localPosition(), c.position), 0, 1e-4f);
    Quat want = QuatFromEuler(c.euler);
    EXPECT_NEAR(std::fabs(glm::dot(copy->localRotation(), want)), 1, 1e-4f);
    EXPECT_EQ(c.button->localScale(), Vec3(1));
  }
  Node* ball = ButtonOf(shop->ballsTab, shop->balls[0]->name())->child(0);
  EXPECT_EQ(ball->GetComponent<RigidBody>(), nullptr);
  EXPECT_EQ(ball->GetComponent<SphereCollider>(), nullptr);
  EXPECT_FALSE(ball->GetComponent<BallController>()->enabled());
  EXPECT_TRUE(ball->activeInHierarchy());  // never parked hidden like a pooled ball
  for (size_t i = 0; i < ball->childCount(); ++i) EXPECT_FALSE(ball->child(i)->activeSelf());
  EXPECT_EQ(s.gc->balls.size(), 10u);  // the pool is not touched
  // The nets container's element went into the first net's button, anchored at its centre.
  Node* first = ButtonOf(shop->netsTab, shop->nets[0]->name());
  Node* second = ButtonOf(shop->netsTab, shop->nets[1]->name());
  ASSERT_EQ(first->childCount(), second->childCount() + 1);
  Node* element = first->child(first->childCount() - 1);
  EXPECT_EQ(element->name(), "Element");
  EXPECT_EQ(At(element), Vec3(0));
  EXPECT_EQ(second->Find("Element"), nullptr);
}

TEST_F(ShopTabs, FreshInstallHighlightsTheDefaultsAndDarkensTheLocked) {
  ShopController* shop = s.shop;  // its tabs built when the scene woke
  struct Case {
    Node* tab;
    const char* id;
    bool locked, highlighted;
  } cases[] = {{shop->ballsTab, "Ball", false, true},     {shop->ballsTab, "BallMint", true, false},
               {shop->ballsTab, "BallGold", true, false}, {shop->hoopsTab, "Hoop", false, true},
               {shop->hoopsTab, "HoopMint", true, false}, {shop->netsTab, "Net", false, true},
               {shop->netsTab, "NoNet", false, false},    {shop->netsTab, "NetRed", true, false}};
  for (const Case& c : cases) {
    Node* b = ButtonOf(c.tab, c.id);
    ASSERT_NE(b, nullptr) << c.id;
    EXPECT_EQ(b->child(1)->activeSelf(), c.locked) << c.id;
    EXPECT_EQ(ImageOf(b), c.highlighted ? shop->selectedColor : shop->defaultColor) << c.id;
    const Material& shown = b->child(0)->GetComponent<MeshRenderer>()->material();
    const Material& ref = *shop->GetItemPrefabById(c.id, c.tab == shop->ballsTab   ? ItemType::BALL
                                                         : c.tab == shop->hoopsTab ? ItemType::HOOP
                                                                                   : ItemType::NET)
                               ->GetComponent<MeshRenderer>()
                               ->sharedMaterial();
    EXPECT_NE(&shown, &ref) << c.id;  // its own instance
    if (!c.locked) {
      EXPECT_EQ(shown.shader, ref.shader) << c.id;
    } else if (c.tab == shop->netsTab) {
      EXPECT_EQ(shown.shader, ShaderKind::ParticlesBlended);
      EXPECT_EQ(shown.GetColor("_EmisColor"), Color(0, 0, 0, 1));
    } else {
      EXPECT_EQ(shown.shader, ShaderKind::LockedDiffuse) << c.id;
      EXPECT_EQ(shown.color, shop->itemLockedColor * ref.color) << c.id;
    }
  }
  EXPECT_EQ(shop->selectedButton, ButtonOf(shop->ballsTab, "Ball"));
  EXPECT_EQ(shop->selectedButtonNet, ButtonOf(shop->netsTab, "Net"));
}

TEST_F(ShopTabs, ThreeKindsOfPress) {
  ShopController* shop = s.shop;
  Storage::Save("HoopMint", 1);
  shop->RefreshShop();
  Node* hoop = ButtonOf(shop->hoopsTab, "Hoop");
  Node* hoop2 = ButtonOf(shop->hoopsTab, "HoopMint");

  Click(hoop);  // the selected skin again: back to the menu, nothing changes
  EXPECT_EQ(Press::leaves, 1);
  EXPECT_EQ(Storage::hoop, "Hoop");

  Click(ButtonOf(shop->ballsTab, "BallGold"));  // locked: offered for a try
  EXPECT_EQ(Press::opened, 1);
  EXPECT_EQ(Press::page, InfoType::LOCKED_ITEM);
  EXPECT_EQ(shop->tryCandidate, shop->GetItemPrefabById("BallGold", ItemType::BALL));
  EXPECT_EQ(shop->tryCandidateType, ItemType::BALL);
  EXPECT_EQ(Storage::ball, "Ball");
  EXPECT_EQ(shop->selectedButton, ButtonOf(shop->ballsTab, "Ball"));

  Click(hoop2);  // unlocked: the highlight moves, the id is stored and worn at once
  EXPECT_EQ(Storage::hoop, "HoopMint");
  EXPECT_EQ(shop->selectedHoop, shop->hoops[1]);
  EXPECT_EQ(ImageOf(hoop2), shop->selectedColor);
  EXPECT_EQ(ImageOf(hoop), shop->defaultColor);
  EXPECT_EQ(s.player->hoop->GetComponent<MeshRenderer>()->sharedMaterial(),
            shop->hoops[1]->GetComponent<MeshRenderer>()->sharedMaterial());

  // No selected button (the stored selection named no skin): a press selects, nothing else.
  shop->selectedButtonNet = nullptr;
  Click(ButtonOf(shop->netsTab, "NoNet"));
  EXPECT_EQ(Storage::net, "NoNet");
  EXPECT_EQ(shop->selectedButtonNet, ButtonOf(shop->netsTab, "NoNet"));
  EXPECT_EQ(Press::leaves, 1);
}

TEST_F(ShopTabs, TenPerfectsInARowWinEveryChallengeSkin) {
  ShopController* shop = s.shop;
  EXPECT_EQ(shop->RecordPerfectStreak(4), 0);
  EXPECT_EQ(shop->RecordPerfectStreak(2), 0);
  EXPECT_EQ(Storage::GetInt("bestStreak"), 4);  // the best is kept, not the last
  EXPECT_EQ(shop->RecordPerfectStreak(9), 0);
  EXPECT_FALSE(ShopController::IsUnlocked("BallGold"));
  // The game has challenge skins of all three kinds.
  EXPECT_EQ(shop->RecordPerfectStreak(10),
            1 << int(ItemType::BALL) | 1 << int(ItemType::HOOP) | 1 << int(ItemType::NET));
  for (const auto* kind : {&shop->balls, &shop->hoops, &shop->nets})
    for (Node* n : *kind)
      if (n->GetComponent<CustomSkinInfo>()->unlockType == C)
        EXPECT_TRUE(ShopController::IsUnlocked(n->name())) << n->name();
  EXPECT_FALSE(ShopController::IsUnlocked("BallMint"));  // regular skins stay the machine's
  EXPECT_EQ(shop->RecordPerfectStreak(11), 0);           // nothing new to win
  EXPECT_EQ(Storage::GetInt("bestStreak"), 11);
}

TEST_F(ShopTabs, ARunsTenthPerfectInARowUnlocksAndCallsAttention) {
  Node* mark = s.ui->menu->parts().customizationButtonAttention;
  ASSERT_FALSE(mark->activeSelf());
  s.StartRun();
  for (int i = 0; i < 9; ++i) s.gc->Score(true);
  s.gc->Score(false);  // the streak starts again
  for (int i = 0; i < 9; ++i) s.gc->Score(true);
  EXPECT_FALSE(ShopController::IsUnlocked("BallGold"));
  EXPECT_FALSE(mark->activeSelf());
  s.gc->Score(true);
  EXPECT_TRUE(ShopController::IsUnlocked("BallGold"));
  EXPECT_TRUE(mark->activeSelf());
  EXPECT_EQ(Storage::GetInt("bestStreak"), 10);
}

}  // namespace
