#pragma once
// Font: a TrueType face (plus optional fallback faces, such as the icon font for code points
// the text face lacks) and the signed-distance-field atlas its glyphs are drawn from.
//
// Glyphs are rasterised once, at kSdfBaseSize pixels per em, the first time they are asked
// for; any drawing size scales the same atlas entry, so a 140-unit score and a 28-unit label
// come from one bitmap. Sizes are em sizes: fontSize 40 means 40 units per em.
//
// Atlas values: kSdfOnEdge (128) is the glyph outline, larger is inside; one step of the
// 0..255 value is 1 / kSdfDistScale atlas pixels of distance, so the field spans
// kSdfPadding atlas pixels on each side of the outline. A shader takes alpha as
// smoothstep(0.5 - w, 0.5 + w, value) with value in 0..1 and w half a screen pixel in value
// units: w = 0.5 * (kSdfDistScale / 255) / (screen pixels per atlas pixel), or simply
// 0.5 * fwidth(value).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/text/sdf_atlas.h"

namespace hf {

// One glyph at a given size. Positions are in the size's units, y up, relative to the pen
// on the baseline. uvMin/uvMax are atlas pixels (x right, y from the first row): uvMin is the
// atlas point at the quad's top-left corner, uvMax at its bottom-right.
struct GlyphMetrics {
  float advance = 0;
  Vec2 quadMin{0};  // lower-left of the quad (padding included)
  Vec2 quadMax{0};  // upper-right
  Vec2 uvMin{0};
  Vec2 uvMax{0};
  bool visible = false;  // false for spaces and code points no face has
};

class Font {
 public:
  static constexpr float kSdfBaseSize = 48;
  static constexpr int kSdfPadding = 8;
  static constexpr int kSdfOnEdge = 128;
  static constexpr float kSdfDistScale = float(kSdfOnEdge) / float(kSdfPadding);

  // A font from a TTF file; nullptr and a message naming the file when it cannot be used.
  static std::shared_ptr<Font> Load(const std::string& path, std::string* error);
  static std::shared_ptr<Font> FromMemory(std::vector<uint8_t> data, const std::string& name,
                                          std::string* error);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // A face consulted for code points the earlier faces lack (glyphs share this atlas).
  bool AddFallback(const std::string& path, std::string* error);

  const std::string& name() const { return name_; }
  bool HasGlyph(uint32_t codepoint) const;

  // Vertical metrics of the first face at an em size: ascent above the baseline (positive),
  // descent below it (negative), and the baseline-to-baseline distance.
  float Ascent(float size) const { return ascent_ * size; }
  float Descent(float size) const { return descent_ * size; }
  float LineHeight(float size) const { return lineHeight_ * size; }

  // Rasterises the glyph on first use (the atlas may grow and its version change).
  GlyphMetrics Glyph(uint32_t codepoint, float size);
  float Kerning(uint32_t left, uint32_t right, float size);
  // Rasterises every character of a string now (a loading screen), so that the first frame
  // that shows them does not pay for it.
  void Prepare(std::string_view utf8);

  const uint8_t* atlasPixels() const { return atlas_.pixels(); }  // one byte a pixel
  int atlasWidth() const { return atlas_.width(); }
  int atlasHeight() const { return atlas_.height(); }
  uint64_t atlasVersion() const { return atlas_.version(); }
  size_t glyphCount() const { return glyphs_.size(); }
  size_t faceCount() const { return faces_.size(); }

 private:
  struct Face;
  struct Entry {  // at kSdfBaseSize
    float advance = 0;
    Vec2 quadMin{0}, quadMax{0};
    AtlasRect rect;
    bool visible = false;
    int face = -1;
    int glyph = 0;
  };
  Font();
  static std::unique_ptr<Face> OpenFace(std::vector<uint8_t> data, const std::string& name,
                                        std::string* error);
  const Entry& Lookup(uint32_t codepoint);
  Entry Rasterise(uint32_t codepoint);

  std::string name_;
  std::vector<std::unique_ptr<Face>> faces_;
  float ascent_ = 0, descent_ = 0, lineHeight_ = 0;  // per unit of em size
  SdfAtlas atlas_;
  std::unordered_map<uint32_t, Entry> glyphs_;
  bool reportedFull_ = false;
};

}  // namespace hf
