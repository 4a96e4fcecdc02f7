#include "platform/core/log.h"
#include "platform/services/haptics.h"

namespace hf {

// A desktop has nothing to shake; the line shows in the debug log what a phone would feel.
void DesktopHaptics::Feel(HapticKind kind) { HF_DEBUG("haptics: %s", HapticKindName(kind)); }

}  // namespace hf
