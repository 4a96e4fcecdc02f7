#include "platform/services/publisher.h"

#include "platform/services/service_locator.h"

namespace hf {

Publisher& GetPublisher() { return ServiceOrDefault<Publisher, ScriptedPublisher>(); }

}  // namespace hf
