/*
 * Derives run ids by hashing and picks the database engine from the address's scheme.
 */
#include "server/store.h"

#include <openssl/sha.h>

#include "server/postgres_store.h"
#include "server/sqlite_store.h"

namespace hf::server {

std::string Sha256Hex(const std::string& bytes) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
  static const char* hex = "0123456789abcdef";
  std::string out;
  out.reserve(2 * SHA256_DIGEST_LENGTH);
  for (unsigned char b : digest) {
    // High half first: 0xAF becomes "af".
    out += hex[b >> 4];
    out += hex[b & 15];
  }
  return out;
}

// The newline marks where the id ends, so "a" with "bc" and "ab" with "c" hash differently.
std::string RunIdFor(const std::string& playerId, const std::string& replay) {
  return Sha256Hex(playerId + '\n' + replay).substr(0, 32);
}

std::unique_ptr<Store> OpenStore(const std::string& address) {
  if (address.rfind("sqlite:", 0) == 0) {
    // "sqlite:" is seven characters: "sqlite:data/x.db" opens "data/x.db".
    std::string path = address.substr(7);
    if (path.empty()) throw std::runtime_error("--db sqlite:PATH needs a path");
    return std::make_unique<SqliteStore>(path);
  }
  if (address.rfind("postgresql://", 0) == 0 || address.rfind("postgres://", 0) == 0)
    return std::make_unique<PostgresStore>(address, 16);
  throw std::runtime_error("--db takes sqlite:PATH or postgresql://...");
}

}  // namespace hf::server
