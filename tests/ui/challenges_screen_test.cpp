// The challenge screen and the info panel of the real scene, pressed and dragged through the
// finger's input path.
#include <algorithm>

#include "persistence/storage.h"
#include "platform/ui/rect_transform.h"
#include "support/challenge_game.h"
#include "support/recording_audio_device.h"
#include "ui/widgets/custom_progress_bar_controller.h"

using namespace hf;
using Screen = hf::test::ChallengeGame;

namespace {
// Compares whole names, so "1" is not found in a list that holds only "10" and "31".
bool Has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}
}  // namespace

// The cases share one store and run in order, so flags pile up: in the third, challenge 6 still
// holds 2 while challenge 5 holds 1, and the count must be 1, not 2.
TEST_F(Screen, MarksAndCountsFollowTheStoredFlags) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> flags;  // challenge, stored value
    int completed;
    float progress;
  };
  const std::vector<Case> cases = {
      {"nothing stored", {}, 0, 0},
      {"a flag of 2 is not a completion", {{6, 2}}, 0, 0},
      {"one completed", {{5, 1}}, 1, 1.0f / 42},
      {"completed again", {{5, 1}}, 1, 1.0f / 42},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (auto [n, v] : c.flags) Storage::Save("challenge" + std::to_string(n), v);
    // The flags are stored before the screen opens, so the checks see what this opening shows;
    // leaving at the end of the loop lets the next case open it anew.
    ui_->MenuToChallenges();
    EXPECT_EQ(cc_->GetCompletedChallengesCount(), c.completed);
    EXPECT_FLOAT_EQ(cc_->GetProgressPercent(), c.progress);
    // Challenges count from 1 and children from 0, so challenge 5 is child 4. Its own child 1 is
    // the mark, active for a stored 1 and for no other value.
    for (int n = 1; n <= 42; ++n)
      EXPECT_EQ(cc_->container->child(size_t(n - 1))->child(1)->activeSelf(),
                Storage::GetInt("challenge" + std::to_string(n)) == 1)
          << n;
    EXPECT_EQ(ui_->challengesScreen->parts()
                  .challengesScreenProgressBar->node()
                  ->child(1)
                  ->GetComponent<Text>()
                  ->text,
              "completed " + std::to_string(c.completed) + "/42");
    ui_->ChallengesToMenu();
  }
  // With all 42 flags at 1 the share is 42/42, exactly 1. The trip to the screen and back makes
  // the menu show again before its bar is read.
  for (int n = 1; n <= 42; ++n) Storage::Save("challenge" + std::to_string(n), 1);
  EXPECT_EQ(cc_->GetProgressPercent(), 1.0f);
  ui_->MenuToChallenges();
  ui_->ChallengesToMenu();
  EXPECT_FLOAT_EQ(ui_->menu->parts().challengesProgressBar->localScale().x,
                  1.0f);  // the menu's bar
}

TEST_F(Screen, ButtonsInListOrderColouredFromEasyToHard) {
  // Asserted, not expected, since the checks below index children up to 41.
  ASSERT_EQ(cc_->container->childCount(), 42u);
  for (size_t k = 0; k < 42; ++k)
    EXPECT_EQ(cc_->container->child(k)->name(), std::to_string(k + 1));
  auto placeOf = [&](size_t k) {
    return cc_->container->child(k)->GetComponent<RectTransform>()->anchoredPosition();
  };
  // Three columns and rows, both 150 apart, filled row by row from (-150, -95). Index 4 is row 1,
  // column 1: (0, -245). Index 41 is row 13, column 2: x is 150 and y is -95 - 13 * 150 = -2045.
  EXPECT_EQ(placeOf(0), Vec2(-150, -95));
  EXPECT_EQ(placeOf(4), Vec2(0, -245));
  EXPECT_EQ(placeOf(41), Vec2(150, -2045));
  auto colourOf = [&](size_t k) { return cc_->container->child(k)->GetComponent<Image>()->color; };
  // A button's colour is taken at index / 42, so the last one sits at 41/42, just short of the
  // gradient's end.
  EXPECT_EQ(colourOf(0), cc_->difficultyGradient.Evaluate(0));
  EXPECT_EQ(colourOf(41), cc_->difficultyGradient.Evaluate(41.0f / 42));
  EXPECT_NE(colourOf(41), cc_->difficultyGradient.Evaluate(1));
  EXPECT_EQ(cc_->container->child(6)->child(0)->GetComponent<Text>()->text, "7");
}

