/*
 * Walks an Ogg file page by page, verifying each checksum and collecting the second packet, the
 * comment header, even when it spans pages. Once that packet is complete CommentsFit tests its
 * counts, and later pages get only the page checks. The result is the total length of the whole
 * pages read; a short tail just ends the walk, while a broken page or header gives 0.
 */
#include "platform/audio/ogg_check.h"

#include <array>
#include <vector>

namespace hf {

namespace {

// Ogg's CRC-32: polynomial 0x04C11DB7, most significant bit first, no reflection or final xor.
const std::array<uint32_t, 256>& CrcTable() {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t r = i << 24;
      for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  return table;
}

uint32_t Le32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}

// The comment header: "\x03vorbis", vendor length and text, comment count, then each comment
// as a length and its text. Each count must fit in what is left of the packet.
bool CommentsFit(const std::vector<uint8_t>& p) {
  size_t pos = 7;
  if (p.size() < pos + 4) return false;
  size_t vendor = Le32(&p[pos]);
  pos += 4;
  // Compared with the bytes left rather than added to pos, so a huge length cannot wrap around and
  // pass.
  if (vendor > p.size() - pos) return false;
  pos += vendor;
  if (p.size() < pos + 4) return false;
  size_t count = Le32(&p[pos]);
  pos += 4;
  // Each comment needs at least its 4-byte length, so 40 bytes left allow 10 comments at most.
  // This bounds the loop before it starts.
  if (count > (p.size() - pos) / 4) return false;
  for (size_t i = 0; i < count; ++i) {
    if (p.size() < pos + 4) return false;
    size_t length = Le32(&p[pos]);
    pos += 4;
    if (length > p.size() - pos) return false;
    pos += length;
  }
  return true;
}

}  // namespace

size_t CheckOggVorbis(const uint8_t* data, size_t size, std::string* why) {
  const auto& table = CrcTable();
  std::vector<uint8_t> comments;  // the second packet
  int packet = 0;
  bool commentsDone = false;
  size_t pos = 0;
  while (pos < size) {
    const uint8_t* page = data + pos;
    size_t left = size - pos;
    if (left < 27) break;  // a cut-off last page
    if (page[0] != 'O' || page[1] != 'g' || page[2] != 'g' || page[3] != 'S' || page[4] != 0) {
      *why = "broken Ogg page";
      return 0;
    }
    size_t segments = page[26];
    // The segment table follows the 27 fixed bytes and must be present before it is summed.
    if (left < 27 + segments) break;
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += page[27 + i];
    size_t length = 27 + segments + body;
    if (left < length) break;
    uint32_t crc = 0;
    for (size_t i = 0; i < length; ++i) {
      // The checksum is defined with its own four bytes taken as zero.
      uint8_t b = (i >= 22 && i < 26) ? 0 : page[i];
      crc = (crc << 8) ^ table[((crc >> 24) ^ b) & 0xFF];
    }
    if (crc != Le32(page + 22)) {
      *why = "broken Ogg Vorbis data (checksum)";
      return 0;
    }
    const uint8_t* bytes = page + 27 + segments;
    for (size_t i = 0; i < segments && !commentsDone; ++i) {
      size_t lace = page[27 + i];
      if (packet == 1) comments.insert(comments.end(), bytes, bytes + lace);
      bytes += lace;
      // A segment of 255 means the packet goes on; a shorter one ends it. 600 bytes are laced as
      // 255, 255, 90, and 510 bytes as 255, 255, 0. The packet count carries over from page to
      // page.
      if (lace < 255) {
        if (packet == 1) {
          if (!CommentsFit(comments)) {
            *why = "broken Ogg Vorbis comment header";
            return 0;
          }
          commentsDone = true;
        }
        packet++;
      }
    }
    pos += length;
  }
  // Not even one whole page was found, so the 0 returned needs its reason.
  if (pos == 0) *why = "broken Ogg page";
  return pos;
}

}  // namespace hf
