/*
 * Chooses where the game's time comes from and builds the objects that supply it. The knob is
 * resolved first, and a mode other than "server" ends in a clock source with no HTTP facility. In
 * server mode the web build asks the page's origin, while the other builds look for an address and
 * fall back to the system clock without one.
 */
#include "app/time_service.h"

#include <cstdio>

#include "app/game_app.h"
#include "persistence/server_time_source.h"
#include "platform/core/log.h"
#include "platform/services/http.h"
#include "platform/storage/settings_store.h"

namespace hf::app {

namespace {
// A small file served with the game: its answer carries the origin's Date.
constexpr const char* kWebTimeFile = "favicon.ico";
}  // namespace

TimeService MakeTimeService(HostKind host, const std::string& knob, const std::string& server,
                            const std::string& ca, const std::string& sceneServer,
                            const SettingsStore& settings) {
  TimeService s;
  // The headless game has no network unless asked: it answers with the device clock.
  TimeKnob k = TimeKnob::Resolve(knob, settings, host == HostKind::Headless ? "device" : "server");
  if (k.mode != "server") {
    using Mode = ClockTimeSource::Mode;
    // A mode that is neither "device" nor "offline" lands on Ahead, so a new mode needs its own
    // branch here.
    Mode mode = k.mode == "device"    ? Mode::Device
                : k.mode == "offline" ? Mode::Offline
                                      : Mode::Ahead;
    s.source = std::make_unique<ClockTimeSource>(mode, k.aheadSeconds);
    s.description = k.mode == "ahead" ? "ahead:" + std::to_string(k.aheadSeconds) : k.mode;
    return s;
  }
#ifdef __EMSCRIPTEN__
  (void)server, (void)ca, (void)sceneServer;
  s.http = std::make_unique<WebHttp>();
  // The source is built on *s.http. That object keeps its address when s is returned, and http is
  // declared before source in the struct, so the source is destroyed first.
  s.source = std::make_unique<HttpTimeSource>(*s.http, kWebTimeFile, nullptr, true);
  s.description = std::string("server (the page's origin, ") + kWebTimeFile + ")";
#else
  // The first non-empty address wins: the argument, the setting, then the scene's.
  std::string url = !server.empty() ? server : settings.GetString("timeServer", "");
  if (url.empty()) url = sceneServer;
  if (url.empty()) {
    // No server of the game's own yet: the system's clock, where the system keeps it right.
    s.source = std::make_unique<ClockTimeSource>(ClockTimeSource::Mode::Synchronised);
    s.description = "the system clock while it is synchronised";
    return s;
  }
  std::string caFile = !ca.empty() ? ca : settings.GetString("timeServerCa", "");
  // Opened only to learn whether it can be read; a failure is logged and setup goes on with the
  // same path.
  std::FILE* trust = caFile.empty() ? nullptr : std::fopen(caFile.c_str(), "rb");
  if (trust) std::fclose(trust);
  if (!caFile.empty() && !trust) {
    HF_ERROR("time: the trust file %s cannot be read; no answer of %s will be trusted",
             caFile.c_str(), url.c_str());
  }
  s.http = std::make_unique<CurlHttp>(caFile);
  auto source = std::make_unique<HttpTimeSource>(*s.http, url, nullptr);
  // Set before the move below, which leaves this pointer empty.
  source->TrustSynchronisedClock(host == HostKind::Desktop);
  s.source = std::move(source);
  s.description = "server " + url + (caFile.empty() ? "" : " (trusting " + caFile + ")");
#endif
  return s;
}

}  // namespace hf::app
