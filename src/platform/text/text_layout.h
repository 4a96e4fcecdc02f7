#pragma once
// Text layout: turns a UTF-8 string into glyph quads inside a box, for UI texts and the 3D
// score text alike.
//
// Units are the box's local units (UI: canvas units; 3D: whatever the caller scales by).
// The box spans (0, 0) to (width, height) with y up. A box of width 0 does not wrap, and a
// zero-sized box still aligns around its origin: centred text is centred on x = 0, top text
// hangs below y = 0, and so on, which is what an anchored 3D text wants.
//
// "\n" breaks a line. With wrap on and a width given, lines break at spaces; a word wider
// than the box breaks between characters. Each line advances LineHeight(fontSize) *
// lineSpacing; the block's height is (lines - 1) * that advance + ascent - descent.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace hf {

class Font;

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

struct TextLayoutParams {
  float fontSize = 40;  // em size in box units
  Vec2 box{0, 0};       // width, height
  TextAlign align = TextAlign::Center;
  TextVAlign valign = TextVAlign::Middle;
  float lineSpacing = 1;
  bool wrap = true;
  // Every digit takes the widest digit's advance, unkerned, its glyph centred in it: numbers
  // keep even gaps ("44" like "14") and a changing score does not jiggle.
  bool tabularDigits = true;
};

// One glyph to draw. min/max: the quad in box units (y up). uvMin is the atlas pixel at the
// quad's top-left corner (min.x, max.y) and uvMax at its bottom-right (max.x, min.y); atlas
// pixels, so divide by the font's atlasWidth()/atlasHeight() when drawing (the atlas may grow
// between layout and drawing, and pixel coordinates survive that).
struct GlyphQuad {
  Vec2 min{0}, max{0};
  Vec2 uvMin{0}, uvMax{0};
};

struct TextLine {
  uint32_t begin = 0, end = 0;  // byte range of the line's text (trailing spaces left out)
  float width = 0;
};

struct TextLayout {
  std::vector<GlyphQuad> quads;
  std::vector<TextLine> lines;
  Vec2 size{0};    // measured: the widest line and the block's height
  Vec2 origin{0};  // lower-left corner of the measured block, in box units
  void Clear() {
    quads.clear();
    lines.clear();
    size = origin = Vec2(0);
  }
};

// Lays the text out into `out`, reusing its buffers (no allocation once they are warm).
void LayoutText(Font& font, std::string_view utf8, const TextLayoutParams& params, TextLayout& out);

// The same with the parameters spelled out.
inline void LayoutText(Font& font, std::string_view utf8, float fontSize, Vec2 box, TextAlign align,
                       TextVAlign valign, float lineSpacing, bool wrap, TextLayout& out) {
  TextLayoutParams p;
  p.fontSize = fontSize;
  p.box = box;
  p.align = align;
  p.valign = valign;
  p.lineSpacing = lineSpacing;
  p.wrap = wrap;
  LayoutText(font, utf8, p, out);
}

// The measured size alone.
Vec2 MeasureText(Font& font, std::string_view utf8, const TextLayoutParams& params,
                 TextLayout& scratch);

}  // namespace hf
