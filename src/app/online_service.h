#pragma once
// The game server of a host, from the flag --server, the setting "server" and the scene's
// link, in that order; the web page falls back to its own origin (the server serves the site).
// None configured: no client, and everything online stays off. The client gets an HTTP
// facility of its own, so the headless game, which has no network otherwise, can submit.
#include <memory>
#include <string>

#include "platform/core/engine.h"

namespace hf {
class Http;
class SettingsStore;
namespace online {
class OnlineClient;
}
}  // namespace hf

namespace hf::app {

enum class HostKind;

struct OnlineService {
  std::unique_ptr<Http> http;
  std::unique_ptr<online::OnlineClient> client;  // none: offline
  std::string address;                           // as shown: the web page's origin for ""
};

OnlineService MakeOnlineService(HostKind host, const std::string& flag,
                                const std::string& sceneLink, SettingsStore& settings);

// The state's "online": {"server", "queued", "player", "rejected"}: the address (null
// offline), the runs waiting, the display name (null until the server made the player) and
// the refusals not shown yet. The token never appears.
std::string OnlineStateJson(const OnlineService& service);

// Runs the client's step once a frame, after the frame's game work.
class OnlineSystem : public EngineSystem {
 public:
  explicit OnlineSystem(online::OnlineClient& client) : client_(client) {}
  void OnLateFrame(Engine&, float) override;

 private:
  online::OnlineClient& client_;
};

}  // namespace hf::app
