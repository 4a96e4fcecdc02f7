#pragma once
// OnlinePlayer: the anonymous player the game server made for this device, kept in the
// settings store together with the server that made it: a token is only ever sent back to
// that server, so pointing the game at another address never hands it over. The token is a
// secret: it is stored, sent as the Authorization header and nowhere else (no log, no state).
#include <string>

namespace hf {
class SettingsStore;
}

namespace hf::online {

struct OnlinePlayer {
  std::string server;
  std::string id;
  std::string token;
  std::string name;  // the display name the server accepted; empty before one is chosen
  std::string run;   // the player's last verified run: the boards show the rows around it

  bool exists() const { return !token.empty(); }
  // The chosen name, else "Player" and the first six digits of the id, as the server shows it.
  std::string DisplayName() const;

  // The stored player of `server`; none (exists() false) for another server or a bad value.
  static OnlinePlayer Load(const SettingsStore& store, const std::string& server);
  void Save(SettingsStore& store) const;
};

}  // namespace hf::online
