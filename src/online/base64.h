#pragma once
// Replay bytes as text for the settings store, whose values are strings: standard base64
// with padding. Decoding refuses anything that is not such text.
#include <string>
#include <string_view>

namespace hf::online {

std::string Base64Encode(std::string_view bytes);
bool Base64Decode(std::string_view text, std::string* bytes);

}  // namespace hf::online
