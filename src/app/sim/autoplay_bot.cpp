#include "app/sim/autoplay_bot.h"

#include <cmath>

#include "gameplay/ball_controller.h"
#include "gameplay/game_controller.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "rig/player_controller.h"

namespace hf::app {

namespace {
constexpr float kGravity = -20;  // the court's; a bot misjudging gravity would be a poor bot
}

AutoplayBot::AutoplayBot(float skill, uint64_t seed) : skill_(skill), random_(seed ^ 0xb07b07ull) {}

void AutoplayBot::Reset() {
  pressed_ = false;
  targetBall_ = -1;
  aim_ = 0;
}

float AutoplayBot::Steer(Engine& engine, const GameController& game) {
  const float W = float(engine.input.screenWidth());
  const PlayerController* rig = game.player;
  if (!rig) return -1;
  float hoopY = rig->node()->position().y;
  // Reaction: a ball is noticed this long after its throw.
  float reaction = 0.08f + (1 - skill_) * 0.9f;

  // The ball that comes down to the hoop soonest and can still be caught.
  float bestT = 1e9f, bestZ = aim_;
  int best = -1;
  for (size_t i = 0; i < game.balls.size(); ++i) {
    const BallController* b = game.balls[i];
    if (!b || b->dead || b->success || !b->node()->activeInHierarchy() || !b->ballBody) continue;
    Vec3 p = b->node()->position();
    Vec3 v = b->ballBody->velocity;
    if (p.x > BallController::kThrowX - 0.1f) continue;  // not in the air yet
    if (std::fabs(p.z) > 6 || p.x < -4 || p.y < hoopY - 1)
      continue;  // out of reach: knocked away or gone by
    float airborne = (BallController::kThrowX - p.x) / std::max(0.1f, std::fabs(v.x));
    if (airborne < reaction) continue;
    // y(t) = p.y + v.y t + g t^2 / 2 = hoopY, the later (descending) root.
    float a = 0.5f * kGravity, bq = v.y, c = p.y - hoopY;
    float disc = bq * bq - 4 * a * c;
    if (disc < 0) continue;
    float t = (-bq - std::sqrt(disc)) / (2 * a);
    if (t < 0.02f) continue;
    if (t < bestT) {
      bestT = t;
      bestZ = p.z + v.z * t;
      best = int(i);
    }
  }
  if (best >= 0 && best != targetBall_) {
    targetBall_ = best;
    // Misjudgement grows as skill falls, and now and then attention lapses altogether.
    float spread = (1 - skill_) * 1.6f;
    error_ = random_.Range(-spread, spread);
    float lapse = (1 - skill_) * (1 - skill_) * 0.3f;
    if (random_.Value() < lapse)
      error_ = (random_.Value() < 0.5f ? -1 : 1) * random_.Range(1.2f, 2.5f);
  }
  if (best >= 0) aim_ = std::clamp(bestZ + error_, -4.0f, 4.0f);

  if (!pressed_) {
    // A lift of ours the rig has not seen yet (no frame ran since it) would reach it in one
    // frame with this press: the rig would go on with the old drag while the bot reckons from a
    // stale posDiff. The finger stays up until the rig has let go of it. (Only our own lift: a
    // player's tap that started the run may leave the rig holding on.)
    if (lifted_ && rig->mouseDown) return -1;
    lifted_ = false;
    // The finger goes down mid-screen; the drag is relative to where it went down.
    pressed_ = true;
    pressX_ = W * 0.5f;
    pressWidth_ = int(W);
    posDiffAtPress_ = rig->posDiff;
    return pressX_;
  }
  if (int(W) != pressWidth_) {
    // A resized screen may have left the finger outside it: lift it and press again.
    pressed_ = false;
    lifted_ = true;
    return -1;
  }
  // The drag formula inverted: target = posDiff + 8 (pressX - x) / W. Reversed controls put
  // the hoop at the mirror of the target. A flipped view alone changes only what is seen: on
  // screen the hoop then moves against the finger, but the bot reads the court, not the screen.
  float target = rig->inversedControls ? -aim_ : aim_;
  float x = pressX_ - (target - posDiffAtPress_) * W / 8;
  return std::clamp(x, 0.0f, W);
}

}  // namespace hf::app
