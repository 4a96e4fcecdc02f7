/*
 * Maps each feedback kind to fixed text and looks up the active haptics service.
 */
#include "platform/services/haptics.h"

#include "platform/core/service_locator.h"

namespace hf {

const char* HapticKindName(HapticKind kind) {
  switch (kind) {
    case HapticKind::LightImpact:
      return "light impact";
    case HapticKind::HeavyImpact:
      return "heavy impact";
    case HapticKind::Success:
      return "success";
    case HapticKind::Error:
      return "error";
  }
  // Reached only by a value outside the enum, such as one cast from an integer.
  return "unknown";
}

Haptics& GetHaptics() { return ServiceOrDefault<Haptics, RecordingHaptics>(); }

}  // namespace hf
