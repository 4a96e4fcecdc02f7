/*
 * Runs one game in whole 1/60 s frames. Advance banks the host's elapsed seconds and calls
 * RunFrame for the whole frames in the bank; RunFrame moves the clocks first, so the later phases
 * read the same times. Game time is a count of unpaused frames times the frame length, and the
 * fixed steps chase it. A file-level pointer holds the current engine; the constructor saves the
 * previous one and the destructor restores it, so nested engines have to end in reverse order of
 * creation.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace hf {

namespace {
Engine* g_current = nullptr;
}

Engine::Engine(EngineOptions o) : random(o.seed) {
  // A virtual clock leaves monotonic_ empty, which is what sends MonotonicMicros to the frame
  // time. The raw pointer is taken before the move because vc is null afterwards.
  if (o.virtualDeviceClock) {
    auto vc = std::make_unique<VirtualDeviceClock>(o.deviceClockStartMicros);
    virtualClock_ = vc.get();
    clock_ = std::move(vc);
  } else {
    clock_ = std::make_unique<SystemDeviceClock>();
    monotonic_ = std::make_unique<SystemMonotonicClock>();
  }
  previous_ = g_current;
  g_current = this;
}

Engine::~Engine() {
  scene.Clear();  // nodes first, while this is still the current engine
  tweens.KillAll(false);
  if (g_current == this) g_current = previous_;
}

Engine& Engine::Get() {
  if (!g_current) {
    std::fprintf(stderr, "hoopfall: no engine is running\n");
    std::abort();
  }
  return *g_current;
}
Engine* Engine::TryGet() { return g_current; }

size_t Engine::NextServiceSlot() {
  static size_t next = 0;
  return next++;
}

void Engine::SetDeviceClock(std::unique_ptr<DeviceClock> clock) {
  clock_ = std::move(clock);
  // Null for a clock that is not virtual, so RunFrame stops advancing it and no pointer to the
  // replaced clock remains.
  virtualClock_ = dynamic_cast<VirtualDeviceClock*>(clock_.get());
}

int64_t Engine::MonotonicMicros() const {
  if (monotonic_) return monotonic_->NowMicros();
  return int64_t(std::llround(time.unscaledTime * 1e6));
}

void Engine::AddSystem(EngineSystem* s) {
  if (std::find(systems_.begin(), systems_.end(), s) == systems_.end()) systems_.push_back(s);
}
void Engine::RemoveSystem(EngineSystem* s) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), s), systems_.end());
}

void Engine::RunFrame() {
  time.frameCount++;
  if (!gamePaused_) ++gameFrames_;
  time.deltaTime = gamePaused_ ? 0.0f : float(Time::kFrameSeconds);
  time.time = double(gameFrames_) * Time::kFrameSeconds;  // whole frames: no drift
  time.unscaledTime = double(time.frameCount) * Time::kFrameSeconds;
  if (virtualClock_) virtualClock_->Advance(int64_t(1000000.0 * Time::kFrameSeconds + 0.5));

  input.BeginFrame();
  // Indexing with the size read anew copes with a system added from a callback, where push_back
  // could invalidate iterators.
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnPointer(*this);

  // Whole fixed steps up to the new game time (two a frame at 120 Hz).
  while (time.fixedTime + Time::kFixedSeconds <= time.time + 1e-9) {
    // The 1e-9 in the loop test absorbs rounding, so a step due exactly now is not put off by a
    // frame.
    time.fixedTime += Time::kFixedSeconds;
    for (size_t i = 0; i < systems_.size(); ++i)
      systems_[i]->OnFixedStep(*this, time.fixedDeltaTime);
    tweens.UpdateFixed(time.fixedDeltaTime);
  }

  scene.UpdateBehaviours();
  tweens.UpdateFrame(time.deltaTime, float(Time::kFrameSeconds));
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnLateFrame(*this, time.deltaTime);
  scene.FlushDestroyed();
}

int Engine::Advance(double seconds) {
  if (seconds > 0) accumulator_ += seconds;
  int frames = 0;
  // 0.1 s makes six frames due: four run, and the 0.033 s left is cleared below. A remainder
  // shorter than a frame is kept for the next call.
  while (accumulator_ + 1e-9 >= Time::kFrameSeconds && frames < kMaxCatchUpFrames) {
    accumulator_ -= Time::kFrameSeconds;
    RunFrame();
    ++frames;
  }
  // A stall longer than the catch-up allows is dropped, not replayed.
  if (accumulator_ >= Time::kFrameSeconds) accumulator_ = 0;
  return frames;
}

void Engine::SetPaused(bool paused) { scene.BroadcastApplicationPause(paused); }

void Engine::SetGamePaused(bool paused) {
  // A repeated call stops here, so HoldAll and ReleaseAll strictly alternate.
  if (paused == gamePaused_) return;
  gamePaused_ = paused;
  if (paused) {
    tweens.HoldAll();
  } else {
    tweens.ReleaseAll();
  }
}

}  // namespace hf
