// The drums and lamps of the prize machine on the virtual clocks: stop angles, pictures,
// ticks and the lamp cycles.
#include <gtest/gtest.h>

#include <cmath>

#include "customization/prize_machine_fixture.h"

using namespace hf;
using namespace hf::test;

namespace {

// Gives 0 for equal rotations and grows with the turn between them. The absolute value is needed
// because q and -q are the same rotation. The result is 1 - cos(half the turn), so the 1e-5 bound
// lets through about half a degree.
float QuatAngle(const Quat& a, const Quat& b) { return 1 - std::fabs(glm::dot(a, b)); }

const Texture* Shown(Node* icon) {
  return icon->GetComponent<MeshRenderer>()->sharedMaterial()->mainTexture.get();
}

TEST(SlotWheel, StopTurnsTheDrumToTheResultsIcon) {
  struct Case {
    // The angle is 360 / icons times the result, so 9 icons and result 2 give 80. A result outside
    // the range is clamped, not wrapped: 7 of 3 icons stops at icon 2 (240, where wrapping would
    // give 120) and -2 stops at icon 0.
    int icons, result, angle;
  } cases[] = {{3, 0, 0},  {3, 1, 120}, {3, 2, 240}, {9, 1, 40},
               {9, 2, 80}, {3, 7, 240}, {3, -2, 0}};
  for (const Case& c : cases) {
    MachineRig r;
    r.Build(c.icons);
    SlotWheelController* w = r.machine->wheels[0];
    w->Spin();
    r.Seconds(1.5);
    w->Stop(c.result);
    r.Frames(1);
    EXPECT_EQ(w->rotation, float(c.angle)) << c.icons << " icons, result " << c.result;
    EXPECT_LT(QuatAngle(w->node()->localRotation(), QuatFromEuler(Vec3(-float(c.angle), 90, -90))),
              1e-5f);
    r.Frames(30);
    EXPECT_EQ(w->rotation, float(c.angle)) << "a stopped drum stands still";
  }
}

TEST(SlotWheel, BlurredPicturesOnlyAtFullSpeed) {
  MachineRig r;
  r.Build();
  SlotWheelController* early = r.machine->wheels[0];
  SlotWheelController* late = r.machine->wheels[1];
  early->Spin();
  late->Spin();
  r.Seconds(0.5);
  EXPECT_EQ(Shown(early->icons[1]), r.rest[1].get());
  // Stopped before full speed, this drum has not changed to the blurred pictures, so Stop must
  // leave the plain ones in place.
  early->Stop(1);
  EXPECT_EQ(Shown(early->icons[1]), r.rest[1].get());
  r.Seconds(0.6);
  EXPECT_TRUE(late->speedMaxed);
  EXPECT_EQ(Shown(late->icons[2]), r.fast[2].get());
  float full = late->accel;
  r.Seconds(1);
  EXPECT_EQ(late->accel, full) << "the speed is frozen once maxed";
  late->Stop(2);
  EXPECT_EQ(Shown(late->icons[2]), r.rest[2].get());
}

TEST(SlotWheel, OnlyTheWheelWithTheSoundTicksAndAnglesStayInOneTurn) {
  MachineRig r;
  r.Build();
  SlotWheelController* quiet = r.machine->wheels[0];
  SlotWheelController* loud = r.machine->wheels[1];
  quiet->id = 0;
  loud->id = 1;
  loud->hasSound = true;
  quiet->Spin();
  loud->Spin();
  // Both drums play the clip once when they start, with or without hasSound. These two plays are
  // skipped when the ticks are counted below.
  ASSERT_EQ(r.Plays("wheel_spin").size(), 2u);
  EXPECT_FLOAT_EQ(r.played[0].pitch, 1.0f);
  EXPECT_FLOAT_EQ(r.played[1].pitch, 1.05f);
  float turned = 0;
  for (int f = 0; f < 180; ++f) {
    r.Frames(1);
    // The wind-up starts at -3 degrees a frame: the drum backs off over 0 first.
    EXPECT_GE(quiet->rotation, 0);
    EXPECT_LT(quiet->rotation, 360);
    turned += loud->accel;
  }
  auto ticks = r.Plays("wheel_spin");
  for (size_t i = 2; i < ticks.size(); ++i) EXPECT_FLOAT_EQ(ticks[i]->pitch, 1.05f);
  // A tick every 120 degrees turned forward, give or take the marks crossed backing off.
  int expected = int(turned / 120);
  // With 1000 degrees turned, 8 ticks are expected and 6 to 10 pass.
  EXPECT_NEAR(double(ticks.size() - 2), expected, 2);
}

TEST(SlotWheel, AWheelNeverResetTurnsByADegreeAFrame) {
  Engine e;
  Node* n = e.scene.CreateNode("Wheel");
  auto& w = n->AddComponent<SlotWheelController>();
  e.scene.Load();
  for (int i = 0; i < 10; ++i) e.RunFrame();
  EXPECT_FLOAT_EQ(w.rotation, 10);
}

// Colours of a lamp from its reset (step 0) on: 'o' default, 'X' highlighted.
std::string Cycle(int flash, int start, int wait, int steps) {
  MachineRig r;
  r.Build();
  PrizeMachineLampController* lamp = r.machine->lamps[0];
  std::string out;
  lamp->Reset(flash, start, wait);
  for (int i = 0; i < steps; ++i) {
    if (i > 0) lamp->Step();
    out += lamp->color() == lamp->highlightedColor ? 'X' : 'o';
  }
  return out;
}

TEST(PrizeMachineLamp, CyclesCountFrames) {
  EXPECT_EQ(Cycle(5, 5, 5, 20), "oooooXXXXXoooooXXXXX");
  EXPECT_EQ(Cycle(-1, -1, -1, 12), "oooooooooooo");
  // One cycle is 10 lit and 30 unlit steps. With no start delay the first lit step is 1, so the
  // next lit stretch is 41 to 50.
  std::string idle = Cycle(10, 0, 30, 60);
  EXPECT_EQ(idle.substr(0, 12), "oXXXXXXXXXXo");
  EXPECT_EQ(idle.substr(40, 12), "oXXXXXXXXXXo");
  // A start of 10 lights steps 10 to 19 and then 50 to 59; 61 steps are needed to see the lamp go
  // out again at 60.
  std::string shifted = Cycle(10, 10, 30, 61);
  EXPECT_EQ(shifted.find('X'), 10u);
  EXPECT_EQ(shifted.substr(10, 11), "XXXXXXXXXXo");
  EXPECT_EQ(shifted.substr(49, 12), "oXXXXXXXXXXo");
}

TEST(PrizeMachineLamp, AStillLampKeepsAColourSetOnIt) {
  MachineRig r;
  r.Build();
  PrizeMachineLampController* lamp = r.machine->lamps[2];
  // With -1 for all three values the frames must leave the colour alone.
  lamp->Reset(-1, -1, -1);
  lamp->SetColor(LampOn(1));
  r.Frames(100);
  EXPECT_EQ(lamp->color(), LampOn(1));
}

}  // namespace
