/*
 * Turns a Replay into a compact byte string and back. Encode writes the header, feeds the events
 * one by one through an EventWriter, adds the end mark and seals the bytes with a checksum; Decode
 * walks the same layout with a Reader. Events are stored as differences, so the writer's members
 * and the locals of Decode's event loop hold the same running state (last frame, last position,
 * pointer held) and must change at the same records. A change to one side's order or state needs
 * the same change on the other, or everything after that point decodes wrongly.
 */
#include "replay/replay_codec.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace hf::replay {

namespace {
constexpr uint8_t kMagic[4] = {'H', 'F', 'R', 'P'};
// The kind of a record, in the low four bits of its first varint; the frame gap above them.
enum Tag : uint8_t {
  // These values are stored in files, so they cannot be renumbered. A pointer record three frames
  // after the last event has the tag 3 << 4 | 1 = 49; gaps up to 7 keep the tag in one byte.
  kDrag = 0,     // the pointer moved in x only, held as before, nothing went down or up
  kPointer = 1,  // the pointer in full: flags, x, y
  kStart = 2,
  kRestart = 3,
  kResize = 4,
  kPause = 5,
  kResume = 6,
  kButton = 7,  // (button << 3) | flags in one byte
  kStick = 8,   // a byte with a 2-bit code per axis (0, 1, -1, a float follows), then the floats
  kEnd = 15,
};
// The writer cuts to these limits and Decode refuses anything above them, so the two sides must
// share them.
constexpr size_t kMaxText = 256;   // a key, a skin id, a knob
constexpr size_t kMaxPairs = 512;  // stored values in a header
constexpr int kMaxScreen = 1 << 15;

// Folds the sign into bit 0 so that small steps either way stay short as varints: 0, -1, 1, -2
// become 0, 1, 2, 3.
uint64_t ZigZag(int64_t v) { return (uint64_t(v) << 1) ^ uint64_t(v >> 63); }
int64_t UnZigZag(uint64_t v) { return int64_t(v >> 1) ^ -int64_t(v & 1); }

// A position that sits on the 1/64 pixel grid is coded as a step on it; *q is its grid index.
bool OnGrid(float v, int64_t* q) {
  // 10.5 gives index 672. The negated comparison also turns NaN away, and the bound keeps the cast
  // in range. Negative zero is refused because index 0 would lose its sign. On false *q is left
  // alone, which callers rely on by setting it to 0 first.
  double s = double(v) * 64;
  if (!(std::fabs(s) < 1e12) || std::floor(s) != s || (v == 0 && std::signbit(v))) return false;
  *q = int64_t(s);
  return true;
}

void PutRaw32(std::vector<uint8_t>* out, uint32_t v) {
  // Low byte first, whatever the byte order of the machine.
  for (int i = 0; i < 4; ++i) out->push_back(uint8_t(v >> (8 * i)));
}
void PutFloat(std::vector<uint8_t>* out, float f) {
  uint32_t v;
  std::memcpy(&v, &f, 4);
  PutRaw32(out, v);
}
void PutVarint(std::vector<uint8_t>* out, uint64_t v) {
  // Seven bits a byte, lowest first, the top bit meaning that more follow: 300 becomes 0xAC 0x02.
  while (v >= 0x80) {
    out->push_back(uint8_t(v) | 0x80);
    v >>= 7;
  }
  out->push_back(uint8_t(v));
}
// A stick axis: 0, full tilt either way, or any other float (which follows in four bytes).
int StickCode(float v) {
  // Negative zero takes code 3 and travels as a raw float, so its sign survives.
  if (v == 0 && !std::signbit(v)) return 0;
  if (v == 1) return 1;
  if (v == -1) return 2;
  return 3;
}
constexpr float kStickValues[3] = {0, 1, -1};

void PutText(std::vector<uint8_t>* out, const std::string& s) {
  size_t n = std::min(s.size(), kMaxText);
  PutVarint(out, n);
  out->insert(out->end(), s.begin(), s.begin() + long(n));
}

// Reads what the writer wrote; every read checks the bytes left.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> b) : b_(b) {}
  // Set when the bytes ran out. A read that returns false with this still unset met a bad value
  // instead, and Decode words its error accordingly.
  bool truncated = false;
  size_t left() const { return b_.size() - at_; }
  size_t offset() const { return at_; }
  bool Byte(uint8_t* v) {
    if (at_ >= b_.size()) return Short();
    *v = b_[at_++];
    return true;
  }
  bool Raw32(uint32_t* v) {
    if (left() < 4) return Short();
    *v = 0;
    for (int i = 0; i < 4; ++i) *v |= uint32_t(b_[at_++]) << (8 * i);
    return true;
  }
  bool Float(float* f) {
    uint32_t v;
    if (!Raw32(&v)) return false;
    std::memcpy(f, &v, 4);
    return true;
  }
  bool Varint(uint64_t* v) {
    *v = 0;
    // Ten bytes at most, enough for 64 bits; the limit also keeps the shift below the width of the
    // type.
    for (int shift = 0; shift < 64; shift += 7) {
      uint8_t c;
      if (!Byte(&c)) return false;
      *v |= uint64_t(c & 0x7f) << shift;
      if (!(c & 0x80)) return true;
    }
    return false;  // longer than any varint we write
  }
  bool Text(std::string* s) {
    uint64_t n;
    // The length is checked against the limit first, so an absurd length counts as corruption and
    // not as a short file.
    if (!Varint(&n) || n > kMaxText) return false;
    if (left() < n) return Short();
    s->assign(reinterpret_cast<const char*>(b_.data() + at_), size_t(n));
    at_ += size_t(n);
    return true;
  }
  bool Position(float* v, float last) {
    uint64_t c;
    if (!Varint(&c)) return false;
    // The code 1 announces a raw float. Steps are shifted left by one and therefore even, so any
    // other odd code is invalid.
    if (c == 1) return Float(v);
    if (c & 1) return false;
    int64_t base = 0;
    // The result is ignored on purpose: when the last position was off the grid, base stays 0,
    // just as in EventWriter::Position.
    OnGrid(last, &base);
    *v = float(double(base + UnZigZag(c >> 1)) / 64);
    return true;
  }

