/*
 * Breaks a UTF-8 string into lines, then turns each visible character of those lines into a quad.
 * The breaker stores byte ranges and widths, and the placer decodes the same ranges again, so both
 * must step through characters with the same rules. Those rules sit in a small pen that remembers
 * the previous character, which makes call order matter: kerning has to be asked for before the
 * step that replaces that character.
 */
#include "platform/text/text_layout.h"

#include <algorithm>

#include "platform/text/font.h"
#include "platform/text/utf8.h"

namespace hf {

namespace {

bool IsSpace(uint32_t cp) { return cp == ' ' || cp == '\t'; }
bool IsBreak(uint32_t cp) { return cp == '\n'; }
bool IsIgnored(uint32_t cp) { return cp == '\r'; }

// Advances of one line's characters, with kerning only between neighbours inside a word:
// the line breaker and the glyph placer both use this, so measure and placement agree.
bool IsDigit(uint32_t cp) { return cp >= '0' && cp <= '9'; }

struct Pen {
  Font& font;
  float size;
  bool tabular = true;
  uint32_t prev = 0;
  float figure = -1;  // the widest digit's advance, found at the first digit
  float Figure() {
    if (figure < 0)
      for (uint32_t d = '0'; d <= '9'; ++d) figure = std::max(figure, font.Glyph(d, size).advance);
    // Works out the widest digit once per pen and size; the negative start value marks it as not
    // yet known.
    return figure;
  }
  bool Tabular(uint32_t cp) const { return tabular && IsDigit(cp); }
  // How far a glyph sits right of its usual place: a digit's ink is centred in its cell.
  float Inset(uint32_t cp) {
    if (!Tabular(cp)) return 0;
    GlyphMetrics g = font.Glyph(cp, size);
    // With a cell of 20 and ink from 2 to 8, the ink's centre is 5, so the glyph moves right by 5
    // and its ink spans 7 to 13.
    return Figure() * 0.5f - (g.quadMin.x + g.quadMax.x) * 0.5f;
  }
  float Kern(uint32_t cp) const {
    // A prev of 0 means no left neighbour, as at a line's start or after a space.
    return prev && !Tabular(prev) && !Tabular(cp) ? font.Kerning(prev, cp, size) : 0;
  }
  float Step(uint32_t cp) {
    // A carriage return leaves prev alone, so its neighbours still kern as a pair.
    if (IsIgnored(cp)) return 0;
    if (IsSpace(cp)) {
      prev = 0;
      return font.Glyph(' ', size).advance;
    }
    float a = (Tabular(cp) ? Figure() : font.Glyph(cp, size).advance) + Kern(cp);
    prev = cp;
    return a;
  }
};

void BreakLines(Font& font, std::string_view s, const TextLayoutParams& p,
                std::vector<TextLine>& lines) {
  const bool wrapping = p.wrap && p.box.x > 0;
  // The small slack keeps rounding from wrapping text whose width equals the box's.
  const float maxW = p.box.x + 1e-3f;
  uint32_t lineStart = 0, lineEnd = 0;
  float pen = 0, lineWidth = 0;
  bool hasWord = false;
  auto push = [&] {
    lines.push_back({lineStart, hasWord ? lineEnd : lineStart, hasWord ? lineWidth : 0});
  };
  Pen measure{font, p.fontSize, p.tabularDigits};
  size_t i = 0;
  while (i < s.size()) {
    size_t at = i;
    uint32_t cp = DecodeUtf8(s, i);
    if (IsBreak(cp)) {
      push();
      lineStart = lineEnd = uint32_t(i);
      pen = lineWidth = 0;
      hasWord = false;
      measure.prev = 0;
      continue;
    }
    if (IsSpace(cp) || IsIgnored(cp)) {
      // Only pen grows here. lineWidth catches up at the next word's end, so trailing spaces never
      // count.
      pen += measure.Step(cp);
      continue;
    }
    // A word: measure it whole first.
    size_t wordEnd = at;
    float wordWidth = 0;
    Pen word{font, p.fontSize, p.tabularDigits};
    for (size_t k = at; k < s.size();) {
      uint32_t c = DecodeUtf8(s, k);
      if (IsSpace(c) || IsBreak(c)) break;
      wordWidth += word.Step(c);
      wordEnd = k;
    }
    // In a box of 100, a word of 60, a space of 10 and a word of 50 reach 120, so the first line
    // closes with width 60.
    if (wrapping && hasWord && pen + wordWidth > maxW) {
      push();
      lineStart = uint32_t(at);
      pen = 0;
      hasWord = false;
    }
    if (wrapping && wordWidth > maxW) {
      // Too wide for any line: break it between characters.
      Pen chars{font, p.fontSize, p.tabularDigits};
      for (size_t k = at; k < wordEnd;) {
        size_t here = k;
        uint32_t c = DecodeUtf8(s, k);
        float a = chars.Step(c);
        // The pen > 0 test lets a line take one character even if the box is narrower than it, so
        // the loop keeps moving on.
        if (pen > 0 && pen + a > maxW) {
          lineEnd = uint32_t(here);
          lineWidth = pen;
          hasWord = true;
          push();
          lineStart = uint32_t(here);
          pen = 0;
          chars.prev = 0;
          // Stepped again because the first result may include kerning against a character now on
          // the line above.
          a = chars.Step(c);
        }
        pen += a;
      }
    } else {
      pen += wordWidth;
    }
    lineEnd = uint32_t(wordEnd);
    lineWidth = pen;
    hasWord = true;
    measure.prev = 0;
    i = wordEnd;
  }
  // Text ending in a newline gets a last, empty line.
  if (!s.empty()) push();
}

}  // namespace

void LayoutText(Font& font, std::string_view s, const TextLayoutParams& p, TextLayout& out) {
  out.Clear();
  BreakLines(font, s, p, out.lines);
  const size_t n = out.lines.size();
  if (n == 0) return;
  const float size = p.fontSize;
  const float advance = font.LineHeight(size) * p.lineSpacing;
  const float ascent = font.Ascent(size), descent = font.Descent(size);
  const float blockH = float(n - 1) * advance + ascent - descent;
  // top is the block's upper edge: with a box height of 100 and a block of 40 it is 100, 70 or 40.
  float top = p.box.y;
  if (p.valign == TextVAlign::Middle) top = p.box.y * 0.5f + blockH * 0.5f;
  if (p.valign == TextVAlign::Bottom) top = blockH;

  float widest = 0, left = 0;
  for (size_t li = 0; li < n; ++li) {
    const TextLine& line = out.lines[li];
    float x = 0;
    if (p.align == TextAlign::Center) x = (p.box.x - line.width) * 0.5f;
    if (p.align == TextAlign::Right) x = p.box.x - line.width;
    // The first line sets left outright, since every line may start right of 0.
    if (li == 0 || x < left) left = x;
    widest = std::max(widest, line.width);
    const float baseline = top - ascent - float(li) * advance;
    Pen pen{font, size, p.tabularDigits};
    for (size_t i = line.begin; i < line.end;) {
      uint32_t cp = DecodeUtf8(s, i);
      // The offset moves only this glyph; Step adds the same kerning to the advance.
      float kern = IsSpace(cp) || IsIgnored(cp) ? 0 : pen.Kern(cp) + pen.Inset(cp);
      float step = pen.Step(cp);
      if (!IsSpace(cp) && !IsIgnored(cp)) {
        GlyphMetrics g = font.Glyph(cp, size);
        if (g.visible) {
          Vec2 at(x + kern, baseline);
          out.quads.push_back({at + g.quadMin, at + g.quadMax, g.uvMin, g.uvMax});
        }
      }
      x += step;
    }
  }
  out.size = Vec2(widest, blockH);
  out.origin = Vec2(left, top - blockH);
}

Vec2 MeasureText(Font& font, std::string_view s, const TextLayoutParams& p, TextLayout& scratch) {
  LayoutText(font, s, p, scratch);
  return scratch.size;
}

}  // namespace hf
