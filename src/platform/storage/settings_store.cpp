#include "platform/storage/settings_store.h"

#include "platform/core/engine.h"
#include "platform/storage/memory_settings_store.h"

namespace hf {

SettingsStore& GetSettings() {
  if (Engine* engine = Engine::TryGet()) {
    if (SettingsStore* store = engine->Service<SettingsStore>()) return *store;
  }
  static MemorySettingsStore fallback;
  return fallback;
}

}  // namespace hf
