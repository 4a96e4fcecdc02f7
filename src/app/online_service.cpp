#include "app/online_service.h"

#include <nlohmann/json.hpp>

#include "online/online_client.h"
#include "persistence/settings_keys.h"
#include "platform/core/log.h"
#include "platform/services/http.h"
#include "platform/storage/settings_store.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace hf::app {

#ifdef __EMSCRIPTEN__
// The page's origin, without evaluating text as script (the page's CSP forbids that).
// clang-format off
EM_JS(void, hf_page_origin, (char* out, int size), { stringToUTF8(location.origin, out, size); });
// clang-format on
#endif

OnlineService MakeOnlineService(HostKind, const std::string& flag, const std::string& sceneLink,
                                SettingsStore& settings) {
  OnlineService s;
  std::string address = !flag.empty() ? flag : settings.GetString(keys::kServer, "");
  if (address.empty()) address = sceneLink;
  address = online::NormalizeServer(address);
#ifdef __EMSCRIPTEN__
  // The page's own origin is reached by relative addresses; shown as the origin.
  char origin[256] = {0};
  if (address.empty()) hf_page_origin(origin, int(sizeof origin));
  s.address = address.empty() ? std::string(origin) : address;
  s.http = std::make_unique<WebHttp>();
#else
  if (address.empty()) return s;  // offline: the local best-score list serves
  if (!HttpUrlAllowed(address + "/")) {
    HF_ERROR("online: refusing the server %s (https, or http on this machine); playing offline",
             address.c_str());
    return s;
  }
  s.address = address;
  s.http = std::make_unique<CurlHttp>();
#endif
  // The page's own origin may be a plain web server: asked first. A named server is meant.
  const bool probe = address.empty();
  s.client = std::make_unique<online::OnlineClient>(*s.http, settings, address,
                                                    online::SteadySeconds, probe);
  HF_LOG("online: the game server is %s", s.address.c_str());
  return s;
}

std::string OnlineStateJson(const OnlineService& service) {
  using nlohmann::ordered_json;
  const online::OnlineClient* c = service.client.get();
  if (c && !c->enabled()) c = nullptr;  // no game server after all
  ordered_json j;
  j["server"] = c ? ordered_json(service.address) : ordered_json(nullptr);
  j["queued"] = c ? c->queued() : 0;
  auto name = c ? c->playerName() : std::nullopt;
  j["player"] = name ? ordered_json(*name) : ordered_json(nullptr);
  ordered_json rejected = ordered_json::array();
  if (c)
    for (const auto& r : c->runs().rejected())
      rejected.push_back({{"score", r.score}, {"reason", r.reason}});
  j["rejected"] = rejected;
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void OnlineSystem::OnLateFrame(Engine&, float) { client_.Update(); }

}  // namespace hf::app
