/*
 * Checks font loading, kerning, glyph metrics, the shared glyph atlas and UTF-8 decoding, mostly
 * against real font files from the assets folder. Damaged inputs are made on the spot, either as
 * files in the build folder or as bytes in memory. The atlas tests depend on call order: they note
 * a version, height or pixel row, ask for more glyphs, then compare.
 */
#include "platform/text/font.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "platform/text/text_layout.h"
#include "platform/text/utf8.h"

namespace hf {
namespace {

const std::string kFonts = std::string(HF_ASSETS_DIR) + "/fonts/";

// Files go to the build folder and are overwritten on each run, not removed.
std::string WriteTemp(const std::string& name, const std::string& bytes) {
  std::string path = std::string(HF_BINARY_DIR) + "/" + name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

TEST(Font, BadFilesGiveNullAndAMessage) {
  std::string truncated;
  {
    std::ifstream in(kFonts + "Quicksand-Bold.ttf", std::ios::binary);
    // 300 bytes keep the start of the file but cut off the data it refers to, so loading gets
    // beyond the "too short" and "not a TrueType" checks and fails on a range.
    truncated.resize(300);
    in.read(truncated.data(), 300);
  }
  struct Case {
    std::string path, expect;
  } cases[] = {
      {kFonts + "missing.ttf", "cannot read font file"},
      {WriteTemp("empty.ttf", ""), "too short"},
      {WriteTemp("junk.ttf", std::string(4096, 'x')), "not a TrueType"},
      {WriteTemp("truncated.ttf", truncated), "past the end"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(Font::Load(c.path, &error), nullptr) << c.path;
    EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    EXPECT_NE(error.find(c.path), std::string::npos) << "names the file: " << error;
  }
  // The error pointer is optional, so a failure must not write through null.
  EXPECT_EQ(Font::Load(kFonts + "missing.ttf", nullptr), nullptr);  // no message wanted
}

// Damaged files must fail to load or draw what they can, never read outside the data (the
// sanitizer build turns any stray read into a failure).
TEST(Font, DamagedBytesNeverCrash) {
  std::ifstream in(kFonts + "Quicksand-Bold.ttf", std::ios::binary);
  const std::vector<uint8_t> original((std::istreambuf_iterator<char>(in)), {});
  // A fixed seed makes the damage the same on each run, so a failing round can be repeated.
  std::mt19937 rng(7);
  int loaded = 0;
  for (int round = 0; round < 40; ++round) {
    std::vector<uint8_t> bytes = original;
    // Half the rounds hit the tables at the front (directory, header, maps), half anywhere.
    size_t span = round % 2 ? bytes.size() : bytes.size() / 10;
    // Twenty random bytes per round. Positions may repeat, and a new byte may equal the old one,
    // so 20 is the upper limit of the change.
    for (int k = 0; k < 20; ++k) bytes[rng() % span] = uint8_t(rng());
    std::string error;
    auto font = Font::FromMemory(bytes, "damaged", &error);
    if (!font) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    ++loaded;
    TextLayout layout;
    TextLayoutParams p;
    p.box = {300, 200};
    // Laying out text makes the damaged font look up real characters, which loading alone might
    // not do. The result is not checked, since wrong glyphs are acceptable here.
    LayoutText(*font, "Score 42 perfects!", p, layout);
  }
  // Guards the test itself: if every round were rejected at load, the layout path would never run.
  EXPECT_GT(loaded, 0) << "some damage is survivable";
}

TEST(Font, KernsPairsFromPositioningData) {
  auto font = Font::Load(kFonts + "Quicksand-Bold.ttf", nullptr);
  ASSERT_TRUE(font);
  EXPECT_LT(font->Kerning('P', 'A', 48), 0);  // a class-based pair
  EXPECT_EQ(font->Kerning('o', ' ', 48), 0);
  // Kerning is linear in the size, so doubling 48 to 96 doubles the adjustment.
  EXPECT_NEAR(font->Kerning('P', 'A', 96), 2 * font->Kerning('P', 'A', 48), 1e-4);
}

TEST(Font, GlyphsScaleFromOneAtlasEntry) {
  std::string error;
  auto font = Font::Load(kFonts + "Quicksand-Bold.ttf", &error);
  ASSERT_TRUE(font) << error;
  GlyphMetrics small = font->Glyph('A', 28);
  uint64_t version = font->atlasVersion();
  // 140 is five times 28, so the advance and the quad height must grow fivefold while the atlas
  // position stays the same. The unchanged version shows that the second size reused the stored
  // glyph.
  GlyphMetrics big = font->Glyph('A', 140);
  EXPECT_EQ(font->atlasVersion(), version) << "a second size must not rasterise again";
  EXPECT_TRUE(small.visible);
  EXPECT_NEAR(big.advance, small.advance * 5, 1e-3);
  EXPECT_NEAR(big.quadMax.y - big.quadMin.y, (small.quadMax.y - small.quadMin.y) * 5, 1e-3);
  EXPECT_EQ(big.uvMin, small.uvMin);
  // The quad covers the glyph plus its distance padding: taller than the letter itself.
  EXPECT_GT(big.quadMax.y, font->Ascent(140) * 0.5f);

  font->Prepare("0123456789+");  // the score's characters, ahead of the first run
  // Read again after Prepare, which may itself add glyphs. From here on, asking for '7' must find
  // it ready.
  version = font->atlasVersion();
  EXPECT_TRUE(font->Glyph('7', 140).visible);
  EXPECT_EQ(font->atlasVersion(), version);

  GlyphMetrics space = font->Glyph(' ', 40);
  // A space has nothing to draw but still moves the pen.
  EXPECT_FALSE(space.visible);
  EXPECT_GT(space.advance, 0);
  EXPECT_GT(font->LineHeight(40), font->Ascent(40) - font->Descent(40) - 1e-3f);
}

TEST(Font, IconFallbackSharesTheAtlas) {
  std::string error;
  auto font = Font::Load(kFonts + "Quicksand-Bold.ttf", &error);
  ASSERT_TRUE(font) << error;
  const uint32_t heart = 0xF004;
  EXPECT_FALSE(font->HasGlyph(heart));
  // A fallback that fails to load is reported as false and leaves the font usable, so the next
  // call can still add a good one.
  EXPECT_FALSE(font->AddFallback(kFonts + "nope.ttf", &error));
  ASSERT_TRUE(font->AddFallback(kFonts + "fontawesome-webfont.ttf", &error)) << error;
  EXPECT_TRUE(font->HasGlyph(heart));
  GlyphMetrics g = font->Glyph(heart, 48);
  EXPECT_TRUE(g.visible);
  EXPECT_GT(g.uvMax.x, g.uvMin.x);
}

TEST(Font, AtlasGrowsAndKeepsEarlierGlyphs) {
  std::string error;
  auto font = Font::Load(kFonts + "fontawesome-webfont.ttf", &error);
  ASSERT_TRUE(font) << error;
  GlyphMetrics first = font->Glyph(0xF000, 48);
  int height = font->atlasHeight();
  // This pointer is only good until the atlas grows, so one row of the glyph's pixels is copied
  // out first. The uv values are used as pixel positions here, not as fractions of the atlas.
  const uint8_t* before = font->atlasPixels();
  int firstRow = int(first.uvMin.y), firstCol = int(first.uvMin.x);
  int cols = int(first.uvMax.x - first.uvMin.x);
  std::vector<uint8_t> saved(before + firstRow * font->atlasWidth() + firstCol,
                             before + firstRow * font->atlasWidth() + firstCol + cols);
  // 63 more icons, enough to force the atlas to grow taller.
  for (uint32_t cp = 0xF001; cp < 0xF040; ++cp) font->Glyph(cp, 48);
  EXPECT_GT(font->atlasHeight(), height);
  GlyphMetrics again = font->Glyph(0xF000, 48);
  EXPECT_EQ(again.uvMin, first.uvMin);
  // The pixels are fetched anew after the growth. The same row and column must hold the same
  // bytes, or text placed earlier would show the wrong picture.
  const uint8_t* after = font->atlasPixels() + firstRow * font->atlasWidth() + firstCol;
  EXPECT_EQ(std::vector<uint8_t>(after, after + cols), saved);
}

// Well-formed input decodes normally: C3 A9 gives 3 * 64 + 41 = 233, which is 0xE9. A cut,
// overlong or surrogate sequence yields one replacement for the whole sequence, not one per byte,
// and a stray 0x80 does not swallow the 'z' after it.
TEST(Utf8, MalformedBytesBecomeReplacementCharacters) {
  struct Case {
    std::string text;
    std::vector<uint32_t> expect;
  } cases[] = {
      {"A\xC3\xA9", {'A', 0xE9}},           {"\xEF\x80\x84", {0xF004}},
      {"\xF0\x9F\x8F\x80", {0x1F3C0}},      {"\x80z", {kReplacementChar, 'z'}},
      {"\xE2\x82", {kReplacementChar}},      // cut short
      {"\xC0\xAF", {kReplacementChar}},      // overlong '/'
      {"\xED\xA0\x80", {kReplacementChar}},  // surrogate
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> got;
    // DecodeUtf8 moves i forward itself. It has to advance on bad bytes too, or this loop would
    // not end.
    for (size_t i = 0; i < c.text.size();) got.push_back(DecodeUtf8(c.text, i));
    EXPECT_EQ(got, c.expect) << c.text;
  }
  std::string s;
  AppendUtf8(0xF004, s);
  EXPECT_EQ(s, "\xEF\x80\x84");
}

}  // namespace
}  // namespace hf
