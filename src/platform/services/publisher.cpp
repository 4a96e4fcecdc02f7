/*
 * Looks up the active publisher service, with the scripted one as fallback.
 */
#include "platform/services/publisher.h"

#include "platform/core/service_locator.h"

namespace hf {

Publisher& GetPublisher() { return ServiceOrDefault<Publisher, ScriptedPublisher>(); }

}  // namespace hf
