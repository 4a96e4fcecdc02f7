/*
 * Turns a skin id into lower-case words with the kind moved to the end, so "BallGoldLeaf" reads
 * "gold leaf ball".
 */
#include "customization/skin_names.h"

#include <cctype>

namespace hf {

namespace {
// "GoldLeaf" as "gold leaf".
std::string Words(const std::string& camel) {
  std::string out;
  for (char c : camel) {
    if (std::isupper(static_cast<unsigned char>(c)) && !out.empty()) out += ' ';
    out += char(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}
}  // namespace

std::string SkinDisplayName(const std::string& id) {
  if (id == "NoNet") return "no net";
  for (const char* kind : {"Ball", "Hoop", "Net"}) {
    std::string k = kind;
    // The size test keeps a bare "Ball" out of this branch, which would give " ball".
    if (id.size() > k.size() && id.compare(0, k.size(), k) == 0)
      return Words(id.substr(k.size())) + " " + Words(k);
  }
  return Words(id);
}

}  // namespace hf