// A button opens its page (resetting the completed note), the page grows in, Go starts it.
TEST_F(Screen, APickedChallengeOpensItsPageAndGoStartsIt) {
  ASSERT_TRUE(Press("challengesButton"));
  Frames(60);
  // Set to true by hand, so that finding it false after the press proves that opening a page
  // clears it.
  cc_->challengeCandidateCompleted = true;
  hf::test::RecordingAudioDevice audio;
  // The real device is kept to be put back after the press: the recorder is a local and must not
  // stay the engine's service once the test ends.
  AudioDevice* speaker = &GetAudioDevice();
  app_->engine().SetService<AudioDevice>(&audio);
  ASSERT_TRUE(Press("7"));
  app_->engine().SetService<AudioDevice>(speaker);
  // Besides the button's own click: the opening's sound, once, raised and half loud.
  std::vector<hf::test::RecordingAudioDevice::Shot> opening;
  // Sounds at the plain pitch of 1 are passed over; what remains must be a single shot.
  for (const auto& shot : audio.plays)
    if (shot.pitch != 1.0f) opening.push_back(shot);
  ASSERT_EQ(opening.size(), 1u);
  EXPECT_EQ(opening[0].pitch, 1.5f);
  EXPECT_EQ(opening[0].volume, 0.5f);
  EXPECT_EQ(app_->ScreenName(), "info");
  EXPECT_EQ(cc_->challengeNumberCandidate, 7);
  EXPECT_FALSE(cc_->challengeCandidateCompleted);
  EXPECT_EQ(ui_->info->parts().challengeInfoNumberText->text, "challenge 7");
  EXPECT_EQ(ui_->info->parts().challengeInfoText->text, "Score 33 points\n- flipped view");
  // Read straight after the press, while the page is still growing; 15 frames later it must be at
  // full size.
  EXPECT_LT(ui_->info->parts().challengeInfo->localScale().x, 0.8f);
  EXPECT_FALSE(Shown(ui_->info->parts().challengeInfoButtonUnlock));
  Frames(15);  // 0.2 s and a little
  EXPECT_FLOAT_EQ(ui_->info->parts().challengeInfo->localScale().x, 1.0f);
  std::string state = app_->StateJson();
  // In this raw string the \n is a backslash and an n, as JSON writes a line break, while the text
  // compared above holds a real one.
  EXPECT_NE(
      state.find(
          R"("info":{"type":"UNLOCKED_CHALLENGE","title":"challenge 7","text":"Score 33 points\n- flipped view"})"),
      std::string::npos)
      << state;
  Frames(40);
  ASSERT_TRUE(Press("challengeInfoButtonGo"));
  EXPECT_TRUE(gc_->playing);
  EXPECT_EQ(gc_->gameMode, GameMode::CHALLENGE);
  EXPECT_EQ(app_->ScreenName(), "run");
  EXPECT_EQ(ui_->runScreens->parts().gameplayScoreField->fontSize, 80);
  // The field shows score and target together; the 33 is the same target the page announced.
  EXPECT_EQ(ui_->runScreens->parts().gameplayScoreField->text, "0/33");
  EXPECT_NE(app_->StateJson().find(R"("challenge":7)"), std::string::npos);
}

TEST_F(Screen, TheCloseButtonShutsThePage) {
  ui_->MenuToChallenges();
  Frames(60);
  ASSERT_TRUE(Press("1"));
  Frames(40);
  ASSERT_TRUE(Press("infoCloseButton"));
  EXPECT_EQ(app_->ScreenName(), "challenges");
  EXPECT_NE(app_->StateJson().find(R"("info":null)"), std::string::npos);
}

// Only the buttons in view are listed; a drag of the list brings later ones up.
TEST_F(Screen, TheListScrollsUnderTheFinger) {
  ui_->MenuToChallenges();
  auto listY = [&] { return cc_->container->GetComponent<RectTransform>()->anchoredPosition().y; };
  EXPECT_EQ(listY(), -1000);  // entered from the menu: the list rises into place
  Frames(90);
  EXPECT_NEAR(listY(), 0, 0.5f);
  std::vector<std::string> names = ListedButtons();
  EXPECT_TRUE(Has(names, "1"));
  EXPECT_FALSE(Has(names, "42"));
  Input& in = app_->engine().input;
  const float h = float(in.screenHeight());
  // The finger goes from 0.3 to 0.8 of the screen height in 20 moves, one per frame, each 2.5% of
  // the height, so the list sees a steady drag and not a jump.
  Vec2 at(float(in.screenWidth()) / 2, h * 0.3f);
  in.PushDown(at);
  Frames(1);
  for (int i = 1; i <= 20; ++i) {
    in.PushMove(at + Vec2(0, h * 0.5f * float(i) / 20));
    Frames(1);
  }
  in.PushUp(at + Vec2(0, h * 0.5f));
  Frames(300);  // the glide after the release dies away
  EXPECT_GT(listY(), 500);
  names = ListedButtons();
  EXPECT_FALSE(Has(names, "1"));
  EXPECT_TRUE(Has(names, "30"));
  EXPECT_EQ(cc_->challengeNumberCandidate, 0);  // a drag presses nothing
  EXPECT_EQ(app_->ScreenName(), "challenges");
  // The end of a run does not move the list back.
  float before = listY();
  // A run of challenge 30 is started and lost by a miss; the list must then stand where the drag
  // left it, not at the -1000 it has when entered from the menu.
  Start(30);
  gc_->Miss(Vec3(0, 4, 0), true);
  ASSERT_TRUE(BackOnChallenges());
  EXPECT_NEAR(listY(), before, 0.5f);
}
