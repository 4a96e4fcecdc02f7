// The skin catalogue: look-ups, selections and their application to play, locked skins and
// the counts.
#include <gtest/gtest.h>

#include "gameplay/test_scene.h"
#include "platform/core/log.h"

using namespace hf;
using namespace hf::test;

namespace {

struct Shop : ::testing::Test {
  TestScene s;
  ShopController* shop = nullptr;
  void SetUp() override {
    s.Build();
    shop = s.shop;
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
    EXPECT_EQ(b->node()->parent(), nullptr);
  }
  auto* source = shop->selectedBall->GetComponent<BallController>();
  EXPECT_EQ(s.player->defaultFlashColor, source->defaultFlashColor);
  EXPECT_EQ(s.player->defaultBallFlashColor, source->fireFlashColor);
  EXPECT_EQ(s.player->perfectRingColor, Color(1, 0, 0, 1));
  EXPECT_EQ(s.store.GetString("ball", ""), "Ball");
  EXPECT_EQ(s.ui->menu->parts().logoBall->sharedMaterial(),
            shop->selectedBall->GetComponent<MeshRenderer>()->sharedMaterial());
  EXPECT_NEAR(s.ui->menu->parts().logoBall->node()->localEulerAngles().x, 40, 1e-3);
}

TEST_F(Shop, LookUpIsExactAndByKind) {
  EXPECT_EQ(shop->GetItemPrefabById("Ball2", ItemType::BALL), shop->balls[1]);
  EXPECT_EQ(shop->GetItemPrefabById("ball2", ItemType::BALL), nullptr);
  EXPECT_EQ(shop->GetItemPrefabById("Ball2", ItemType::HOOP), nullptr);
  EXPECT_EQ(shop->GetItemPrefabById("Ball2", ItemType(7)), nullptr);
}

TEST_F(Shop, ApplyingABallRebuildsThePool) {
  std::vector<Node*> before = PoolNodes();
  shop->Apply("Ball2", ItemType::BALL);
  s.Frames(1);
  EXPECT_EQ(Storage::ball, "Ball2");
  ASSERT_EQ(s.gc->balls.size(), 10u);
  for (Node* n : PoolNodes()) {
    EXPECT_EQ(n->name(), "Ball2");
    EXPECT_EQ(std::find(before.begin(), before.end(), n), before.end());
  }
  EXPECT_EQ(s.player->defaultFlashColor, Color(0.2f, 1, 0.2f, 1));
  size_t roots = s.engine.scene.rootCount();
  shop->Apply("Ball2", ItemType::BALL);  // the same skin again: ten new copies all the same
  s.Frames(1);
  EXPECT_EQ(s.engine.scene.rootCount(), roots);
}

TEST_F(Shop, ApplyingAHoopOrNetLeavesThePool) {
  std::vector<Node*> before = PoolNodes();
  shop->Apply("Hoop2", ItemType::HOOP);
  auto* hoop = s.player->hoop->GetComponent<MeshRenderer>();
  EXPECT_EQ(hoop->sharedMaterial(), shop->hoops[1]->GetComponent<MeshRenderer>()->sharedMaterial());
  EXPECT_EQ(s.player->perfectRingColor, Color(0, 1, 0, 1));
  shop->Apply("NoNet", ItemType::NET);
  EXPECT_EQ(s.player->net->sharedMaterial(),
            shop->nets[1]->GetComponent<MeshRenderer>()->sharedMaterial());
  EXPECT_EQ(PoolNodes(), before);
  EXPECT_EQ(Storage::hoop, "Hoop2");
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
  hf::log::SetSink(&lines);
  for (const Case& c :
       {Case{"Nope", ItemType::HOOP, "Hoop", "hoop"}, Case{"Ball2", ItemType::NET, "Net", "net"},
        Case{"", ItemType::BALL, "Ball", "ball"}}) {
    shop->Apply("NoNet", ItemType::NET);
    shop->Apply("Hoop2", ItemType::HOOP);
    lines.lines.clear();
    shop->Apply(c.id, c.type);
    Node* worn = c.type == ItemType::HOOP  ? shop->selectedHoop
                 : c.type == ItemType::NET ? shop->selectedNet
                                           : shop->selectedBall;
    EXPECT_EQ(worn, shop->GetItemPrefabById(c.fallback, c.type)) << c.key;
    EXPECT_EQ(s.store.GetString(c.key, ""), c.fallback) << c.key;
    EXPECT_EQ(lines.lines.size(), 1u) << c.key;
    if (c.type == ItemType::HOOP) {
      EXPECT_EQ(s.player->perfectRingColor, Color(1, 0, 0, 1));
    }
  }
  hf::log::SetSink(nullptr);
  s.Frames(1);
  EXPECT_EQ(s.gc->balls.size(), 10u);
  shop->Apply("Ball2", ItemType(9));  // no such kind: nothing changes
  EXPECT_EQ(Storage::ball, "Ball");
}

TEST(ShopAtLaunch, AStoredBallOfNoSkinStillFillsThePoolAndRunsEnd) {
  TestScene s;
  s.store.SetString("ball", "RemovedBall");
  s.Build();
  EXPECT_EQ(s.store.GetString("ball", ""), "Ball");
  ASSERT_EQ(s.gc->balls.size(), 10u);
  s.StartRun();
  s.Frames(200);
  EXPECT_FALSE(s.observer.throws.empty());
}

TEST_F(Shop, LockedSkinsByKindAndUnlockType) {
  EXPECT_TRUE(shop->HasAvailableLocked(ItemType::BALL, SkinUnlockType::REGULAR));
  EXPECT_TRUE(shop->HasAvailableLocked(ItemType::BALL, SkinUnlockType::CHALLENGE));
  EXPECT_FALSE(shop->HasAvailableLocked(ItemType(5), SkinUnlockType::REGULAR));
  s.engine.random.Script({0.99f});
  EXPECT_EQ(shop->GetRandomLocked(ItemType::NET, SkinUnlockType::REGULAR), shop->nets[2]);
  Storage::Save("Ball2", 1);
  EXPECT_FALSE(shop->HasAvailableLocked(ItemType::BALL, SkinUnlockType::REGULAR));
  EXPECT_EQ(shop->GetRandomLocked(ItemType::BALL, SkinUnlockType::REGULAR), nullptr);
  EXPECT_EQ(shop->GetRandomLocked(ItemType::BALL, SkinUnlockType::CHALLENGE), shop->balls[2]);
}

TEST_F(Shop, RandomLockedDrawsEachCandidateEvenly) {
  Node* extra[2] = {s.MeshSkin(s.shop->node(), "Hoop3", Color::White()),
                    s.MeshSkin(s.shop->node(), "Hoop4", Color::White())};
  shop->hoops.push_back(extra[0]);
  shop->hoops.push_back(extra[1]);
  s.engine.random.Script({0.0f, 0.34f, 0.99f});
  EXPECT_EQ(shop->GetRandomLocked(ItemType::HOOP, SkinUnlockType::REGULAR), shop->hoops[1]);
  EXPECT_EQ(shop->GetRandomLocked(ItemType::HOOP, SkinUnlockType::REGULAR), extra[0]);
  EXPECT_EQ(shop->GetRandomLocked(ItemType::HOOP, SkinUnlockType::REGULAR), extra[1]);
}

TEST_F(Shop, CountsAndUnlockedShare) {
  EXPECT_EQ(shop->GetTotalSkinsCount(), 8);
  EXPECT_EQ(shop->GetUnlockedSkinsCount(), 4);
  EXPECT_FLOAT_EQ(shop->GetUnlockedPercent(), 0);
  Storage::Save("Hoop2", 1);
  EXPECT_FLOAT_EQ(shop->GetUnlockedPercent(), 0.25f);
  for (const char* id : {"Ball2", "BallC", "Net2"}) Storage::Save(id, 1);
  EXPECT_FLOAT_EQ(shop->GetUnlockedPercent(), 1);
  Storage::Save("Net2", 2);  // only 1 means unlocked
  EXPECT_EQ(shop->GetUnlockedSkinsCount(), 7);
}

TEST_F(Shop, UnlockedShareStaysInsideZeroToOne) {
  // Only the four default skins: nothing to unlock, so the bar is full.
  shop->balls.resize(1);
  shop->hoops.resize(1);
  shop->nets.resize(2);
  EXPECT_FLOAT_EQ(shop->GetUnlockedPercent(), 1);
  // A default skin missing from the scene leaves fewer unlocked than the defaults.
  shop->nets = {s.shop->nets.front()};
  shop->balls.push_back(s.MeshSkin(s.shop->node(), "Ball7", Color::White()));
  shop->hoops.push_back(s.MeshSkin(s.shop->node(), "Hoop7", Color::White()));
  EXPECT_FLOAT_EQ(shop->GetUnlockedPercent(), 0);
}

}  // namespace
