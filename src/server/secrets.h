#pragma once
// Player tokens: 256 random bits shown once to the device, kept only as their SHA-256, and
// compared in constant time.
#include <string>
#include <string_view>

namespace hf::server {

std::string RandomHex(size_t bytes);  // from the system's cryptographic source
std::string NewToken();               // 64 hex digits
std::string NewPlayerId();            // 32 hex digits
// True for the shape of a token we issue (so nothing else is hashed or looked up).
bool LooksLikeToken(std::string_view token);
std::string TokenHash(std::string_view token);
bool ConstantTimeEqual(std::string_view a, std::string_view b);
// The token of "Authorization: Bearer TOKEN", or empty.
std::string BearerToken(std::string_view header);

}  // namespace hf::server
