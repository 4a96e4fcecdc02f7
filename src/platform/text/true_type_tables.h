#pragma once
// TrueTypeTables: the tables of a TrueType font, checked before stb_truetype reads them.
// stb_truetype trusts every offset in a font, so a damaged file could make it read outside
// the data, recurse without end or ask for absurd memory. Open() checks what it reads up
// front (table directory, sizes, glyph index, metrics and character maps); GlyphSafe()
// checks one glyph's outline, components included, before it is rasterised; Kerning() reads
// pair adjustments itself with bounds checks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace hf {

class TrueTypeTables {
 public:
  // `data` must outlive this object.
  bool Open(const std::vector<uint8_t>& data, std::string& why);

  int numGlyphs() const { return numGlyphs_; }
  // The outline lies inside the font, nests at most a few components deep, and its box fits
  // in maxPixels at `scale` (pixels per font unit).
  bool GlyphSafe(int glyph, float scale, int maxPixels) const;
  // Horizontal adjustment between two glyphs in font units: 0 when none, or when the
  // kerning data is damaged.
  int Kerning(int left, int right) const;

 private:
  struct Span {
    size_t off = 0, len = 0;
  };
  // Bounds-checked big-endian reads: a read outside [0, size) gives 0 and clears ok.
  struct Reader {
    const uint8_t* d;
    size_t n;
    mutable bool ok = true;
    uint8_t u8(size_t at) const;
    uint16_t u16(size_t at) const;
    int16_t s16(size_t at) const { return int16_t(u16(at)); }
    uint32_t u32(size_t at) const;
  };
  bool Find(const char* tag, Span& out) const;
  bool CheckCmap(std::string& why) const;
  bool CheckSubtable(size_t at, size_t end) const;
  bool CheckGpos() const;
  int Height(int glyph, int depth) const;  // component nesting; -1 when unsafe
  bool GlyphRange(int glyph, size_t& start, size_t& end) const;
  int GposKerning(int left, int right) const;
  int KernKerning(int left, int right) const;

  Reader r_{nullptr, 0};
  size_t tables_ = 0;
  Span head_, hhea_, maxp_, hmtx_, loca_, glyf_, cmap_, kern_, gpos_;
  int numGlyphs_ = 0, locFormat_ = 0;
  bool gposOk_ = false;
  mutable std::vector<int8_t> height_;  // per glyph: -2 unknown, -3 in progress, -1 unsafe
};

}  // namespace hf