 private:
  bool Short() {
    truncated = true;
    return false;
  }
  std::span<const uint8_t> b_;
  size_t at_ = 0;
};
}  // namespace

void EventWriter::Varint(uint64_t v) { PutVarint(out_, v); }

void EventWriter::Position(float v, float* last) {
  int64_t q, base = 0;
  OnGrid(*last, &base);
  if (OnGrid(v, &q)) {
    // From 10.5 to 10.25 the index goes from 672 to 656: the step -16 zigzags to 31 and is stored
    // as 62, a single byte. Doubling keeps bit 0 free for the raw float marker.
    Varint(ZigZag(q - base) << 1);
  } else {
    Varint(1);
    PutFloat(out_, v);
  }
  *last = v;
}

void EventWriter::Write(const ReplayEvent& e) {
  // Events must arrive in frame order, since a negative difference would wrap to a huge gap that
  // Decode refuses. Several events in one frame have gap 0.
  uint64_t gap = uint64_t(e.frame - lastFrame_) << 4;
  lastFrame_ = e.frame;
  switch (e.kind) {
    case ReplayEvent::Pointer: {
      // The short record stores neither flags nor y, so both must be exactly what the decoder will
      // assume. After a press at (10, 20) with Down and Held, a move to (11, 20) with Held alone
      // qualifies. The sign test is there because 0 and -0 compare equal.
      bool drag = e.flags == (lastHeld_ ? ReplayEvent::Held : 0) && e.y == lastY_ &&
                  std::signbit(e.y) == std::signbit(lastY_);
      lastHeld_ = e.flags & ReplayEvent::Held;
      if (drag) {
        Varint(gap | kDrag);
        Position(e.x, &lastX_);
      } else {
        Varint(gap | kPointer);
        out_->push_back(e.flags);
        Position(e.x, &lastX_);
        Position(e.y, &lastY_);
      }
      break;
    }
    case ReplayEvent::Start:
      Varint(gap | kStart);
      break;
    case ReplayEvent::Restart:
      Varint(gap | kRestart);
      break;
    case ReplayEvent::Resize:
      Varint(gap | kResize);
      Varint(uint64_t(std::clamp(e.width, 0, kMaxScreen)));
      Varint(uint64_t(std::clamp(e.height, 0, kMaxScreen)));
      for (float f : {e.safeX, e.safeY, e.safeWidth, e.safeHeight}) PutFloat(out_, f);
      break;
    case ReplayEvent::Pause:
      Varint(gap | kPause);
      break;
    case ReplayEvent::Resume:
      Varint(gap | kResume);
      break;
    case ReplayEvent::Button:
      Varint(gap | kButton);
      // Three bits of flags leave five for the index, so keys and pad buttons together cannot
      // exceed 32. Button 9 with Down and Held is 9 << 3 | 5 = 77.
      out_->push_back(uint8_t((std::min(e.button, uint8_t(kButtons - 1)) << 3) | (e.flags & 7)));
      break;
    case ReplayEvent::Stick: {
      Varint(gap | kStick);
      // x sits in bits 0 and 1, y in bits 2 and 3. For x = 1 and y = 0.5 the byte is 1 | 3 << 2 =
      // 13, followed by the four bytes of y alone.
      uint8_t codes = uint8_t(StickCode(e.x) | (StickCode(e.y) << 2));
      out_->push_back(codes);
      if ((codes & 3) == 3) PutFloat(out_, e.x);
      if ((codes >> 2) == 3) PutFloat(out_, e.y);
      break;
    }
  }
}

