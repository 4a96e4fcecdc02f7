#pragma once
// The server time of a host, from the `time` knob and the settings `timeServer` and
// `timeServerCa`: desktop and headless ask the configured HTTPS server through a facility of
// their own (its trust store may differ from the game's), the web asks the page's own origin,
// whose Date header a browser lets the game read.
#include <memory>
#include <string>

namespace hf {
class Http;
class ServerTimeSource;
class SettingsStore;
}  // namespace hf

namespace hf::app {

enum class HostKind;

struct TimeService {
  std::unique_ptr<Http> http;  // none unless the time server needs its own
  std::unique_ptr<ServerTimeSource> source;
  std::string description;  // for the log: "server https://…", "device", …
};

// `knob`, `server` and `ca` from the flags (empty: the settings, then the defaults);
// `sceneServer`: the scene's address of the time server.
TimeService MakeTimeService(HostKind host, const std::string& knob, const std::string& server,
                            const std::string& ca, const std::string& sceneServer,
                            const SettingsStore& settings);

}  // namespace hf::app
