#pragma once
// Engine: the clocks, the random source, input, the tween engine and the scene of one game,
// plus the facilities a host plugs in, and the frame loop that runs them.
//
// One game frame, in this order (the rules depend on it; this is the one place it is written):
//   1. input snapshot (Input::BeginFrame)
//   2. UI pointer events (systems' OnPointer)
//   3. the fixed physics steps that are due, each followed by the fixed-step tweens
//      (trigger and collision callbacks run inside the steps)
//   4. behaviours' per-frame steps, in creation order, active ones only (Scene)
//   5. tweens and delayed calls on game and real time
//   6. late systems (cloth, particles: they follow nodes moved above)
//   7. deferred destroys
//   8. render, on hosts with a screen (outside RunFrame)
// Clocks advance at the start of the frame: every frame is exactly 1/60 s of game and real
// time, whatever the host's display rate. While the game is paused (SetGamePaused) the frame
// counter and real time go on but game time stands: deltaTime is 0, no fixed step is due, the
// late systems get 0, game-time tweens and every tween that was running when the pause began
// hold still. Input, the UI and tweens started during the pause (the pause screen's own)
// carry on. Behaviours that count frames rather than seconds check gamePaused() themselves.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/input.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/tween.h"

namespace hf {

class Engine;

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void OnPointer(Engine& e) {}
  virtual void OnFixedStep(Engine& e, float dt) {}
  virtual void OnLateFrame(Engine& e, float dt) {}
};

struct EngineOptions {
  uint64_t seed = 1;
  // Virtual: the device clock advances with the frames (tests, the headless program).
  bool virtualDeviceClock = true;
  int64_t deviceClockStartMicros = VirtualDeviceClock::kDefaultStart;
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of the running game (the most recently constructed live one).
  static Engine& Get();
  static Engine* TryGet();

  Time time;
  Random random;
  Input input;
  TweenEngine tweens;
  Scene scene;  // after tweens: nodes stop their tweens as they go

  DeviceClock& deviceClock() { return *clock_; }
  VirtualDeviceClock* virtualClock() { return virtualClock_; }
  void SetDeviceClock(std::unique_ptr<DeviceClock> clock);
  // Real time that only moves forward (see MonotonicClock); on virtual clocks the real-time
  // clock of the frames, so a run stays exactly reproducible.
  int64_t MonotonicMicros() const;
  void SetMonotonicClock(std::unique_ptr<MonotonicClock> clock) { monotonic_ = std::move(clock); }

  // Systems run in the order they were added within each phase.
  void AddSystem(EngineSystem* s);
  void RemoveSystem(EngineSystem* s);

  // Facilities (audio device, settings store, haptics, ...) by type; each facility's library
  // offers a typed accessor with a headless fallback.
  template <class T>
  T* Service() const {
    size_t slot = ServiceSlot<T>();
    return slot < services_.size() ? static_cast<T*>(services_[slot]) : nullptr;
  }
  template <class T>
  void SetService(T* s) {
    size_t slot = ServiceSlot<T>();
    if (slot >= services_.size()) services_.resize(slot + 1, nullptr);
    services_[slot] = s;
  }

  // One game frame (steps 1-7 above).
  void RunFrame();
  // Host entry: `seconds` of real time have passed; runs the whole frames due, at most
  // kMaxCatchUpFrames (the rest of a long stall is dropped). Returns the frames run.
  int Advance(double seconds);
  static constexpr int kMaxCatchUpFrames = 4;

  // Application focus, as the host reports it.
  void SetPaused(bool paused);
  // The player's pause of the game (see the frame order above).
  void SetGamePaused(bool paused);
  bool gamePaused() const { return gamePaused_; }

 private:
  static size_t NextServiceSlot();
  template <class T>
  static size_t ServiceSlot() {
    static const size_t slot = NextServiceSlot();
    return slot;
  }

  std::unique_ptr<DeviceClock> clock_;
  VirtualDeviceClock* virtualClock_ = nullptr;
  std::unique_ptr<MonotonicClock> monotonic_;
  std::vector<EngineSystem*> systems_;
  std::vector<void*> services_;
  double accumulator_ = 0;
  bool gamePaused_ = false;
  int64_t gameFrames_ = 0;  // frames of game time: those not paused
  Engine* previous_ = nullptr;
};

}  // namespace hf
