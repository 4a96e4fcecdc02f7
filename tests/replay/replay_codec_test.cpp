// The binary replay file: what goes in comes out bit for bit, and a file of another format
// version, cut short or damaged anywhere is refused with one line.
#include "replay/replay_codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "replay/replay_link.h"

namespace hf::replay {
namespace {

// kind is not set here: pointer events rely on the struct's default kind.
ReplayEvent Pointer(int64_t frame, uint8_t flags, float x, float y) {
  ReplayEvent e;
  e.frame = frame;
  e.flags = flags;
  e.x = x;
  e.y = y;
  return e;
}
ReplayEvent Command(int64_t frame, ReplayEvent::Kind kind) {
  ReplayEvent e;
  e.frame = frame;
  e.kind = kind;
  return e;
}

// Keys and pad buttons share one index: keys come first, and Sample adds kKeyButtons to reach a
// pad button, with kButtons - 1 as the highest index.
ReplayEvent Button(int64_t frame, uint8_t button, uint8_t flags) {
  ReplayEvent e = Command(frame, ReplayEvent::Button);
  e.button = button;
  e.flags = flags;
  return e;
}
ReplayEvent Stick(int64_t frame, float x, float y) {
  ReplayEvent e = Command(frame, ReplayEvent::Stick);
  e.x = x;
  e.y = y;
  return e;
}

Replay Sample() {
  Replay r;
  // Wide values show up any narrowing: the top bit of 32 is set here, and the seed needs 57 bits.
  r.header.rulesVersion = 0xdeadbeef;
  r.header.seed = 0x123456789abcdefull;
  r.header.screenWidth = 1170;
  r.header.screenHeight = 2532;
  r.header.ads = "after:3";
  r.header.consent = "yes";
  r.header.videoSeconds = 2.5f;
  r.header.challenge = 17;
  r.header.ints = {{"bestScore", 4120}, {"BallMint", 1}, {"challenge3", -7}};
  r.header.strings = {{"ball", "BallMint"}, {"net", "NoNet"}};
  using E = ReplayEvent;
  r.events = {
      Command(2, E::Start),
      Pointer(2, E::Down | E::Held, 540, 672),
      Pointer(3, E::Held, 540.25f, 672),     // on the 1/64 grid: a small step
      Pointer(3, E::Held, 541.0f / 3, 672),  // off it: the float's own bits
      Pointer(90, E::Held, -0.0f, 672),      // a signed zero survives
      Pointer(91, E::Held, 1e-30f, 672.5f),  // y changes too
      Pointer(92, E::Up, 1e-30f, 672.5f),
      Pointer(92, E::Down | E::Up, 12, 1800),            // a tap within one frame
      Pointer(93, E::Down | E::Up | E::Held, 13, 1801),  // up and down again in one frame
      Button(94, uint8_t(Key::Right), E::Down | E::Held),
      Button(94, kKeyButtons + uint8_t(PadButton::A), E::Down | E::Up),  // a tap of a pad button
      Button(95, kButtons - 1, E::Up | E::Down | E::Held),
      Button(120, uint8_t(Key::Right), E::Up),
      Stick(121, 1, 0),             // full tilt: no float follows
      Stick(122, 0.3125f, -1),      // any tilt: its own bits
      Stick(123, -0.0f, 1.0f / 3),  // a signed zero survives here too
      Stick(124, 0, 0),
      Command(400, E::Pause),
      Command(401, E::Resume),
      Command(5000000, E::Restart),
  };
  ReplayEvent resize = Command(5000001, E::Resize);
  resize.width = 2532;
  resize.height = 1170;
  resize.safeX = 44;
  resize.safeY = 0;
  resize.safeWidth = 2444;
  resize.safeHeight = 1149.5f;
  r.events.push_back(resize);
  r.endFrame = 5184000;
  return r;
}

TEST(ReplayCodec, RoundTripsEveryKindOfEventExactly) {
  const Replay r = Sample();
  const std::vector<uint8_t> bytes = Encode(r);
  Replay back;
  std::string err;
  ASSERT_TRUE(Decode(bytes, &back, &err)) << err;
  EXPECT_EQ(back, r);
  // A float comparison takes -0.0 and 0.0 as equal, so the sign of this one is checked by itself.
  EXPECT_TRUE(std::signbit(back.events[4].x));
  EXPECT_EQ(Encode(back), bytes);
}

TEST(ReplayCodec, AnEmptySessionIsAHeaderAndAnEnd) {
  Replay r;
  r.endFrame = 0;
  Replay back;
  std::string err;
  ASSERT_TRUE(Decode(Encode(r), &back, &err)) << err;
  EXPECT_EQ(back, r);
}

TEST(ReplayCodec, EveryCutIsRefusedAsCutShort) {
  const std::vector<uint8_t> bytes = Encode(Sample());
  // n runs from the empty input to one byte short of the whole. The message must say cut short
  // rather than corrupted, so a missing tail has to be told apart from damage.
  for (size_t n = 0; n < bytes.size(); ++n) {
    Replay out;
    std::string err;
    EXPECT_FALSE(Decode(std::span(bytes).first(n), &out, &err)) << n;
    EXPECT_NE(err.find("cut short"), std::string::npos) << n << ": " << err;
    EXPECT_EQ(err.find('\n'), std::string::npos);
  }
}

TEST(ReplayCodec, EveryDamagedByteIsRefused) {
  const std::vector<uint8_t> bytes = Encode(Sample());
  // The flips touch the lowest bit, the highest bit, then all eight; none is zero, so the copy
  // differs in exactly one byte.
  for (size_t i = 0; i < bytes.size(); ++i)
    for (uint8_t flip : {uint8_t(0x01), uint8_t(0x80), uint8_t(0xff)}) {
      std::vector<uint8_t> bad = bytes;
      bad[i] ^= flip;
      Replay out;
      std::string err;
      EXPECT_FALSE(Decode(bad, &out, &err)) << "byte " << i << " ^ " << int(flip);
      EXPECT_FALSE(err.empty());
    }
  // One byte too many is refused as well: the decoder may not stop at the end it expects and
  // ignore the rest.
  std::vector<uint8_t> longer = bytes;
  longer.push_back(0);
  Replay out;
  std::string err;
  EXPECT_FALSE(Decode(longer, &out, &err));
}

TEST(ReplayCodec, AnotherFormatVersionOrAnotherFileIsNamedSo) {
  std::vector<uint8_t> bytes = Encode(Sample());
  // Byte 4 holds the format version. The seal is left as it was, so the version must be judged
  // before the seal for this message to appear.
  bytes[4] = kFormatVersion + 1;
  Replay out;
  std::string err;
  EXPECT_FALSE(Decode(bytes, &out, &err));
  EXPECT_NE(err.find("format version " + std::to_string(kFormatVersion + 1)), std::string::npos)
      << err;
  EXPECT_EQ(err.find('\n'), std::string::npos);
  const std::string text = "hoopfall-replay 1\nseed 1\n";
  EXPECT_FALSE(LooksBinary(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size())));
  EXPECT_FALSE(
      Decode(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), &out, &err));
  EXPECT_EQ(err, "not a hoopfall replay");
}