void EventWriter::End(int64_t frame) {
  // The gap carries the quiet frames after the last event, so the session's length survives
  // without an event to mark it.
  Varint((uint64_t(frame - lastFrame_) << 4) | kEnd);
  lastFrame_ = frame;
}

void WriteHeader(const ReplayHeader& h, std::vector<uint8_t>* out) {
  out->insert(out->end(), kMagic, kMagic + 4);
  out->push_back(kFormatVersion);
  PutRaw32(out, h.rulesVersion);
  PutVarint(out, h.seed);
  PutVarint(out, uint64_t(std::clamp(h.screenWidth, 0, kMaxScreen)));
  PutVarint(out, uint64_t(std::clamp(h.screenHeight, 0, kMaxScreen)));
  PutText(out, h.ads);
  PutText(out, h.consent);
  PutFloat(out, h.videoSeconds);
  PutVarint(out, uint64_t(std::max(h.challenge, 0)));
  // The counts written are the capped ones, so they match the pairs that follow; pairs past the
  // limit are dropped.
  size_t ints = std::min(h.ints.size(), kMaxPairs), strings = std::min(h.strings.size(), kMaxPairs);
  PutVarint(out, ints);
  for (size_t i = 0; i < ints; ++i) {
    PutText(out, h.ints[i].first);
    // Any 32-bit value zigzags into 32 unsigned bits (-5 becomes 9), which is the range Decode
    // checks.
    PutVarint(out, ZigZag(h.ints[i].second));
  }
  PutVarint(out, strings);
  for (size_t i = 0; i < strings; ++i) {
    PutText(out, h.strings[i].first);
    PutText(out, h.strings[i].second);
  }
}

uint32_t Crc32(std::span<const uint8_t> bytes) {
  // Built on the first call and then reused: entry i is the effect of shifting byte i through
  // eight single-bit steps, so the loop below handles a whole byte per lookup.
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t c = 0xffffffffu;
  for (uint8_t b : bytes) c = table[(c ^ b) & 0xff] ^ (c >> 8);
  return c ^ 0xffffffffu;
}

// The sum is computed before its own four bytes are appended. Nothing may be added afterwards, as
// Decode refuses trailing bytes.
void Seal(std::vector<uint8_t>* out) { PutRaw32(out, Crc32(*out)); }

std::vector<uint8_t> Encode(const Replay& r) {
  std::vector<uint8_t> out;
  WriteHeader(r.header, &out);
  EventWriter w(&out);
  for (const ReplayEvent& e : r.events) w.Write(e);
  w.End(r.endFrame);
  Seal(&out);
  return out;
}

bool LooksBinary(std::span<const uint8_t> bytes) {
  return bytes.size() >= 4 && std::memcmp(bytes.data(), kMagic, 4) == 0;
}

