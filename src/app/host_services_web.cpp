// Host facilities of the browser build: the page's storage, vibration, console and fetch.
// The web build has the page's facilities only, whichever host kind is asked for.
#include "app/host_services.h"
#include "platform/audio/audio_device.h"
#include "platform/services/analytics.h"
#include "platform/services/haptics.h"
#include "platform/services/http.h"
#include "platform/services/system.h"
#include "platform/storage/memory_settings_store.h"
#include "platform/storage/web_settings_store.h"

namespace hf::app {

HostServices CreateHostServices(const GameAppOptions& o, const SettingsRules* rules) {
  HostServices s;
  if (o.watching)  // a replay watched changes nothing the player keeps or anyone counts
    s.settings = std::make_unique<MemorySettingsStore>();
  else
    s.settings = std::make_unique<WebSettingsStore>(rules);
  s.audio = CreateOpenAlAudioDevice();
  s.haptics = std::make_unique<WebHaptics>();
  if (o.watching)
    s.analytics = std::make_unique<MemoryAnalytics>();
  else
    s.analytics = std::make_unique<WebAnalytics>();
  s.http = std::make_unique<WebHttp>();      // watching too: only the time, from the page's origin
  s.system = std::make_unique<WebSystem>();  // a new tab
  return s;
}

}  // namespace hf::app
