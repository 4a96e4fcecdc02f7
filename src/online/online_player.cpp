#include "online/online_player.h"

#include <nlohmann/json.hpp>

#include "persistence/settings_keys.h"
#include "platform/storage/settings_store.h"

namespace hf::online {

using nlohmann::json;

std::string OnlinePlayer::DisplayName() const {
  if (!name.empty()) return name;
  // A numeric id reads as it is; any other gets a steady number of four digits from it.
  bool digits = !id.empty() && id.size() <= 9 && id.find_first_not_of("0123456789") == id.npos;
  if (digits) return "Player " + id;
  unsigned h = 2166136261u;
  for (char c : id) h = (h ^ uint8_t(c)) * 16777619u;
  return "Player " + std::to_string(1000 + h % 9000);
}

OnlinePlayer OnlinePlayer::Load(const SettingsStore& store, const std::string& server) {
  OnlinePlayer p;
  json j = json::parse(store.GetString(keys::kOnlinePlayer, ""), nullptr, false);
  if (!j.is_object()) return p;
  for (const char* field : {"server", "id", "token", "name"})
    if (!j.value(field, json()).is_string()) return p;
  if (j["server"] != server) return p;
  p.server = j["server"];
  p.id = j["id"];
  p.token = j["token"];
  p.name = j["name"];
  return p;
}

void OnlinePlayer::Save(SettingsStore& store) const {
  json j = {{"server", server}, {"id", id}, {"token", token}, {"name", name}};
  store.SetString(keys::kOnlinePlayer, j.dump(-1, ' ', false, json::error_handler_t::replace));
}

}  // namespace hf::online
