#pragma once
// The one lookup every facility accessor uses: the running engine's service of that type, or
// a process-wide default object when no engine runs or the host plugged in none. The
// defaults are the quiet ones (recording, in-memory), so tests and tools never reach out.
#include "platform/core/engine.h"

namespace hf {

template <class Service>
Service& ServiceOr(Service& fallback) {
  if (Engine* engine = Engine::TryGet())
    if (Service* s = engine->Service<Service>()) return *s;
  return fallback;
}

template <class Service, class Default>
Service& ServiceOrDefault() {
  static Default fallback;
  return ServiceOr<Service>(fallback);
}

}  // namespace hf
