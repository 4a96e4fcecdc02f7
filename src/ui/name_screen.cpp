/*
 * Edits a name key by key and hands it to the online client. Open fills the text from the player's
 * record, Type and Delete change and redraw it, and Save sends it and sets saving_. While saving_
 * holds, those three do nothing; Update polls the client and clears the flag once the name is
 * accepted or refused.
 */
#include "ui/name_screen.h"

#include "online/online_client.h"
#include "platform/core/node.h"
#include "platform/core/wiring.h"
#include "platform/ui/widgets.h"
#include "ui/screen_effects.h"

namespace hf {

void NameScreen::CheckWiring(WiringReport& report) const {
  report.Require("NameScreen.panel", p_.panel);
  report.Require("NameScreen.field", p_.field);
  report.Require("NameScreen.message", p_.message);
}

void NameScreen::Open() {
  typed_.clear();
  upper_ = true;
  saving_ = false;
  if (client && client->player().exists()) typed_ = client->player().name;
  p_.message->SetText(!client                ? "No game server: names are for the global boards"
                      : client->playerName() ? "Shown on the boards as " + *client->playerName()
                                             : "Your name on the global boards");
  ShowField();
  SetShown(p_.panel, true);
}

void NameScreen::Close() { SetShown(p_.panel, false); }

bool NameScreen::Shown() const { return p_.panel && p_.panel->activeInHierarchy(); }

void NameScreen::Type(char c) {
  // At 24 characters a further key is dropped, with no message.
  if (typed_.size() >= kMaxTyped || saving_) return;
  // Only a to z change: with upper_ set, 'b' becomes 'B', while a digit stays as it is. The flag
  // is then worked out afresh, so Shift lasts for one key.
  if (c >= 'a' && c <= 'z' && upper_) c = char(c - 'a' + 'A');
  typed_ += c;
  upper_ = c == ' ';  // a word starts with a capital
  ShowField();
}

void NameScreen::Delete() {
  if (typed_.empty() || saving_) return;
  typed_.pop_back();
  // Deleting the L of "Ann L" leaves a space at the end, so the next letter is a capital again.
  upper_ = typed_.empty() || typed_.back() == ' ';
  ShowField();
}

void NameScreen::Save() {
  if (!client || !client->enabled() || saving_) return;
  client->SetName(typed_);
  saving_ = true;
  p_.message->SetText("Saving...");
}

void NameScreen::ShowField() { p_.field->SetText(typed_ + "_"); }

void NameScreen::Update() {
  if (!saving_ || !client) return;
  using State = online::OnlineClient::NameState;
  switch (client->nameState()) {
    case State::Accepted:
      saving_ = false;
      p_.message->SetText("Saved: the boards show you as " + client->player().name);
      break;
    case State::Refused:
      saving_ = false;
      p_.message->SetText(client->nameMessage());  // the server's own words, under the name
      break;
    // With no answer yet, saving_ stays set and the next Update asks again.
    default:
      break;
  }
}

}  // namespace hf
