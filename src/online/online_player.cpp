/*
 * Stores the player record as one JSON object under a single settings key and reads it back,
 * giving an empty player when the text does not read or names another server.
 */
#include "online/online_player.h"

#include <nlohmann/json.hpp>

#include "persistence/settings_keys.h"
#include "platform/storage/settings_store.h"

namespace hf::online {

using nlohmann::json;

std::string OnlinePlayer::DisplayName() const {
  if (!name.empty()) return name;
  // As the server shows a player without a name: the first digits of the id.
  return "Player " + id.substr(0, 6);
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
  // Unlike the four fields above, the run is optional: a record without it still loads, with `run`
  // empty.
  if (j.value("run", json()).is_string()) p.run = j["run"];
  return p;
}

void OnlinePlayer::Save(SettingsStore& store) const {
  json j = {{"server", server}, {"id", id}, {"token", token}, {"name", name}, {"run", run}};
  // With `replace`, bytes that are not valid UTF-8 become a replacement character; the default
  // handler would throw.
  store.SetString(keys::kOnlinePlayer, j.dump(-1, ' ', false, json::error_handler_t::replace));
}

}  // namespace hf::online
