#pragma once
// Haptic feedback with a global allow flag (the vibration setting). Web: navigator.vibrate
// where the browser has it; desktop: nothing is felt, a debug line is logged; tests: recorded.
#include <vector>

#include "platform/core/keep_latest.h"

namespace hf {

enum class HapticKind { LightImpact, HeavyImpact, Success, Error };

class Haptics {
 public:
  virtual ~Haptics() = default;
  void SetAllowed(bool allowed) { allowed_ = allowed; }
  bool allowed() const { return allowed_; }
  // Does nothing while not allowed.
  void Play(HapticKind kind) {
    if (allowed_) Feel(kind);
  }

 protected:
  virtual void Feel(HapticKind kind) = 0;

 private:
  bool allowed_ = true;
};

// Keeps the latest kKept feelings, oldest first: a long headless session must not grow.
class RecordingHaptics : public Haptics {
 public:
  static constexpr size_t kKept = 4096;
  std::vector<HapticKind> played;

 protected:
  void Feel(HapticKind kind) override { KeepLatest(played, kind, kKept); }
};

// Desktop: nothing is felt; each allowed feeling is a debug log line (haptics_desktop.cpp).
class DesktopHaptics : public Haptics {
 protected:
  void Feel(HapticKind kind) override;
};

// Web: navigator.vibrate where the browser has it, silently nothing elsewhere: light 10 ms,
// heavy 30 ms, success 15-50-15, error 40-60-40 (haptics_web.cpp, Emscripten builds only).
class WebHaptics : public Haptics {
 protected:
  void Feel(HapticKind kind) override;
};

// "light impact", "heavy impact", "success", "error".
const char* HapticKindName(HapticKind kind);

// The engine's haptics service; a process-wide recording one when the host set none.
Haptics& GetHaptics();

}  // namespace hf
