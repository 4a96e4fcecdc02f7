#include <emscripten/emscripten.h>

#include "platform/services/haptics.h"

namespace hf {

// A pattern of on/off/on milliseconds; off 0 means a single pulse of `on1`.
// clang-format off
EM_JS(void, hf_vibrate, (int on1, int off, int on2), {
  if (typeof navigator === "undefined" || typeof navigator.vibrate !== "function") return;
  try {
    navigator.vibrate(off > 0 ? [on1, off, on2] : on1);
  } catch (e) {
  }
});
// clang-format on

void WebHaptics::Feel(HapticKind kind) {
  switch (kind) {
    case HapticKind::LightImpact:
      hf_vibrate(10, 0, 0);
      break;
    case HapticKind::HeavyImpact:
      hf_vibrate(30, 0, 0);
      break;
    case HapticKind::Success:
      hf_vibrate(15, 50, 15);
      break;
    case HapticKind::Error:
      hf_vibrate(40, 60, 40);
      break;
  }
}

}  // namespace hf
