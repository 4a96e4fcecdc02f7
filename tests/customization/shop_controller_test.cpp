// The skin catalogue: look-ups, selections and their application to play, locked skins and
// the counts.
#include "customization/shop_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "customization/custom_skin_info.h"
#include "persistence/storage.h"
#include "platform/core/log.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/storage/settings_store.h"
#include "rig/player_controller.h"
#include "support/real_scene.h"
#include "ui/menu_screen.h"

using namespace hf;
using namespace hf::test;

namespace {

// Runs the shop controller inside a fully started scene: ids are looked up, the skins they name
// are put on the player, the ball pool and the stored settings, and locked skins are counted or
// drawn at random. SetUp starts the scene first, because the shop pointer comes from it. Unlock
// marks are written with Storage::Save and seen again through the shop's own counts and look-ups.
// Random draws are scripted, so the skin that must come out can be worked out beforehand.
struct Shop : ::testing::Test {
  RealScene s;
  ShopController* shop = nullptr;
  void SetUp() override {
    s.Start();
    shop = s.shop;
  }
  static Color Look(Node* skin) {
    return skin->GetComponent<MeshRenderer>()->sharedMaterial()->color;
  }
  // The skins of a kind still locked, of one unlock type.
  static std::vector<Node*> Locked(const std::vector<Node*>& skins, SkinUnlockType type) {
    std::vector<Node*> out;
    // Keeps the order of the list, so front() and back() are the skins that the lowest and highest
    // random draws must return.
    for (Node* n : skins)
      if (!ShopController::IsUnlocked(n->name()) &&
          n->GetComponent<CustomSkinInfo>()->unlockType == type)
        out.push_back(n);
    return out;
  }
  std::vector<Node*> PoolNodes() const {
    std::vector<Node*> out;
    for (BallController* b : s.gc->balls) out.push_back(b->node());
    return out;
  }
};

TEST_F(Shop, FirstStartWearsTheDefaultSkins) {
  EXPECT_EQ(shop->selectedBall->name(), "Ball");
  EXPECT_EQ(shop->selectedHoop->name(), "Hoop");
  EXPECT_EQ(shop->selectedNet->name(), "Net");
  ASSERT_EQ(s.gc->balls.size(), 10u);
  for (BallController* b : s.gc->balls) {
    EXPECT_EQ(b->node()->name(), "Ball");
    // The pool's copies hang at the scene's root, which is why a count of root nodes can later
    // show whether old copies were left behind.
    EXPECT_EQ(b->node()->parent(), nullptr);
  }
  auto* source = shop->selectedBall->GetComponent<BallController>();
  EXPECT_EQ(s.player->defaultFlashColor, source->defaultFlashColor);
  // The two fields have different names: the player's ball flash is taken from the ball skin's
  // fire flash.
  EXPECT_EQ(s.player->defaultBallFlashColor, source->fireFlashColor);
  EXPECT_EQ(s.player->perfectRingColor, Look(shop->hoops[0]));
  EXPECT_EQ(GetSettings().GetString("ball", ""), "Ball");
  shop->Apply("Ball", ItemType::BALL);  // the menu's spin has turned the logo ball since
  EXPECT_EQ(s.ui->menu->parts().logoBall->sharedMaterial(),
            shop->selectedBall->GetComponent<MeshRenderer>()->sharedMaterial());
  EXPECT_NEAR(s.ui->menu->parts().logoBall->node()->localEulerAngles().x,
              source->idleRotation.x + 30, 1e-3);
}

TEST_F(Shop, LookUpIsExactAndByKind) {
  EXPECT_EQ(shop->GetItemPrefabById("BallMint", ItemType::BALL), shop->balls[1]);
  // A look-up that finds nothing gives null. Falling back to a default skin happens only in Apply.
  EXPECT_EQ(shop->GetItemPrefabById("ball2", ItemType::BALL), nullptr);
  EXPECT_EQ(shop->GetItemPrefabById("BallMint", ItemType::HOOP), nullptr);
  // A kind outside the enum gives null even for an id that exists among the balls.
  EXPECT_EQ(shop->GetItemPrefabById("BallMint", ItemType(7)), nullptr);
}

TEST_F(Shop, ApplyingABallRebuildsThePool) {
  std::vector<Node*> before = PoolNodes();
  shop->Apply("BallMint", ItemType::BALL);
  s.Frames(1);
  EXPECT_EQ(Storage::ball, "BallMint");
  ASSERT_EQ(s.gc->balls.size(), 10u);
  for (Node* n : PoolNodes()) {
    EXPECT_EQ(n->name(), "BallMint");
    // Compares node addresses, so a pool that was only renamed or repainted would fail here.
    EXPECT_EQ(std::find(before.begin(), before.end(), n), before.end());
  }
  EXPECT_EQ(s.player->defaultFlashColor,
            shop->balls[1]->GetComponent<BallController>()->defaultFlashColor);
  // Counted once the first rebuild has settled. If the second rebuild left its ten predecessors in
  // the scene, the count would be ten higher.
  size_t roots = s.engine().scene.rootCount();
  shop->Apply("BallMint", ItemType::BALL);  // the same skin again: ten new copies all the same
  s.Frames(1);
  EXPECT_EQ(s.engine().scene.rootCount(), roots);
}

TEST_F(Shop, ApplyingAHoopOrNetLeavesThePool) {
  std::vector<Node*> before = PoolNodes();
  shop->Apply("HoopMint", ItemType::HOOP);
  auto* hoop = s.player->hoop->GetComponent<MeshRenderer>();
  // The same material object is expected, not an equal copy of it.
  EXPECT_EQ(hoop->sharedMaterial(), shop->hoops[1]->GetComponent<MeshRenderer>()->sharedMaterial());
  EXPECT_EQ(s.player->perfectRingColor, Look(shop->hoops[1]));
  shop->Apply("NoNet", ItemType::NET);
  EXPECT_EQ(s.player->net->sharedMaterial(),
            shop->nets[1]->GetComponent<MeshRenderer>()->sharedMaterial());
  // Compares pointers in order, so neither a rebuilt nor a reshuffled pool would pass.
  EXPECT_EQ(PoolNodes(), before);
  EXPECT_EQ(Storage::hoop, "HoopMint");
  EXPECT_EQ(Storage::net, "NoNet");
}

TEST_F(Shop, AnIdOfNoSkinOfTheKindWearsTheKindsDefault) {
  struct Case {
    const char* id;
    ItemType type;
    const char* fallback;
    const char* key;
  };
  MemoryLogSink lines;
  // The sink is a local object, so it must be taken out again before the test returns. Only EXPECT
  // checks stand in between, since a failing ASSERT would return early and leave the log pointing
  // at a dead object.
  hf::log::SetSink(&lines);
  for (const Case& c :
       {Case{"Nope", ItemType::HOOP, "Hoop", "hoop"}, Case{"BallMint", ItemType::NET, "Net", "net"},
        Case{"", ItemType::BALL, "Ball", "ball"}}) {
    // Puts on a net and a hoop that are not the defaults, so that falling back to the default is a
    // visible change for those kinds.
    shop->Apply("NoNet", ItemType::NET);
    shop->Apply("HoopMint", ItemType::HOOP);
    // Drops whatever the two calls above logged, so the single line expected below belongs to the
    // fallback.
    lines.lines.clear();
    shop->Apply(c.id, c.type);
    Node* worn = c.type == ItemType::HOOP  ? shop->selectedHoop
                 : c.type == ItemType::NET ? shop->selectedNet
                                           : shop->selectedBall;
    EXPECT_EQ(worn, shop->GetItemPrefabById(c.fallback, c.type)) << c.key;
    EXPECT_EQ(GetSettings().GetString(c.key, ""), c.fallback) << c.key;
    EXPECT_EQ(lines.lines.size(), 1u) << c.key;
    if (c.type == ItemType::HOOP) {
      EXPECT_EQ(s.player->perfectRingColor, Look(shop->hoops[0]));
    }
  }
  hf::log::SetSink(nullptr);
  s.Frames(1);
  EXPECT_EQ(s.gc->balls.size(), 10u);
  shop->Apply("BallMint", ItemType(9));  // no such kind: nothing changes
  EXPECT_EQ(Storage::ball, "Ball");
}

// Does without the fixture because the stored id must be in place before Start, and the fixture's
// SetUp would already have started the scene.
TEST(ShopAtLaunch, AStoredBallOfNoSkinStillFillsThePoolAndRunsEnd) {
  RealScene s;
  s.stored.strings = {{"ball", "RemovedBall"}};
  s.Start();
  EXPECT_EQ(GetSettings().GetString("ball", ""), "Ball");
  ASSERT_EQ(s.gc->balls.size(), 10u);
  s.StartRun();
  s.Frames(200);
  // At least one throw shows that the pool's balls can be used in a run and are not merely
  // present.
  EXPECT_FALSE(s.observer.throws.empty());
}

TEST_F(Shop, LockedSkinsByKindAndUnlockType) {
  EXPECT_TRUE(shop->HasAvailableLocked(ItemType::BALL, SkinUnlockType::REGULAR));
  EXPECT_TRUE(shop->HasAvailableLocked(ItemType::BALL, SkinUnlockType::CHALLENGE));
  EXPECT_FALSE(shop->HasAvailableLocked(ItemType(5), SkinUnlockType::REGULAR));
  // A draw close to 1 must land on the last candidate, and the draw of 0 further down on the
  // first.
  s.engine().random.Script({0.99f});
  EXPECT_EQ(shop->GetRandomLocked(ItemType::NET, SkinUnlockType::REGULAR),
            Locked(shop->nets, SkinUnlockType::REGULAR).back());
  // The value 1 stored under a skin's name unlocks it. Using up the regular balls must leave the
  // challenge balls available, as the two types are drawn separately.
  for (Node* n : Locked(shop->balls, SkinUnlockType::REGULAR)) Storage::Save(n->name(), 1);
  EXPECT_FALSE(shop->HasAvailableLocked(ItemType::BALL, SkinUnlockType::REGULAR));
  EXPECT_EQ(shop->GetRandomLocked(ItemType::BALL, SkinUnlockType::REGULAR), nullptr);
  s.engine().random.Script({0.0f});
  EXPECT_EQ(shop->GetRandomLocked(ItemType::BALL, SkinUnlockType::CHALLENGE),
            Locked(shop->balls, SkinUnlockType::CHALLENGE).front());
}

TEST_F(Shop, RandomLockedDrawsEachCandidateEvenly) {
  std::vector<Node*> hoops = Locked(shop->hoops, SkinUnlockType::REGULAR);
  ASSERT_GE(hoops.size(), 3u);
  const float n = float(hoops.size());
  for (size_t i = 0; i < hoops.size(); ++i)
    for (float within : {0.01f, 0.99f}) {  // both ends of each candidate's share
      // With four hoops, candidate 1 would get draws of 1.01 / 4 = 0.2525 and 1.99 / 4 = 0.4975.
      // Multiplied by four, both truncate to 1.
      s.engine().random.Script({(float(i) + within) / n});
      EXPECT_EQ(shop->GetRandomLocked(ItemType::HOOP, SkinUnlockType::REGULAR), hoops[i]) << i;
    }
}

TEST_F(Shop, CountsAndUnlockedShare) {
  const int total = int(shop->balls.size() + shop->hoops.size() + shop->nets.size());
  EXPECT_EQ(shop->GetTotalSkinsCount(), total);
  EXPECT_EQ(shop->GetUnlockedSkinsCount(), 4);  // Ball, Hoop, Net and NoNet
  // The four default skins are left out of both sides of the share: (unlocked - 4) / (total - 4).
  // A fresh start therefore gives 0, and one more skin gives 1 / (total - 4).
  EXPECT_FLOAT_EQ(shop->GetUnlockedPercent(), 0);
  Storage::Save("NetRed", 2);  // only 1 means unlocked
  EXPECT_EQ(shop->GetUnlockedSkinsCount(), 4);
  Storage::Save("HoopMint", 1);
  EXPECT_FLOAT_EQ(shop->GetUnlockedPercent(), 1.0f / float(total - 4));
  // NetRed, stored as 2 above, still counts as locked, so this loop overwrites it with 1 like the
  // others.
  for (const auto* kind : {&shop->balls, &shop->hoops, &shop->nets})
    for (Node* n : *kind)
      if (!ShopController::IsUnlocked(n->name())) Storage::Save(n->name(), 1);
  EXPECT_FLOAT_EQ(shop->GetUnlockedPercent(), 1);
  EXPECT_EQ(shop->GetUnlockedSkinsCount(), total);
}

TEST_F(Shop, UnlockedShareStaysInsideZeroToOne) {
  // Taken before the lists are cut, because resizing drops these two from the shop while their
  // nodes stay in the scene.
  Node* lockedBall = shop->balls[1];
  Node* lockedHoop = shop->hoops[1];
  // Only the four default skins: nothing to unlock, so the bar is full.
  shop->balls.resize(1);
  shop->hoops.resize(1);
  shop->nets.resize(2);
  // One ball, one hoop and two nets make a total of 4, so the share would be 0 / 0 without a case
  // of its own.
  EXPECT_FLOAT_EQ(shop->GetUnlockedPercent(), 1);
  // A default skin missing from the scene leaves fewer unlocked than the defaults.
  shop->nets = {shop->nets.front()};
  shop->balls.push_back(lockedBall);
  shop->hoops.push_back(lockedHoop);
  // The lists now hold five skins, three of them unlocked. The plain formula would give (3 - 4) /
  // (5 - 4) = -1, so the result has to be held at 0.
  EXPECT_FLOAT_EQ(shop->GetUnlockedPercent(), 0);
}

}  // namespace
