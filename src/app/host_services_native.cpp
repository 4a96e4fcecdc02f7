// Host facilities of the native builds.
#include "app/host_services.h"
#include "platform/audio/audio_device.h"
#include "platform/services/analytics.h"
#include "platform/services/haptics.h"
#include "platform/services/http.h"
#include "platform/services/system.h"
#include "platform/storage/file_settings_store.h"
#include "platform/storage/memory_settings_store.h"

namespace hf::app {

namespace {

// Nothing reaches out: no network, no sound card, events kept in memory.
HostServices Headless(const GameAppOptions& o, const SettingsRules* rules) {
  HostServices s;
  // Without a folder (a verification) the store lives in memory.
  if (o.settingsDir.empty())
    s.settings = std::make_unique<MemorySettingsStore>();
  else
    s.settings = std::make_unique<FileSettingsStore>(o.settingsDir, rules);
  s.audio = CreateSilentAudioDevice();
  s.haptics = std::make_unique<RecordingHaptics>();
  s.analytics = std::make_unique<MemoryAnalytics>();
  s.http = std::make_unique<FakeHttp>();
  s.system = std::make_unique<RecordingSystem>();  // addresses are noted, never opened
  return s;
}

HostServices Desktop(const GameAppOptions& o, const SettingsRules* rules) {
  HostServices s;
  s.settings = std::make_unique<FileSettingsStore>(
      o.settingsDir.empty() ? DefaultSettingsFolder() : o.settingsDir, rules);
  s.audio = CreateOpenAlAudioDevice();
  s.haptics = std::make_unique<DesktopHaptics>();
  s.analytics = std::make_unique<FileAnalytics>();
  s.http = std::make_unique<CurlHttp>();
  s.system = std::make_unique<DesktopSystem>();  // xdg-open, started without a shell
  return s;
}

// The web host's choices away from a browser: the page's storage and events in memory.
HostServices WebAwayFromTheBrowser(const GameAppOptions&, const SettingsRules*) {
  HostServices s;
  s.settings = std::make_unique<MemorySettingsStore>();
  s.audio = CreateOpenAlAudioDevice();
  s.haptics = std::make_unique<RecordingHaptics>();
  s.analytics = std::make_unique<MemoryAnalytics>();
  s.http = std::make_unique<FakeHttp>();
  s.system = std::make_unique<RecordingSystem>();
  return s;
}

}  // namespace

HostServices CreateHostServices(const GameAppOptions& o, const SettingsRules* rules) {
  switch (o.host) {
    case HostKind::Desktop:
      return Desktop(o, rules);
    case HostKind::Web:
      return WebAwayFromTheBrowser(o, rules);
    case HostKind::Headless:
      break;
  }
  return Headless(o, rules);
}

}  // namespace hf::app
