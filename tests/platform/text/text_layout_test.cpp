/*
 * Checks text layout against a real font, mostly by comparing measured values with each other
 * rather than with fixed pixel numbers. The fixture loads the font before a test body runs, and
 * its helpers turn a string and parameters into a fresh layout, an unwrapped width or the text of
 * one line. Tests measure a piece of text on its own first, then size a box from that width or
 * compare a larger layout with it. Positions have y pointing up.
 */
#include "platform/text/text_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/text/font.h"

namespace hf {
namespace {

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    font = Font::Load(std::string(HF_ASSETS_DIR) + "/fonts/Quicksand-Bold.ttf", &error);
    // A fatal failure here makes the framework skip the test body, so no test dereferences a null
    // font.
    ASSERT_TRUE(font) << error;
  }
  TextLayout Layout(const std::string& text, TextLayoutParams p) {
    TextLayout out;
    LayoutText(*font, text, p, out);
    return out;
  }
  // Wrapping is off so that the result is the natural width of the text.
  float Width(const std::string& text, float size = 40) {
    TextLayoutParams p;
    p.fontSize = size;
    p.wrap = false;
    return Layout(text, p).size.x;
  }
  // A line stores byte offsets into the source string with the end excluded, so the same string
  // that was laid out must be passed in.
  std::string LineText(const std::string& text, const TextLine& l) {
    return text.substr(l.begin, l.end - l.begin);
  }
  std::shared_ptr<Font> font;
};

TEST_F(TextLayoutTest, LineBreaksAndMeasure) {
  TextLayoutParams p;
  p.fontSize = 40;
  const std::string text = "Best\nscore";
  TextLayout t = Layout(text, p);
  ASSERT_EQ(t.lines.size(), 2u);
  EXPECT_EQ(LineText(text, t.lines[0]), "Best");
  EXPECT_EQ(LineText(text, t.lines[1]), "score");
  // 4 + 5 glyphs: the newline makes no quad.
  EXPECT_EQ(t.quads.size(), 9u);
  const float lh = font->LineHeight(40);
  EXPECT_NEAR(t.size.y, lh + font->Ascent(40) - font->Descent(40), 1e-3);
  EXPECT_NEAR(t.size.x, std::max(Width("Best"), Width("score")), 1e-3);
  // The second line's glyphs sit one line height below the first's.
  EXPECT_NEAR(t.quads[0].min.y - t.quads[4].min.y, lh, 2.0f);

  p.lineSpacing = 2;
  // Spacing scales only the step between lines; the ascent and descent around them are counted
  // once.
  EXPECT_NEAR(Layout(text, p).size.y, 2 * lh + font->Ascent(40) - font->Descent(40), 1e-3);
  EXPECT_EQ(Layout("", p).quads.size(), 0u);
  EXPECT_EQ(Layout("", p).size, Vec2(0));
  // A trailing newline opens a second, empty line.
  EXPECT_EQ(Layout("a\n", p).lines.size(), 2u);
}

// A score reads evenly: every number of two digits is as wide as any other, and the centres
// of its digits are the same distance apart ("44" is not "4 4" while "14" is tight).
TEST_F(TextLayoutTest, DigitsTakeEvenAdvances) {
  TextLayoutParams p;
  p.fontSize = 140;
  p.wrap = false;
  auto gap = [&](const std::string& s) {
    TextLayout t = Layout(s, p);
    // This has to be a non-fatal check, because the fatal kind cannot be used in a lambda that
    // returns a value.
    EXPECT_EQ(t.quads.size(), 2u) << s;
    auto centre = [](const GlyphQuad& q) { return (q.min.x + q.max.x) * 0.5f; };
    return centre(t.quads[1]) - centre(t.quads[0]);
  };
  const float w = Width("00", 140), g = gap("00");
  for (const char* s : {"44", "14", "54", "11", "70"}) {
    EXPECT_NEAR(Width(s, 140), w, 1e-3) << s;
    EXPECT_NEAR(gap(s), g, 1.0f) << s;
  }
  p.tabularDigits = false;
  EXPECT_GT(std::fabs(Layout("14", p).size.x - Layout("44", p).size.x), 1.0f)
      << "the font's own figures";
}

TEST_F(TextLayoutTest, AlignmentInsideTheBox) {
  const float w = Width("+12");
  struct Case {
    TextAlign align;
    TextVAlign valign;
    float expectLeft, expectBottomOf;  // bottom as a fraction of the free height
  } cases[] = {
      {TextAlign::Left, TextVAlign::Top, 0, 1},
      {TextAlign::Center, TextVAlign::Middle, 0.5f, 0.5f},
      {TextAlign::Right, TextVAlign::Bottom, 1, 0},
  };
  for (const Case& c : cases) {
    TextLayoutParams p;
    p.fontSize = 40;
    p.box = {400, 300};
    p.align = c.align;
    p.valign = c.valign;
    TextLayout t = Layout("+12", p);
    // With y up, Top puts all the free height below the text, hence the fraction 1, and Bottom
    // puts none there.
    EXPECT_NEAR(t.origin.x, (400 - w) * c.expectLeft, 1e-3);
    EXPECT_NEAR(t.origin.y, (300 - t.size.y) * c.expectBottomOf, 1e-3);
  }
  // A zero box aligns around its origin: centred text straddles x = 0.
  TextLayoutParams p;
  p.fontSize = 140;
  TextLayout t = Layout("+3", p);
  EXPECT_NEAR(t.origin.x, -t.size.x / 2, 1e-3);
  EXPECT_NEAR(t.origin.y, -t.size.y / 2, 1e-3);
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndBreaksLongWords) {
  const std::string text = "catch the ball";
  TextLayoutParams p;
  p.fontSize = 40;
  // The extra unit keeps rounding from pushing "the" onto the next line. The space at the break
  // belongs to neither line.
  p.box = {Width("catch the") + 1, 500};
  TextLayout t = Layout(text, p);
  ASSERT_EQ(t.lines.size(), 2u);
  EXPECT_EQ(LineText(text, t.lines[0]), "catch the");
  EXPECT_EQ(LineText(text, t.lines[1]), "ball");

  p.wrap = false;
  EXPECT_EQ(Layout(text, p).lines.size(), 1u);
  p.wrap = true;
  p.box.x = 0;  // no width: nothing to wrap against
  EXPECT_EQ(Layout(text, p).lines.size(), 1u);

  // Room for three letters, so eight letters without a space split as 3 + 3 + 2.
  p.box.x = Width("WWW") + 1;
  const std::string longWord = "WWWWWWWW";
  t = Layout(longWord, p);
  ASSERT_EQ(t.lines.size(), 3u);
  EXPECT_EQ(LineText(longWord, t.lines[0]), "WWW");
  EXPECT_EQ(LineText(longWord, t.lines[2]), "WW");
  for (const TextLine& l : t.lines) EXPECT_LE(l.width, p.box.x);
  EXPECT_EQ(t.quads.size(), 8u);
}

TEST_F(TextLayoutTest, BrokenUtf8StillLaysOut) {
  TextLayoutParams p;
  p.box = {200, 100};
  // The bytes FF and FE never occur in valid UTF-8. Only the quads for "o", "k" and "!" are
  // required, which leaves open what the bad bytes draw.
  TextLayout t = Layout("ok\xFF\xFE!", p);
  EXPECT_EQ(t.lines.size(), 1u);
  EXPECT_GE(t.quads.size(), 3u);
}

}  // namespace
}  // namespace hf
