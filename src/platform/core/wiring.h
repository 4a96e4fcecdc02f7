#pragma once
// Wiring checked once: each behaviour names the references it cannot work without, the scene
// asks every behaviour after assembly, and each missing one becomes one line naming the node,
// the behaviour and the field. Code past the check trusts the fields it covers; a field left
// out of a behaviour's check is optional by design and says so where it is declared.
#include <string>
#include <vector>

namespace hf {

class WiringReport {
 public:
  // `field` is "Behaviour.field", as a reader of the scene file would look for it.
  template <class T>
  void Require(const char* field, const T* reference) {
    if (!reference) Missing(field);
  }
  // For a reference held in a container or by value: present or not.
  void RequireThat(const char* field, bool present) {
    if (!present) Missing(field);
  }
  const std::vector<std::string>& missing() const { return missing_; }

  // The node whose behaviours are being asked, for the lines.
  void SetNode(std::string path) { node_ = std::move(path); }

 private:
  void Missing(const char* field) {
    missing_.push_back(field + std::string(" is not wired (node '") + node_ + "')");
  }
  std::string node_;
  std::vector<std::string> missing_;
};

}  // namespace hf
