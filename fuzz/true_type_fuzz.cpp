// The font tables the game reads before the rasteriser sees a font.
#include "platform/text/true_type_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> font(data, data + size);
  hf::TrueTypeTables tables;
  std::string why;
  if (!tables.Open(font, why)) return 0;
  const int glyphs = tables.numGlyphs() < 64 ? tables.numGlyphs() : 64;
  for (int g = 0; g < glyphs; ++g) {
    tables.GlyphSafe(g, 0.05f, 512);
    tables.Kerning(g, (g * 7 + 1) % (glyphs ? glyphs : 1));
  }
  return 0;
}
