// The first minute's tips on virtual time: one at a time, each for its few seconds, the next
// waiting its turn; each only once ever, as the stored bits say; the end of a run clears them.
#include "gameplay/first_minute_tips.h"

#include <gtest/gtest.h>

#include "persistence/settings_keys.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/storage/memory_settings_store.h"
#include "platform/ui/widgets.h"

namespace hf {
namespace {

struct Tips : ::testing::Test {
  Engine engine;
  MemorySettingsStore store;
  FirstMinuteTips* tips = nullptr;
  Text* text = nullptr;
  void SetUp() override { engine.SetService<SettingsStore>(&store); }
  void Make() {
    Node* n = engine.scene.CreateNode("Tips");
    text = &engine.scene.CreateNode("Tip", n)->AddComponent<Text>();
    text->node()->SetActive(false);
    tips = &n->AddComponent<FirstMinuteTips>();
    tips->tipText = text;
    engine.scene.Load();
  }
  void Seconds(float s) {
    for (int i = 0, n = int(s * 60 + 0.5f); i < n; ++i) engine.RunFrame();
  }
};

TEST_F(Tips, OneAtATimeEachOnceEver) {
  Make();
  tips->Caught(true, 2);  // a first perfect that is also a streak of two
  EXPECT_EQ(tips->current(), FirstMinuteTips::PERFECT);
  EXPECT_TRUE(text->node()->activeSelf());
  tips->Caught(true, 3);
  Seconds(FirstMinuteTips::kShowSeconds + 0.05f);
  EXPECT_EQ(tips->current(), FirstMinuteTips::COMBO) << "then the one that waited";
  EXPECT_EQ(text->text, FirstMinuteTips::TextOf(FirstMinuteTips::COMBO));
  Seconds(FirstMinuteTips::kShowSeconds + 0.05f);
  EXPECT_EQ(tips->current(), 0);
  EXPECT_FALSE(text->node()->activeSelf());
  tips->Caught(true, 2);
  EXPECT_EQ(tips->current(), 0) << "never twice";
  EXPECT_EQ(store.GetInt(keys::kTipsShown, 0),
            FirstMinuteTips::MOVE | FirstMinuteTips::PERFECT | FirstMinuteTips::COMBO);
}

TEST_F(Tips, StoredTipsStayAwayAndARunsEndClearsTheScreen) {
  store.SetInt(keys::kTipsShown, FirstMinuteTips::PERFECT);
  Make();
  tips->Caught(true, 1);
  EXPECT_EQ(tips->current(), 0);
  tips->FreeMiss();
  EXPECT_EQ(tips->current(), FirstMinuteTips::FREE_MISS);
  tips->Caught(true, 2);
  tips->RunOver();
  EXPECT_EQ(tips->current(), 0);
  EXPECT_FALSE(text->node()->activeSelf());
  Seconds(2 * FirstMinuteTips::kShowSeconds);
  EXPECT_EQ(tips->current(), 0) << "the waiting one went with the run";
  tips->Caught(true, 2);
  EXPECT_EQ(tips->current(), FirstMinuteTips::COMBO) << "and comes at its next moment";
}

}  // namespace
}  // namespace hf
