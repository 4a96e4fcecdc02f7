/*
 * Plays a recorded session in a headless game and copies the outcome into a Verdict. The size is
 * checked before parsing and the frame count before a game is built; then the replay's header
 * configures the game and the driver plays it through. Every early return leaves ok false.
 */
#include "app/verify/verify.h"

#include <mutex>

#include "app/game_app.h"
#include "app/replay_session.h"
#include "app/sim/replay_log.h"
#include "app/sim/session_driver.h"
#include "app/sim/sim_options.h"

namespace hf::replay {

Verdict Verify(std::span<const uint8_t> bytes, const VerifyLimits& limits) {
  // The game's singletons are per process: one verification at a time.
  static std::mutex one;
  // Declared before the game and the driver, so both are destroyed before the lock is released.
  std::lock_guard<std::mutex> lock(one);
  Verdict v;
  if (bytes.size() > limits.maxBytes) {
    v.reason = "larger than " + std::to_string(limits.maxBytes) + " bytes";
    return v;
  }
  app::AnyReplay r;
  if (!app::AnyReplay::Parse(bytes, "replay", &r, &v.reason)) return v;
  const int64_t end = r.binary ? r.bin.endFrame : r.text.endFrame;
  // The limit itself is allowed: with the default of 216000 frames, 216001 is the first count
  // refused.
  if (end > limits.maxFrames) {
    v.reason = "replay: " + std::to_string(end) + " frames, more than the " +
               std::to_string(limits.maxFrames) + " allowed";
    return v;
  }
  const ReplayHeader start = r.StartHeader();
  v.seed = start.seed;

  app::SimOptions so;
  so.seed = start.seed;
  app::GameAppOptions ao = app::ToGameAppOptions(so, app::HostKind::Headless);
  ao.settingsDir.clear();  // in memory: a verification leaves nothing behind
  ao.skipLooks = !limits.looks;
  // Must come before the GameApp is built, since that takes ao.
  app::StartFromReplay(start, r.binary, true, &ao);
  app::GameApp game(ao);
  if (!game.Start(&v.reason)) return v;
  app::SessionDriver driver(so, game, nullptr);
  if (!driver.PlayReplay(r, &v.reason)) {
    v.reason = "replay: " + v.reason;
    return v;
  }
  driver.FinishRuns();
  v.frames = game.engine().time.frameCount;
  v.runs = driver.runsPlayed();
  // With no run reported, score stays 0, completed and gameoverFrame stay -1, and ok still becomes
  // true.
  if (!driver.runs().empty()) {
    const app::RunReport& last = driver.runs().back();
    v.score = last.score;
    v.runFrames = last.frames;
    v.challenge = last.challenge;
    v.completed = last.completed;
    v.throws = last.ballsThrown;
    v.gameoverFrame = last.gameoverFrame;
  }
  v.ok = true;
  return v;
}

}  // namespace hf::replay
