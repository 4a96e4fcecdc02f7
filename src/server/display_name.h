#pragma once
// Display names on the leaderboards: 3 to 16 characters, letters (Latin, Greek, Cyrillic),
// digits and single spaces between words; nothing invisible, nothing that controls the text's
// direction, nothing that could pass for another player's name by padding.
#include <string>
#include <string_view>

namespace hf::server {

// Empty when `name` is acceptable; otherwise the reason, as a player reads it.
std::string DisplayNameProblem(std::string_view name);

}  // namespace hf::server
