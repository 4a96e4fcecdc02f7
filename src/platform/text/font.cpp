/*
 * Turns code points into glyph quads backed by one shared distance-field atlas. A font starts with
 * one checked face from OpenFace, and AddFallback may append others. Glyph, Kerning and Prepare go
 * through Lookup, which caches an Entry per code point and calls Rasterise on a miss. Rasterise
 * picks the first face that has the glyph, draws its coverage, converts that to distances and adds
 * the result to the atlas. Glyph then scales the stored base-size numbers to the requested size.
 */
#include "platform/text/font.h"

#include <cstring>

#include "platform/core/file_read.h"
#include "platform/core/log.h"
#include "platform/text/distance_field.h"
#include "platform/text/true_type_tables.h"
#include "platform/text/utf8.h"

// The one translation unit with stb_truetype's code; static so no other library's copy of
// stb can clash with it.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#define STBTT_assert(x) ((void)0)  // fonts are checked first (true_type_tables.h)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace hf {

// The font bytes live beside info because stb_truetype keeps a pointer into them; data must not be
// changed or resized once the face is open.
struct Font::Face {
  std::vector<uint8_t> data;
  TrueTypeTables tables;
  stbtt_fontinfo info{};
  float baseScale = 0;  // font units to atlas pixels

  int GlyphIndex(uint32_t cp) const {
    if (cp > 0x10FFFF) return 0;
    int g = stbtt_FindGlyphIndex(&info, int(cp));
    // Glyph 0 means missing; an index past the face's glyph count is treated the same way, so
    // callers get a number within range.
    return g > 0 && g < tables.numGlyphs() ? g : 0;
  }
};

namespace {

void SetError(std::string* error, const std::string& msg) {
  if (error) *error = msg;
}

}  // namespace

Font::Font() = default;
Font::~Font() = default;

std::unique_ptr<Font::Face> Font::OpenFace(std::vector<uint8_t> data, const std::string& name,
                                           std::string* error) {
  std::string why;
  auto face = std::make_unique<Face>();
  face->data = std::move(data);
  if (!face->tables.Open(face->data, why)) {
    SetError(error, "font " + name + ": " + why);
    return nullptr;
  }
  if (!stbtt_InitFont(&face->info, face->data.data(), 0)) {
    SetError(error, "font " + name + ": missing tables a TrueType font needs");
    return nullptr;
  }
  face->baseScale = stbtt_ScaleForMappingEmToPixels(&face->info, kSdfBaseSize);
  if (!(face->baseScale > 0)) {
    SetError(error, "font " + name + ": bad units per em");
    return nullptr;
  }
  return face;
}

std::shared_ptr<Font> Font::FromMemory(std::vector<uint8_t> data, const std::string& name,
                                       std::string* error) {
  auto face = OpenFace(std::move(data), name, error);
  if (!face) return nullptr;
  std::shared_ptr<Font> font(new Font());
  font->name_ = name;
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &gap);
  // This is one over the units per em: with 1000 units, ascent 800, descent -200 and gap 100 give
  // 0.8, -0.2 and a line height of 1.1.
  float perEm = face->baseScale / kSdfBaseSize;
  font->ascent_ = float(ascent) * perEm;
  font->descent_ = float(descent) * perEm;
  font->lineHeight_ = float(ascent - descent + gap) * perEm;
  if (!(font->lineHeight_ > 0)) {
    font->ascent_ = 0.8f, font->descent_ = -0.2f, font->lineHeight_ = 1.2f;  // a plausible fallback
  }
  font->faces_.push_back(std::move(face));
  return font;
}

std::shared_ptr<Font> Font::Load(const std::string& path, std::string* error) {
  std::vector<uint8_t> data;
  if (std::string why; !ReadRegularFile(path, kAssetFileCap, &data, &why)) {
    SetError(error, "cannot read font file " + path);
    return nullptr;
  }
  return FromMemory(std::move(data), path, error);
}

bool Font::AddFallback(const std::string& path, std::string* error) {
  std::vector<uint8_t> data;
  if (std::string why; !ReadRegularFile(path, kAssetFileCap, &data, &why)) {
    SetError(error, "cannot read font file " + path);
    return false;
  }
  auto face = OpenFace(std::move(data), path, error);
  if (!face) return false;
  // Appended last, so earlier faces keep priority and the face indexes held in cached entries stay
  // right.
  faces_.push_back(std::move(face));
  // Code points that were missing before may now have a face.
  for (auto it = glyphs_.begin(); it != glyphs_.end();)
    it = it->second.glyph == 0 ? glyphs_.erase(it) : std::next(it);
  return true;
}

