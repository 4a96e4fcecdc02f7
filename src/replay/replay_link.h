#pragma once
// A replay as text for a link (#watch=...): URL-safe base64 (RFC 4648 section 5, no padding).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hf::replay {

std::string ToLinkText(std::span<const uint8_t> bytes);
// False for a character outside the alphabet or a length no encoding has; padding is allowed.
bool FromLinkText(std::string_view text, std::vector<uint8_t>* bytes);

}  // namespace hf::replay