bool Decode(std::span<const uint8_t> bytes, Replay* out, std::string* error) {
  if (!LooksBinary(bytes)) {
    *error = bytes.size() < 4 ? "cut short: too small to be a replay" : "not a hoopfall replay";
    return false;
  }
  if (bytes.size() > kMaxReplayBytes) {
    *error = "larger than any replay (" + std::to_string(kMaxReplayBytes) + " bytes)";
    return false;
  }
  // The reader starts after the magic, so its offsets are four less than positions in the file.
  Reader r(bytes.subspan(4));
  uint8_t version = 0;
  if (!r.Byte(&version)) {
    *error = "cut short in its header";
    return false;
  }
  if (version < kOldestFormatVersion || version > kFormatVersion) {
    *error = "replay format version " + std::to_string(version) + "; this build reads versions " +
             std::to_string(kOldestFormatVersion) + " to " + std::to_string(kFormatVersion);
    return false;
  }
  // Filled locally and moved to *out at the very end, so a failed decode leaves the caller's
  // replay as it was.
  Replay rep;
  ReplayHeader& h = rep.header;
  std::string where = "header";
  // Captures where by reference, so the message names the section being read at the time. If the
  // bytes ran out, the text passed in is dropped in favour of that section.
  auto fail = [&](const char* what) {
    *error = r.truncated ? "cut short in its " + where : std::string("corrupted: ") + what;
    return false;
  };
  uint64_t v, n;
  if (!r.Raw32(&h.rulesVersion) || !r.Varint(&h.seed)) return fail("bad seed");
  if (!r.Varint(&v) || v < 1 || v > kMaxScreen) return fail("bad screen width");
  h.screenWidth = int(v);
  if (!r.Varint(&v) || v < 1 || v > kMaxScreen) return fail("bad screen height");
  h.screenHeight = int(v);
  if (!r.Text(&h.ads) || !r.Text(&h.consent) || !r.Float(&h.videoSeconds)) return fail("bad knobs");
  if (!r.Varint(&v) || v > 1000) return fail("bad challenge");
  h.challenge = int(v);
  if (!r.Varint(&n) || n > kMaxPairs) return fail("bad stored values");
  for (uint64_t i = 0; i < n; ++i) {
    std::string key;
    if (!r.Text(&key) || !r.Varint(&v) || v > 0xffffffffull) return fail("bad stored value");
    h.ints.emplace_back(std::move(key), int32_t(UnZigZag(v)));
  }
  if (!r.Varint(&n) || n > kMaxPairs) return fail("bad stored texts");
  for (uint64_t i = 0; i < n; ++i) {
    std::string key, value;
    if (!r.Text(&key) || !r.Text(&value)) return fail("bad stored text");
    h.strings.emplace_back(std::move(key), std::move(value));
  }

  where = "events";
  // The same starting state as a fresh EventWriter: frame 0, position (0, 0), not held.
  int64_t frame = 0;
  float x = 0, y = 0;
  bool held = false, ended = false;
  while (!ended) {
    uint64_t tag;
    if (!r.Varint(&tag)) return fail("bad event");
    uint64_t gap = tag >> 4;
    // The gap is bounded on its own first, so the cast and the sum cannot overflow.
    if (gap > uint64_t(kMaxFrames) || frame + int64_t(gap) > kMaxFrames)
      return fail("frame beyond a day");
    frame += int64_t(gap);
    ReplayEvent e;
    e.frame = frame;
    switch (tag & 15) {
      case kDrag:
        // Flags and y come from earlier records; held changes at full pointer records only.
        e.flags = held ? ReplayEvent::Held : 0;
        if (!r.Position(&x, x)) return fail("bad position");
        e.x = x;
        e.y = y;
        break;
      case kPointer: {
        if (!r.Byte(&e.flags) || e.flags > 7) return fail("bad pointer");
        if (!r.Position(&x, x) || !r.Position(&y, y)) return fail("bad position");
        held = e.flags & ReplayEvent::Held;
        e.x = x;
        e.y = y;
        break;
      }
      case kStart:
        e.kind = ReplayEvent::Start;
        break;
      case kRestart:
        e.kind = ReplayEvent::Restart;
        break;
      case kResize: {
        e.kind = ReplayEvent::Resize;
        uint64_t w, hh;
        if (!r.Varint(&w) || !r.Varint(&hh) || w < 1 || hh < 1 || w > kMaxScreen || hh > kMaxScreen)
          return fail("bad screen size");
        e.width = int(w);
        e.height = int(hh);
        if (!r.Float(&e.safeX) || !r.Float(&e.safeY) || !r.Float(&e.safeWidth) ||
            !r.Float(&e.safeHeight))
          return fail("bad safe area");
        break;
      }
      case kPause:
        e.kind = ReplayEvent::Pause;
        break;
      case kResume:
        e.kind = ReplayEvent::Resume;
        break;
      case kButton: {
        uint8_t b;
        // Version 1 had no buttons or stick, so such a record in a version 1 file is corruption.
        if (version < 2 || !r.Byte(&b) || (b >> 3) >= kButtons) return fail("bad button");
        e.kind = ReplayEvent::Button;
        e.button = uint8_t(b >> 3);
        e.flags = uint8_t(b & 7);
        break;
      }
      case kStick: {
        uint8_t codes;
        if (version < 2 || !r.Byte(&codes) || codes > 15) return fail("bad stick");
        e.kind = ReplayEvent::Stick;
        float* axes[2] = {&e.x, &e.y};
        for (int a = 0; a < 2; ++a) {
          // The floats follow in axis order, x before y, as Write put them.
          int c = (codes >> (2 * a)) & 3;
          if (c < 3) {
            *axes[a] = kStickValues[c];
          } else if (!r.Float(axes[a]) || !(std::fabs(*axes[a]) <= 1)) {
            return fail("bad stick");  // a live stick is never past full tilt
          }
        }
        break;
      }
      case kEnd:
        rep.endFrame = frame;
        ended = true;
        // Goes straight to the loop's test, so the end mark is not stored as an event.
        continue;
      default:
        return fail("unknown event");
    }
    rep.events.push_back(e);
  }
  where = "checksum";
  // Taken before the checksum is read, so the sum covers the magic up to and including the end
  // mark.
  size_t sealedEnd = 4 + r.offset();
  uint32_t crc;
  if (!r.Raw32(&crc)) return fail("no checksum");
  if (r.left() != 0) return fail("bytes after the end");
  if (crc != Crc32(bytes.first(sealedEnd))) return fail("checksum does not match");
  *out = std::move(rep);
  return true;
}

}  // namespace hf::replay
