// The player rig: field-of-view fit, drags, inverse controls, placement and the feedback
// effects of a score.
#include "rig/player_controller.h"

#include <gtest/gtest.h>

#include "platform/graphics/camera.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/graphics/text_mesh.h"
#include "platform/particles/particle_system.h"
#include "support/real_scene.h"

using namespace hf;
using namespace hf::test;

namespace {

struct FovCase {
  int w, h;
  float fov;
};

class Fov : public ::testing::TestWithParam<FovCase> {};

TEST_P(Fov, NarrowScreensKeepTheNineBySixteenWidth) {
  // The expected angles fit 2*atan(tan(30) * (9/16) / (w/h)) for screens narrower than 9:16. For
  // 1080x2160 that is 2*atan(0.5774 * 0.5625 / 0.5) = 66.01 degrees; the wider 1536x2048 keeps 60.
  const FovCase c = GetParam();
  EXPECT_NEAR(PlayerController::FitFOV(60, c.w, c.h), c.fov, 0.01f);
  RealScene s(c.w, c.h);
  s.Start();  // the rig wakes when it is first shown
  EXPECT_NEAR(s.camera->fieldOfView, c.fov, 0.01f);
  EXPECT_FLOAT_EQ(s.player->fov, s.camera->fieldOfView);
}

INSTANTIATE_TEST_SUITE_P(Screens, Fov,
                         ::testing::Values(FovCase{1080, 1920, 60}, FovCase{1080, 2160, 66.01f},
                                           FovCase{1080, 2340, 70.26f}, FovCase{1080, 2400, 71.64f},
                                           FovCase{1536, 2048, 60}));

// Starts a run, since drags are ignored outside play, and turns pointer actions into frames: each
// helper pushes one event and steps one frame so that the rig sees it. Positions are shares of a
// 1080 pixel width at a fixed height of 900.
struct Rig : ::testing::Test {
  RealScene s;
  PlayerController* p = nullptr;
  void SetUp() override {
    s.Start();  // the rig wakes when it is first shown
    s.StartRun();
    p = s.player;
  }
  float X(float fraction) const { return fraction * 1080.0f; }
  void Press(float fx) {
    s.engine().input.PushDown(Vec2(X(fx), 900));
    s.Frames(1);
  }
  void MoveTo(float fx) {
    s.engine().input.PushMove(Vec2(X(fx), 900));
    s.Frames(1);
  }
  void Release(float fx) {
    s.engine().input.PushUp(Vec2(X(fx), 900));
    s.Frames(1);
  }
};

TEST_F(Rig, DragsAreRelativeAndLimitedToFour) {
  // A whole screen width of drag is worth 8 units, with the sign turned: 0.5 to 0.75 gives -2.
  // From 0.0 to 1.0 would be -8, but the target stops at -4.
  struct Case {
    float press, to, target;
  } cases[] = {
      {0.5f, 0.5f, 0}, {0.5f, 1.0f, -4}, {0.5f, 0.0f, 4}, {0.5f, 0.75f, -2}, {0.0f, 1.0f, -4}};
  for (const Case& c : cases) {
    // A finished drag leaves its offset in posDiff, so without this the next case would not start
    // from 0.
    p->Reset();
    Press(c.press);
    EXPECT_FLOAT_EQ(p->targetX, 0) << "at the press";
    MoveTo(c.to);
    EXPECT_FLOAT_EQ(p->targetX, c.target) << c.press << " -> " << c.to;
    Release(c.to);
  }
}

TEST_F(Rig, SecondDragContinuesFromTheFirst) {
  Press(0.5f);
  MoveTo(0.625f);  // -1
  Release(0.625f);
  EXPECT_FLOAT_EQ(p->posDiff, -1);
  // The new press is at another place, but just the 0.125 moved since then counts: -1 - 0.125 * 8
  // = -2.
  Press(0.2f);
  MoveTo(0.325f);
  EXPECT_FLOAT_EQ(p->targetX, -2);
}

// A phone turned (or a window resized) under a held finger: the same pixel is another share
// of the new width. The hoop stays put, and the drag goes on at the new width's scale.
TEST_F(Rig, AResizeDuringADragLeavesTheHoopWhereItIs) {
  Press(0.5f);
  MoveTo(0.625f);  // -1
  // Pixel 675 was 0.625 of the old width and is 0.35 of the new one. Measured from the press at
  // 0.5, that share would throw the target to about +1.19.
  s.engine().input.SetScreenSize(1920, 1080);
  s.engine().input.PushMove(Vec2(X(0.625f), 900));  // the finger has not moved
  s.Frames(1);
  EXPECT_FLOAT_EQ(p->targetX, -1);
  s.engine().input.PushMove(Vec2(X(0.625f) + 1920 / 8.0f, 900));  // an eighth of the new width
  s.Frames(1);
  EXPECT_FLOAT_EQ(p->targetX, -2);
}

TEST_F(Rig, PastTheLimitTheTargetWaitsForThePointerToComeBack) {
  Press(0.5f);
  MoveTo(0.0f);
  EXPECT_FLOAT_EQ(p->targetX, 4);
  MoveTo(0.5f);
  EXPECT_FLOAT_EQ(p->targetX, 0);
}

TEST_F(Rig, NoDragWhileNotPlaying) {
  s.gc->playing = false;
  Press(0.5f);
  MoveTo(1.0f);
  EXPECT_FLOAT_EQ(p->targetX, 0);
  EXPECT_FALSE(p->mouseDown);
}

TEST_F(Rig, HoopEasesToTheTargetOrItsMirror) {
  p->playerPos.z = 0;
  p->targetX = 4;
  s.Frames(1);
  // A frame lasts 1/60 s and covers 14/60 of the remaining way, so the first step from 0 towards 4
  // reaches 0.933.
  EXPECT_NEAR(p->node()->position().z, 4 * 14.0f / 60.0f, 1e-4);
  s.Frames(120);
  EXPECT_NEAR(p->node()->position().z, 4, 1e-3);
  p->inversedControls = true;
  s.Frames(120);
  EXPECT_NEAR(p->node()->position().z, -4, 1e-3);
  EXPECT_FLOAT_EQ(p->targetX, 4);
}

TEST_F(Rig, CameraStaysAtItsBaseHeight) {
  s.camera->node()->SetPosition(Vec3(-9, 20, 1));
  s.Frames(1);
  EXPECT_FLOAT_EQ(s.camera->node()->position().y, 7.3f);
  EXPECT_FLOAT_EQ(s.camera->node()->position().z, 0.0f);  // the base captured at creation
}

TEST_F(Rig, RunStartDropsTheHoopToPlayHeight) {
  s.Frames(40);
  EXPECT_NEAR(p->node()->position().y, 0, 1e-4);
  p->PutAside(2.5f);
  s.Frames(40);
  EXPECT_NEAR(p->node()->position().y, 2.5f, 1e-4);
}

TEST_F(Rig, ScoreTextByComboState) {
  // The FIRE scales fit 1.25 + 0.025 per extra with a ceiling of 1.3: extra 1 gives 1.275, while
  // extra 7 would give 1.425 and stops at 1.3. The text follows points alone, not extra.
  struct Case {
    GameComboState combo;
    int extra;
    int points;
    const char* text;
    bool white;
    float scale;
    bool flash;
  } cases[] = {
      {GameComboState::DEFAULT, 0, 1, "+1", false, 1, false},
      {GameComboState::SMOKE, 0, 2, "+2", true, 1, true},
      {GameComboState::HARD_SMOKE, 0, 3, "+3", true, 1, true},
      {GameComboState::FIRE, 0, 4, "+4", true, 1.25f, true},
      {GameComboState::FIRE, 1, 5, "+5", true, 1.275f, true},
      {GameComboState::FIRE, 7, 11, "+11", true, 1.3f, true},
  };
  p->defaultFlashColor = Color(0, 1, 0, 1);
  p->defaultBallFlashColor = Color(1, 0, 0, 1);
  for (const Case& c : cases) {
    s.Frames(120);  // earlier flashes over
    p->PlayScoreEffect(c.combo, c.extra, c.points);
    EXPECT_EQ(p->scoreFieldTextText->text, c.text);
    Color col = p->scoreFieldTextRenderer->material().color;
    EXPECT_EQ(col, c.white ? Color::White() : p->defaultScoreTextColor) << c.text;
    EXPECT_NEAR(p->scoreFieldText->localScale().x, c.scale, 1e-5) << c.text;
    EXPECT_TRUE(p->scoreField->activeSelf());
    EXPECT_EQ(p->scoreField->localPosition(), Vec3(0, 1, 0));
    Color bg = p->dummyMaterial->color;
    Color expected =
        c.combo == GameComboState::FIRE ? p->defaultBallFlashColor : p->defaultFlashColor;
    EXPECT_EQ(bg, c.flash ? expected : p->defaultBgColor) << c.text;
  }
  s.Frames(1);
  EXPECT_NE(s.camera->backgroundColor, p->defaultBgColor);
  // Fog has to follow the flash in the same frame, or distant objects would fade to a colour other
  // than the background.
  EXPECT_EQ(s.app->scene().render->fogColor, s.camera->backgroundColor);
  s.Frames(120);
  EXPECT_NEAR(s.camera->backgroundColor.r, p->defaultBgColor.r, 1e-6);
  EXPECT_NEAR(s.camera->backgroundColor.b, p->defaultBgColor.b, 1e-6);
}

TEST_F(Rig, ScoreTextFadesAfterItsDelayAndRises) {
  p->PlayScoreEffect(GameComboState::DEFAULT, 0, 1);
  s.Frames(17);  // 0.28 s
  EXPECT_FLOAT_EQ(p->scoreFieldTextRenderer->material().color.a, 1);
  // 32 frames in, about 0.53 s, the fade has begun; 30 more bring it to about 1.03 s, when it is
  // over.
  s.Frames(15);
  EXPECT_LT(p->scoreFieldTextRenderer->material().color.a, 1);
  s.Frames(30);
  EXPECT_FLOAT_EQ(p->scoreFieldTextRenderer->material().color.a, 0);
  EXPECT_NEAR(p->scoreField->localPosition().y, 2.5f, 1e-4);
}

// Under a flipped view (the camera rolled over) the "+N" pops still read upright to the camera.
TEST_F(Rig, ScoreTextReadsUprightUnderAFlippedView) {
  for (float roll : {0.0f, 180.0f}) {
    Vec3 e = p->cam->node()->eulerAngles();
    p->cam->node()->SetEulerAngles(Vec3(e.x, e.y, roll));
    p->PlayScoreEffect(GameComboState::DEFAULT, 0, 6);
    // Both up axes are compared in world space. Above 0.9 they are within about 26 degrees, which
    // leaves room for a tilt but not for text that is upside down to the camera.
    Vec3 textUp = p->scoreFieldText->rotation() * Vec3(0, 1, 0);
    Vec3 camUp = p->cam->node()->rotation() * Vec3(0, 1, 0);
    EXPECT_GT(glm::dot(textUp, camUp), 0.9f) << "roll " << roll;
  }
}

TEST_F(Rig, GradientFlashDrawsTheFireColour) {
  p->useGradientFlash = true;
  p->gradientFlash = Gradient({{0, Color(0, 0, 0, 1)}, {1, Color(1, 1, 1, 1)}}, {{0, 1}, {1, 1}});
  // The gradient runs from black to white, so the scripted draw of 0.25 gives a red of 0.25. The
  // drawn colour replaces defaultBallFlashColor.
  s.engine().random.Script({0.25f});
  p->PlayScoreEffect(GameComboState::FIRE, 0, 4);
  EXPECT_NEAR(p->defaultBallFlashColor.r, 0.25f, 1e-5);
}

TEST_F(Rig, ShakeReplacesTheRunningShakeAndEndsAtRest) {
  p->ShakeCamera();
  // Copied before the second call, which puts its own tween into shakeTweenId; the copy still
  // names the first one.
  TweenHandle first = p->shakeTweenId;
  s.Frames(10);
  p->ShakeCamera();
  EXPECT_FALSE(first.IsActive());
  s.Frames(70);
  EXPECT_EQ(p->shakeVector, Vec3(0));
  EXPECT_FLOAT_EQ(s.camera->node()->position().y, 7.3f);
}

TEST_F(Rig, MissMarkerSpringsUpThenShrinks) {
  p->ShowFail(Vec3(-1.2f, 4, 2));
  // The marker starts at zero size, is full after 1 s and shrunk to nothing 1.25 s later, yet the
  // object stays active until Reset.
  EXPECT_EQ(p->fail->localScale(), Vec3(0));
  s.Frames(60);
  EXPECT_NEAR(p->fail->localScale().x, 1, 1e-4);
  s.Frames(75);
  EXPECT_NEAR(p->fail->localScale().x, 0, 1e-4);
  EXPECT_TRUE(p->fail->activeSelf());
  p->Reset();
  EXPECT_FALSE(p->fail->activeSelf());
}

TEST_F(Rig, ComboEffectsAndRing) {
  p->perfectRingColor = Color(0, 1, 1, 1);
  // FIRE plays effects 1 and 2 and leaves 0 off; SMOKE starts 0 and must stop 2, which was still
  // running from FIRE.
  p->PlayComboEffect(GameComboState::FIRE);
  EXPECT_FALSE(p->comboEffects[0]->isPlaying());
  EXPECT_TRUE(p->comboEffects[1]->isPlaying());
  EXPECT_TRUE(p->comboEffects[2]->isPlaying());
  p->PlayComboEffect(GameComboState::SMOKE);
  EXPECT_TRUE(p->comboEffects[0]->isPlaying());
  EXPECT_FALSE(p->comboEffects[2]->isPlaying());
  p->ShowPerfectRing();
  EXPECT_EQ(p->perfectRing->particleCount(), 1u);
  EXPECT_EQ(p->perfectRing->startColor, Color(0, 1, 1, 1));
}

}  // namespace
