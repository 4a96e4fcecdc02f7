#pragma once
// NameScreen: the page where the player chooses the name the boards show, typed on keys of
// its own (every host has a finger or a mouse; not every one has a keyboard). The server
// decides: its refusal is shown under the name as it says it, and "Player" and a number stand
// until a name is accepted. Opened from the boards page, and once after the first verified run.
//
// Scene wiring: the parts below, checked at assembly; client is optional (none: the page
// says there is no server).
#include <string>
#include <vector>

#include "platform/core/behaviour.h"

namespace hf {

class Node;
class Text;
namespace online {
class OnlineClient;
}

class NameScreen : public Behaviour {
 public:
  HF_COMPONENT_NEVER_CLONED(NameScreen)
  static constexpr size_t kMaxTyped = 24;  // past the server's limit, so its refusal can show

  struct Parts {
    Node* panel = nullptr;  // this behaviour's node
    Text* field = nullptr;  // the name as typed
    Text* message = nullptr;
  };
  online::OnlineClient* client = nullptr;

  void Wire(const Parts& parts) { p_ = parts; }
  void CheckWiring(WiringReport& report) const override;

  void Open();
  void Close();
  bool Shown() const;
  // The keys: a character, the shift key, the delete key, and save.
  void Type(char c);
  void Shift() { upper_ = !upper_; }
  void Delete();
  void Save();
  bool upper() const { return upper_; }
  const std::string& typed() const { return typed_; }
  void Update() override;

 private:
  void ShowField();
  Parts p_;
  std::string typed_;
  bool upper_ = true;
  bool saving_ = false;
};

}  // namespace hf
