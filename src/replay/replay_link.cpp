/*
 * Converts bytes to unpadded URL-safe base64 text and back, moving bits through a small
 * accumulator.
 */
#include "replay/replay_link.h"

namespace hf::replay {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

int Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '-' || c == '+') return 62;  // the standard alphabet's too: a link pasted by hand
  if (c == '_' || c == '/') return 63;
  return -1;
}
}  // namespace

std::string ToLinkText(std::span<const uint8_t> bytes) {
  std::string out;
  out.reserve((bytes.size() * 4 + 2) / 3);
  uint32_t acc = 0;
  int bits = 0;
  for (uint8_t b : bytes) {
    acc = (acc << 8) | b;
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      out.push_back(kAlphabet[(acc >> bits) & 63]);
    }
  }
  // The last bits are padded with zeros on the right: the single byte 0xFF becomes "_w".
  if (bits > 0) out.push_back(kAlphabet[(acc << (6 - bits)) & 63]);
  return out;
}

bool FromLinkText(std::string_view text, std::vector<uint8_t>* bytes) {
  while (!text.empty() && text.back() == '=') text.remove_suffix(1);
  // One leftover character holds six bits, too few for a byte.
  if (text.size() % 4 == 1) return false;
  bytes->clear();
  bytes->reserve(text.size() * 3 / 4);
  uint32_t acc = 0;
  int bits = 0;
  for (char c : text) {
    int v = Value(c);
    // On a bad character *bytes keeps what was decoded so far.
    if (v < 0) return false;
    acc = (acc << 6) | uint32_t(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      // The cast drops bits already written out.
      bytes->push_back(uint8_t(acc >> bits));
    }
  }
  return true;
}

}  // namespace hf::replay
