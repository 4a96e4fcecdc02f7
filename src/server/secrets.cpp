/*
 * Makes random tokens and player ids, and recognises, hashes and compares tokens.
 */
#include "server/secrets.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <stdexcept>

#include "server/store.h"

namespace hf::server {

std::string RandomHex(size_t bytes) {
  std::string raw(bytes, '\0');
  // Anything but 1 is a failure; going on would issue an id made of the zero bytes above.
  if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), int(bytes)) != 1)
    throw std::runtime_error("no randomness from the system");
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned char c : raw) {
    // The high half goes first, so byte 0x3f becomes "3f".
    out += hex[c >> 4];
    out += hex[c & 15];
  }
  return out;
}

std::string NewToken() { return RandomHex(32); }
std::string NewPlayerId() { return RandomHex(16); }

bool LooksLikeToken(std::string_view t) {
  return t.size() == 64 && t.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

std::string TokenHash(std::string_view token) { return Sha256Hex(std::string(token)); }

bool ConstantTimeEqual(std::string_view a, std::string_view b) {
  // CRYPTO_memcmp reads the same length from both sides, so the sizes must match first.
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string BearerToken(std::string_view h) {
  constexpr std::string_view kBearer = "Bearer ";
  if (h.substr(0, kBearer.size()) != kBearer) return {};
  return std::string(h.substr(kBearer.size()));
}

}  // namespace hf::server
