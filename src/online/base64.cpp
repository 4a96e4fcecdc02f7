/*
 * Turns bytes into padded base64 text and back, both ways working on groups of three bytes and
 * four letters through a 24-bit value. The reverse table is built from the alphabet at compile
 * time, so the two directions cannot disagree.
 */
#include "online/base64.h"

#include <array>
#include <cstdint>

namespace hf::online {

namespace {
// The array also holds the closing NUL, which is why the table is filled from 64 letters and not
// from its size.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> Reverse() {
  std::array<int8_t, 256> r{};
  for (auto& v : r) v = -1;
  // Bytes outside the alphabet keep -1, the mark Base64Decode refuses.
  for (int i = 0; i < 64; ++i) r[uint8_t(kAlphabet[i])] = int8_t(i);
  return r;
}
constexpr std::array<int8_t, 256> kReverse = Reverse();
}  // namespace

std::string Base64Encode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    uint32_t v = uint32_t(uint8_t(bytes[i])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8 |
                 uint8_t(bytes[i + 2]);
    for (int shift : {18, 12, 6, 0}) out += kAlphabet[(v >> shift) & 63];
  }
  if (size_t left = bytes.size() - i) {
    // One byte left, "M", gives "TQ=="; two, "Ma", give "TWE=".
    uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
    if (left == 2) v |= uint32_t(uint8_t(bytes[i + 1])) << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += left == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

bool Base64Decode(std::string_view text, std::string* bytes) {
  // Empty text passes and yields no bytes; on any refusal *bytes is left untouched.
  if (text.size() % 4 != 0) return false;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int pad = 0;
    uint32_t v = 0;
    for (size_t k = 0; k < 4; ++k) {
      char c = text[i + k];
      if (c == '=' && last && k >= 2) {
        ++pad;
        v <<= 6;
        continue;
      }
      int8_t d = kReverse[uint8_t(c)];
      if (d < 0 || pad) return false;  // a letter after padding is no base64
      v = v << 6 | uint32_t(d);
    }
    out += char(v >> 16);
    if (pad < 2) out += char(v >> 8);
    if (pad < 1) out += char(v);
  }
  *bytes = std::move(out);
  return true;
}

}  // namespace hf::online
