/*
 * Resolves the settings store through the service locator, with MemorySettingsStore as the default
 * type.
 */
#include "platform/storage/settings_store.h"

#include "platform/core/service_locator.h"
#include "platform/storage/memory_settings_store.h"

namespace hf {

SettingsStore& GetSettings() { return ServiceOrDefault<SettingsStore, MemorySettingsStore>(); }

}  // namespace hf