bool Font::HasGlyph(uint32_t cp) const {
  for (auto& f : faces_)
    if (f->GlyphIndex(cp) != 0) return true;
  return false;
}

Font::Entry Font::Rasterise(uint32_t cp) {
  Entry e;
  e.face = 0;
  for (size_t i = 0; i < faces_.size(); ++i) {
    int g = faces_[i]->GlyphIndex(cp);
    if (g != 0) {
      e.face = int(i);
      e.glyph = g;
      break;
    }
  }
  // A code point no face has draws as the first face's missing-glyph shape.
  Face& face = *faces_[size_t(e.face)];
  int advance = 0, lsb = 0;
  stbtt_GetGlyphHMetrics(&face.info, e.glyph, &advance, &lsb);
  e.advance = float(advance) * face.baseScale;
  // A damaged outline draws nothing rather than reaching outside the font.
  if (!face.tables.GlyphSafe(e.glyph, face.baseScale, SdfAtlas::kWidth - 4 * kSdfPadding)) return e;
  // Coverage first, padded on every side, then the distance field from it.
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&face.info, e.glyph, face.baseScale, face.baseScale, &x0, &y0, &x1, &y1);
  if (x1 <= x0 || y1 <= y0) return e;  // no outline: a space
  int w = x1 - x0 + 2 * kSdfPadding, h = y1 - y0 + 2 * kSdfPadding;
  int xoff = x0 - kSdfPadding, yoff = y0 - kSdfPadding;
  std::vector<uint8_t> coverage(size_t(w) * size_t(h), 0);
  // Drawing starts kSdfPadding rows down and as many pixels in, with the padded w as stride, so
  // the border stays zero and the field has room to fall off outside the outline.
  stbtt_MakeGlyphBitmap(&face.info, &coverage[size_t(kSdfPadding) * size_t(w) + kSdfPadding],
                        x1 - x0, y1 - y0, w, face.baseScale, face.baseScale, e.glyph);
  std::vector<uint8_t> sdf =
      DistanceField::FromCoverage(coverage.data(), w, h, kSdfOnEdge, kSdfDistScale);
  if (atlas_.Add(sdf.data(), w, h, e.rect)) {
    e.visible = true;
    // The bitmap's y runs down and the quad's runs up, so the y ends are negated and swapped: a
    // box from (2, -30) to (22, 0) gives w 36, h 46, xoff -6 and yoff -38, hence a quad from (-6,
    // -8) to (30, 38).
    e.quadMin = Vec2(float(xoff), -float(yoff + h));
    e.quadMax = Vec2(float(xoff + w), -float(yoff));
  } else if (!reportedFull_) {
    // Later failures stay quiet. The entry is still returned and cached with its advance, so the
    // text keeps its spacing around the undrawn glyph.
    reportedFull_ = true;
    HF_ERROR("font %s: glyph atlas is full; further new glyphs are not drawn", name_.c_str());
  }
  return e;
}

const Font::Entry& Font::Lookup(uint32_t cp) {
  auto it = glyphs_.find(cp);
  if (it != glyphs_.end()) return it->second;
  return glyphs_.emplace(cp, Rasterise(cp)).first->second;
}

GlyphMetrics Font::Glyph(uint32_t cp, float size) {
  const Entry& e = Lookup(cp);
  float s = size / kSdfBaseSize;
  GlyphMetrics m;
  m.advance = e.advance * s;
  m.visible = e.visible;
  if (e.visible) {
    m.quadMin = e.quadMin * s;
    m.quadMax = e.quadMax * s;
    m.uvMin = Vec2(float(e.rect.x), float(e.rect.y));
    m.uvMax = Vec2(float(e.rect.x + e.rect.width), float(e.rect.y + e.rect.height));
  }
  return m;
}

void Font::Prepare(std::string_view utf8) {
  for (size_t i = 0; i < utf8.size();) Lookup(DecodeUtf8(utf8, i));
}

float Font::Kerning(uint32_t left, uint32_t right, float size) {
  // The second Lookup may insert and rehash, but unordered_map keeps references to its elements
  // valid, so a survives it.
  const Entry& a = Lookup(left);
  const Entry& b = Lookup(right);
  // Glyph numbers belong to their own face, so a pair from two faces has no common kerning entry.
  if (a.face != b.face || a.face < 0) return 0;
  const Face& face = *faces_[size_t(a.face)];
  int k = face.tables.Kerning(a.glyph, b.glyph);
  // At 1000 units per em, -50 units at size 40 give -50 * 0.048 * 40 / 48, which is -2.
  return float(k) * face.baseScale * (size / kSdfBaseSize);
}

}  // namespace hf
