/*
 * Decides whether a display name is acceptable by decoding it to code points and checking those,
 * not bytes. DisplayNameProblem() first decodes strictly, then checks the length, then each
 * character, and returns the first problem it meets. It keeps no state.
 */
#include "server/display_name.h"

#include <cstdint>
#include <vector>

namespace hf::server {

namespace {

// One code point from UTF-8, strictly (no overlong forms, no surrogates); false when broken.
bool NextCodePoint(std::string_view s, size_t* i, uint32_t* cp) {
  // The lead byte gives the length; a stray continuation byte gives 0 and fails. For C3 A9 the
  // length is 2 and the value (0x03 << 6) | 0x29 = 0xE9. *i and *cp change only on success.
  unsigned char c = static_cast<unsigned char>(s[*i]);
  int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (!len || *i + size_t(len) > s.size()) return false;
  uint32_t v = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
  for (int k = 1; k < len; ++k) {
    unsigned char n = static_cast<unsigned char>(s[*i + size_t(k)]);
    if ((n & 0xC0) != 0x80) return false;
    v = (v << 6) | (n & 0x3F);
  }
  // Smallest value allowed for each length, indexed by it: C0 80 decodes to 0, below 0x80, and is
  // refused as overlong.
  static const uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (v < kMin[len] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return false;
  *i += size_t(len);
  *cp = v;
  return true;
}

bool IsLetter(uint32_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  // 0xD7 and 0xF7 are the multiplication and division signs.
  if (c >= 0xC0 && c <= 0x24F) return c != 0xD7 && c != 0xF7;  // Latin-1 and Latin Extended
  if (c >= 0x386 && c <= 0x3FF) return c != 0x387;             // Greek
  if (c >= 0x400 && c <= 0x481) return true;                   // Cyrillic letters
  // The gap from 0x482 to 0x489 leaves out a number sign and combining marks.
  if (c >= 0x48A && c <= 0x52F) return true;
  return false;
}

bool IsDigit(uint32_t c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string DisplayNameProblem(std::string_view name) {
  std::vector<uint32_t> cps;
  for (size_t i = 0; i < name.size();) {
    uint32_t cp;
    if (!NextCodePoint(name, &i, &cp)) return "the name is not valid UTF-8 text";
    cps.push_back(cp);
    // Stops the work on very long input; 65 code points already fail the length test below.
    if (cps.size() > 64) break;
  }
  if (cps.size() < 3 || cps.size() > 16) return "a name has 3 to 16 characters";
  for (size_t k = 0; k < cps.size(); ++k) {
    uint32_t c = cps[k];
    if (c == ' ') {
      if (k == 0 || k + 1 == cps.size()) return "a name does not begin or end with a space";
      // k is at least 1 here, because a leading space has returned above.
      if (cps[k - 1] == ' ') return "a name has single spaces between its words";
      continue;
    }
    if (!IsLetter(c) && !IsDigit(c)) return "a name holds only letters, digits and spaces";
  }
  return {};
}

}  // namespace hf::server
