#pragma once
// The play-testing bot: it reads where each ball in the air will come down to the hoop's
// height and drags the pointer, through the same input path a finger uses, to put the hoop
// under it. SKILL in (0, 1] sets how late it reacts and how far it misjudges.
#include <cstdint>

#include "platform/core/random.h"

namespace hf {
class Engine;
class GameController;
}  // namespace hf

namespace hf::app {

class AutoplayBot {
 public:
  AutoplayBot(float skill, uint64_t seed);
  // Before each frame of a run: decides the pointer for this frame. Returns the pointer x in
  // pixels, or a negative value when the pointer should be up.
  float Steer(Engine& engine, const GameController& game);
  void Reset();  // a new run

  float skill() const { return skill_; }

 private:
  float skill_;
  Random random_;
  bool pressed_ = false;
  bool lifted_ = false;  // we lifted the finger; the rig may not have seen it yet
  float pressX_ = 0;
  int pressWidth_ = 0;  // the screen width the press was made on
  float posDiffAtPress_ = 0;
  float aim_ = 0;
  int targetBall_ = -1;
  int64_t targetSince_ = 0;
  float error_ = 0;
};

}  // namespace hf::app
