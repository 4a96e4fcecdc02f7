#pragma once
// The facilities one host plugs into the game: where settings live, how sound is heard, what
// a haptic feels like, where analytics go, how HTTP is fetched. One factory per host, each in
// its own file (host_services_native.cpp: the headless program, the desktop and the web host
// as tests run it natively; host_services_web.cpp: the browser).
#include <memory>

#include "app/game_app.h"

namespace hf::app {

struct HostServices {
  std::unique_ptr<SettingsStore> settings;
  std::unique_ptr<AudioDevice> audio;
  std::unique_ptr<Haptics> haptics;
  std::unique_ptr<Analytics> analytics;
  std::unique_ptr<Http> http;
  std::unique_ptr<SystemServices> system;  // opening addresses (a new tab, xdg-open)
};

// `rules` (kept by the caller) tell the settings store which keys only grow.
HostServices CreateHostServices(const GameAppOptions& options, const SettingsRules* rules);

}  // namespace hf::app