// Sealed again after an edit, so that only the edit is judged.
std::vector<uint8_t> Resealed(std::vector<uint8_t> bytes, uint8_t version) {
  // The last 4 bytes are the old seal; they must go before Seal adds a new one, or the file would
  // carry both.
  bytes.resize(bytes.size() - 4);
  bytes[4] = version;
  Seal(&bytes);
  return bytes;
}

TEST(ReplayCodec, AVersionOneFileStillReadsButHasNoKeys) {
  Replay touch = Sample();
  // Buttons and sticks must go, since a version 1 file cannot hold them. What is left reads the
  // same under either version, so changing the version byte is enough.
  std::erase_if(touch.events, [](const ReplayEvent& e) {
    return e.kind == ReplayEvent::Button || e.kind == ReplayEvent::Stick;
  });
  Replay back;
  std::string err;
  ASSERT_TRUE(Decode(Resealed(Encode(touch), 1), &back, &err)) << err;
  EXPECT_EQ(back, touch);
  // Keys in a file that says version 1 are damage, not input.
  EXPECT_FALSE(Decode(Resealed(Encode(Sample()), 1), &back, &err));
  EXPECT_NE(err.find("corrupted"), std::string::npos) << err;
}

TEST(ReplayCodec, AStickPastFullTiltIsRefused) {
  Replay r;
  r.events = {Stick(5, 1.5f, 0)};
  r.endFrame = 9;
  Replay back;
  std::string err;
  EXPECT_FALSE(Decode(Encode(r), &back, &err));
  // NaN is neither above 1 nor below -1, so a check that looks for values outside the range would
  // let it through; it has to ask whether the value is inside.
  r.events = {Stick(5, std::numeric_limits<float>::quiet_NaN(), 0)};
  EXPECT_FALSE(Decode(Encode(r), &back, &err));
  EXPECT_NE(err.find("stick"), std::string::npos) << err;
}

TEST(ReplayCodec, Crc32IsTheStandardOne) {
  // These nine digits are the customary check input for CRC-32; the length 9 leaves out the
  // terminating zero.
  const char* check = "123456789";
  EXPECT_EQ(Crc32(std::span(reinterpret_cast<const uint8_t*>(check), 9)), 0xcbf43926u);
}

TEST(ReplayLink, TheLinkTextCarriesEveryByteAndRefusesOtherText) {
  const std::vector<uint8_t> bytes = Encode(Sample());
  // Lengths 0 to 3 cover each remainder of the three-byte groups: 1 byte makes 2 characters, 2
  // make 3, and 3 make 4. No padding is written, as = is not among the characters allowed below.
  for (size_t n : {size_t(0), size_t(1), size_t(2), size_t(3), bytes.size()}) {
    const std::vector<uint8_t> part(bytes.begin(), bytes.begin() + long(n));
    const std::string text = ToLinkText(part);
    EXPECT_EQ(
        text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
        std::string::npos);
    std::vector<uint8_t> back;
    ASSERT_TRUE(FromLinkText(text, &back)) << n;
    EXPECT_EQ(back, part);
  }
  std::vector<uint8_t> out;
  EXPECT_TRUE(FromLinkText("SEZSUA==", &out));  // padded, standard alphabet: "HFRP"
  EXPECT_EQ(std::string(out.begin(), out.end()), "HFRP");
  // In turn: a character outside the alphabet, a lone character that holds 6 bits and so no whole
  // byte, five characters that leave such a lone one, and a space.
  for (const char* bad : {"SEZ$", "A", "SEZSU", "SE ZS"})
    EXPECT_FALSE(FromLinkText(bad, &out)) << bad;
}

}  // namespace
}  // namespace hf::replay
