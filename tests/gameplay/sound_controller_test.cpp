// The sound players: bank choice, pitch, and the sound switch.
#include "gameplay/sound_controller.h"

#include <gtest/gtest.h>

#include "persistence/storage.h"
#include "platform/audio/audio_source.h"
#include "support/real_scene.h"

using namespace hf;
using namespace hf::test;

namespace {

// Silence ends the voices begun during start-up, so a test finds the banks free and can rely on
// the order in which they fill.
struct Sound : ::testing::Test {
  RealScene s;
  SoundController* sc = nullptr;
  void SetUp() override {
    s.Start();
    sc = s.sound;
    s.audio.Silence();
  }
  std::string Clip(Sounds which) const { return s.Clip(which); }
};

TEST_F(Sound, PlaysOnTheFirstFreeSourceThenOnTheFirst) {
  auto& bank = sc->players;
  ASSERT_GE(bank.size(), 2u);
  sc->Play(Sounds::THROW, 0.75f);
  EXPECT_TRUE(bank[0]->isPlaying());
  EXPECT_FALSE(bank[1]->isPlaying());
  sc->Play(Sounds::NET, 0.4f);
  // Sources 0 and 1 already sound, so one call per remaining source fills the bank; with three
  // sources that is a single FAIL.
  for (size_t i = 2; i < bank.size(); ++i) sc->Play(Sounds::FAIL, 1);
  EXPECT_TRUE(bank.back()->isPlaying());
  size_t before = s.audio.plays.size();
  sc->Play(Sounds::BUTTON, 1);  // every source sounding: on top of the first
  EXPECT_EQ(s.audio.plays.size(), before + 1);
  EXPECT_EQ(s.audio.plays.back().clip, Clip(Sounds::BUTTON));
  EXPECT_FLOAT_EQ(s.audio.Last(Clip(Sounds::NET))->volume, 0.4f);
  // Plain Play leaves the pitch of the source it reuses at 1.
  EXPECT_FLOAT_EQ(bank[0]->pitch, 1.0f);
}

TEST_F(Sound, PitchBankSetsThePitchAndBendsTheFirstWhenFull) {
  auto& bank = sc->pitchPlayers;
  ASSERT_GE(bank.size(), 2u);
  sc->PlayPitch(Sounds::SWISH, 1.7f, 1);
  EXPECT_FLOAT_EQ(bank[0]->pitch, 1.7f);
  EXPECT_FLOAT_EQ(s.audio.Last(Clip(Sounds::SWISH))->pitch, 1.7f);
  // The swish holds source 0, so filling starts at 1.
  for (size_t i = 1; i < bank.size(); ++i) sc->PlayPitch(Sounds::CLOCK, 1.2f, 1);
  EXPECT_FLOAT_EQ(bank.back()->pitch, 1.2f);
  size_t bends = s.audio.bends.size();
  sc->PlayPitch(Sounds::CLOCK, 1.4f, 1);
  EXPECT_FLOAT_EQ(bank[0]->pitch, 1.4f);
  EXPECT_GT(s.audio.bends.size(), bends);  // the swish still sounding is bent too
}

TEST_F(Sound, SoundSwitchSilencesOnlyAtZero) {
  struct Case {
    int sound;
    bool heard;
  } cases[] = {{0, false}, {1, true}, {2, true}};
  for (const Case& c : cases) {
    Storage::sound = c.sound;
    // Back to 1 before each case, so a reading of 1.5 must come from this case's PlayPitch, and a
    // reading of 1 shows that the muted call left the source alone.
    sc->pitchPlayers[0]->SetPitch(1.0f);
    size_t before = s.audio.plays.size();
    sc->Play(Sounds::THROW, 1);
    sc->PlayPitch(Sounds::SWISH, 1.5f, 1);
    EXPECT_EQ(s.audio.plays.size(), before + (c.heard ? 2 : 0)) << c.sound;
    EXPECT_FLOAT_EQ(sc->pitchPlayers[0]->pitch, c.heard ? 1.5f : 1.0f) << c.sound;
    // Frees the first source again; otherwise the next case would set the pitch of a later source
    // than the one checked.
    s.audio.Silence();
  }
  // The switch is static and outlives this scene.
  Storage::sound = 1;
}

}  // namespace
