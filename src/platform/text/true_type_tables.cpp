/*
 * Validates a font's structure once on opening, checks single outlines on demand and looks up
 * kerning pairs. Opening must succeed first, because it fills the table spans and glyph count that
 * the later calls index with. Reads go through a bounds-checked reader whose failure flag stays
 * set, so code can do several reads and test the flag once at the end. Outline results are cached
 * per glyph, so even const calls write to shared state and need a lock if threads share the
 * object.
 */
#include "platform/text/true_type_tables.h"

#include <cstring>

namespace hf {

namespace {
constexpr int kMaxNesting = 8;              // components inside components
constexpr uint32_t kMaxPairLookups = 4096;  // pair-adjustment subtables worth searching
}  // namespace

uint8_t TrueTypeTables::Reader::u8(size_t at) const {
  // The comma expression clears ok and then returns 0.
  if (at >= n) return ok = false, 0;
  return d[at];
}
uint16_t TrueTypeTables::Reader::u16(size_t at) const {
  // The second test catches an offset so large that adding 2 wraps around.
  if (at + 2 > n || at + 2 < at) return ok = false, 0;
  return uint16_t(d[at] << 8 | d[at + 1]);
}
uint32_t TrueTypeTables::Reader::u32(size_t at) const {
  if (at + 4 > n || at + 4 < at) return ok = false, 0;
  return uint32_t(d[at]) << 24 | uint32_t(d[at + 1]) << 16 | uint32_t(d[at + 2]) << 8 | d[at + 3];
}

// Needs tables_ to have been checked against the file size, since memcmp reads the records
// directly. The first record with the tag decides, and a zero length counts as missing.
bool TrueTypeTables::Find(const char* tag, Span& out) const {
  for (size_t t = 0; t < tables_; ++t) {
    size_t rec = 12 + t * 16;
    if (std::memcmp(r_.d + rec, tag, 4) == 0) {
      out = {r_.u32(rec + 8), r_.u32(rec + 12)};
      return out.len > 0;
    }
  }
  out = {};
  return false;
}

bool TrueTypeTables::Open(const std::vector<uint8_t>& data, std::string& why) {
  r_ = {data.data(), data.size()};
  if (data.size() < 12) return why = "too short to be a font", false;
  uint32_t version = r_.u32(0);
  if (version == 0x74746366) return why = "font collections are not supported", false;  // 'ttcf'
  if (version == 0x4F54544F) return why = "CFF outlines are not supported", false;      // 'OTTO'
  if (version != 0x00010000 && version != 0x74727565) return why = "not a TrueType font", false;
  tables_ = r_.u16(4);
  // Records of 16 bytes follow a 12-byte header, so 10 tables need 172 bytes. This must hold
  // before the loop below and Find touch the records.
  if (tables_ == 0 || 12 + tables_ * 16 > data.size())
    return why = "damaged table directory", false;
  for (size_t t = 0; t < tables_; ++t) {
    // 64-bit sums, so two large 32-bit values cannot wrap to a small end.
    uint64_t off = r_.u32(12 + t * 16 + 8), len = r_.u32(12 + t * 16 + 12);
    if (off + len > data.size()) return why = "a table runs past the end of the file", false;
  }
  const struct {
    const char* tag;
    Span* span;
    // The minimum lengths cover the fixed fields read below, such as the two bytes at offset 34 of
    // hhea, which end at 36.
    size_t minLen;
  } required[] = {{"head", &head_, 54}, {"hhea", &hhea_, 36}, {"maxp", &maxp_, 6},
                  {"hmtx", &hmtx_, 4},  {"loca", &loca_, 4},  {"glyf", &glyf_, 1},
                  {"cmap", &cmap_, 4}};
  for (const auto& t : required)
    if (!Find(t.tag, *t.span) || t.span->len < t.minLen)
      return why = std::string("missing or short '") + t.tag + "' table", false;
  // Both kerning tables are optional: a missing one leaves an empty span, which Kerning tests by
  // its length.
  Find("kern", kern_);
  Find("GPOS", gpos_);

  if (uint16_t em = r_.u16(head_.off + 18); em < 16 || em > 16384)
    return why = "bad units per em", false;
  locFormat_ = r_.s16(head_.off + 50);
  if (locFormat_ != 0 && locFormat_ != 1) return why = "unknown glyph location format", false;
  numGlyphs_ = r_.u16(maxp_.off + 4);
  if (numGlyphs_ == 0) return why = "no glyphs", false;
  // There is one more entry than there are glyphs, because a glyph ends where the next one starts.
  // 100 glyphs need 202 bytes in the short format or 404 in the long one.
  if (loca_.len < size_t(numGlyphs_ + 1) * (locFormat_ ? 4 : 2))
    return why = "glyph locations cut short", false;
  // The first longMetrics glyphs have 4 bytes each and the rest only 2: 100 glyphs with 3 long
  // entries need 12 + 194 = 206 bytes.
  size_t longMetrics = r_.u16(hhea_.off + 34);
  if (longMetrics == 0 || longMetrics > size_t(numGlyphs_) ||
      hmtx_.len < longMetrics * 4 + (size_t(numGlyphs_) - longMetrics) * 2)
    return why = "damaged horizontal metrics", false;
  if (!CheckCmap(why)) return false;
  // Damage here does not reject the font; it only makes Kerning return 0.
  gposOk_ = gpos_.len > 0 && CheckGpos();
  // Outlines start as unknown and are checked when first asked for, so one bad glyph does not fail
  // the whole font.
  height_.assign(size_t(numGlyphs_), -2);
  return true;
}

// Every character map stb_truetype may pick (Unicode platform, or Windows Unicode) must be
// readable in full, and there must be one.
bool TrueTypeTables::CheckCmap(std::string& why) const {
  const size_t base = cmap_.off, end = cmap_.off + cmap_.len;
  size_t count = r_.u16(base + 2);
  if (4 + count * 8 > cmap_.len) return why = "damaged character map", false;
  bool any = false;
  for (size_t i = 0; i < count; ++i) {
    size_t rec = base + 4 + 8 * i;
    uint16_t platform = r_.u16(rec), encoding = r_.u16(rec + 2);
    bool used = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
    if (!used) continue;
    any = true;
    size_t at = base + r_.u32(rec + 4);
    if (at >= end || !CheckSubtable(at, end)) return why = "damaged character map", false;
  }
  if (!any) return why = "no Unicode character map", false;
  return true;
}

bool TrueTypeTables::CheckSubtable(size_t at, size_t end) const {
  // This reader stops at the end of the character map table, so a read into a following table
  // fails too.
  Reader r{r_.d, end};
  switch (r.u16(at)) {
    case 0:
      return r.u16(at + 2) >= 6 && at + r.u16(at + 2) <= end && r.ok;
    case 6:
      return at + 10 + size_t(r.u16(at + 8)) * 2 <= end && r.ok;
    case 12:
    case 13:
      // The group count is a full 32-bit value, so the product is taken in 64 bits to avoid
      // wrapping.
      return at + 16 + uint64_t(r.u32(at + 12)) * 12 <= end && r.ok;
    case 4: {
      // The file stores twice the segment count. Each segment has 8 bytes over four arrays, beside
      // 16 bytes of header and padding.
      size_t segs = r.u16(at + 6) / 2;
      if (segs == 0 || at + 16 + segs * 8 > end) return false;
      // The binary-search fields must agree with the segment count, or the search strays.
      size_t range = r.u16(at + 8) / 2, selector = r.u16(at + 10), shift = r.u16(at + 12) / 2;
      // range: the largest power of two not above the count; selector: its log2.
      if (range == 0 || range > segs || range * 2 <= segs || selector > 15 ||
          (size_t(1) << selector) != range || shift != segs - range)
        return false;
      // Two padding bytes follow the end codes; the start codes and deltas, 2 bytes each per
      // segment, come before the offsets.
      const size_t ends = at + 14, starts = ends + segs * 2 + 2, offsets = starts + segs * 4;
      for (size_t s = 0; s < segs; ++s) {
        uint16_t last = r.u16(ends + s * 2), first = r.u16(starts + s * 2),
                 ro = r.u16(offsets + s * 2);
        // With an offset of 0 the glyph comes from the delta alone, so there is no array to check.
        // Otherwise the offset counts from its own position in the file.
        if (ro == 0 || last < first) continue;
        if (offsets + s * 2 + ro + size_t(last - first) * 2 + 2 > end) return false;
      }
      return r.ok;
    }
    default:
      return false;  // formats stb_truetype cannot read
  }
}

// The lookup list and the pair-adjustment subtables' headers lie inside the table, and there
// are not so many that a search could take forever.
bool TrueTypeTables::CheckGpos() const {
  Reader r{r_.d, gpos_.off + gpos_.len};
  size_t base = gpos_.off;
  if (r.u16(base) != 1 || r.u16(base + 2) != 0) return false;
  size_t list = base + r.u16(base + 8);
  size_t lookups = r.u16(list);
  uint32_t pairTables = 0;
  for (size_t i = 0; i < lookups && r.ok; ++i) {
    size_t lookup = list + r.u16(list + 2 + 2 * i);
    if (r.u16(lookup) != 2) continue;
    size_t subtables = r.u16(lookup + 4);
    pairTables += uint32_t(subtables);
    if (pairTables > kMaxPairLookups) return false;
    // The value is dropped; the read is the check. If the last subtable offset is in bounds, so
    // are those before it.
    r.u16(lookup + 6 + 2 * (subtables ? subtables - 1 : 0));
  }
  return r.ok;
}

bool TrueTypeTables::GlyphRange(int g, size_t& start, size_t& end) const {
  if (locFormat_ == 0) {
    // The short format stores half the byte offset.
    start = size_t(r_.u16(loca_.off + size_t(g) * 2)) * 2;
    end = size_t(r_.u16(loca_.off + size_t(g) * 2 + 2)) * 2;
  } else {
    start = r_.u32(loca_.off + size_t(g) * 4);
    end = r_.u32(loca_.off + size_t(g) * 4 + 4);
  }
  return start <= end && end <= glyf_.len;
}

// Gives 0 for a simple or empty outline, one more than the deepest component for a composite, and
// -1 for a rejected glyph. The result is cached, so shared components are walked only once.
int TrueTypeTables::Height(int g, int depth) const {
  if (g < 0 || g >= numGlyphs_ || depth > kMaxNesting) return -1;
  int8_t& memo = height_[size_t(g)];
  if (memo == -3) return -1;  // a component that contains itself
  if (memo != -2) return memo;
  // Marked before recursing: if A uses B and B uses A, the second visit to A finds -3 and fails
  // instead of looping.
  memo = -3;
  int result = -1;
  size_t start, end;
  if (GlyphRange(g, start, end)) {
    // Reads end at this glyph's own data, not at the end of the file.
    Reader r{r_.d, glyf_.off + end};
    const size_t p = glyf_.off + start, len = end - start;
    int contours = len == 0 ? 0 : r.s16(p);
    if (len == 0) {
      result = 0;  // no outline (a space)
    } else if (len < 10 || r.s16(p + 2) > r.s16(p + 6) || r.s16(p + 4) > r.s16(p + 8)) {
      // An outline needs its 10-byte header and a box whose minimum is not above its maximum;
      // GlyphSafe relies on this for sizes that are not negative.
      result = -1;
    } else if (contours > 0) {
      // Contour ends strictly rising, then flags and coordinates for every point.
      size_t n = size_t(contours);
      // Starting at -1 lets the first contour end at point 0. Ends of 3 and 7 mean 8 points.
      int last = -1;
      bool rising = true;
      for (size_t c = 0; c < n; ++c) {
        int e = r.u16(p + 10 + 2 * c);
        rising = rising && e > last;
        last = e;
      }
      size_t points = size_t(last) + 1;
      size_t q = p + 10 + 2 * n;
      q += 2 + r.u16(q);  // skip the instructions
      size_t coords = 0;
      for (size_t i = 0; i < points && r.ok && rising;) {
        uint8_t f = r.u8(q++);
        size_t repeat = (f & 8) ? r.u8(q++) : 0;
        // Each axis takes one byte, none when the value repeats, or two. Bit 8 makes a flag cover
        // further points: flag 8 with a repeat of 3 covers four points of 4 bytes, adding 16.
        for (size_t k = 0; k <= repeat && i < points; ++k, ++i)
          coords += ((f & 2) ? 1 : (f & 16) ? 0 : 2) + ((f & 4) ? 1 : (f & 32) ? 0 : 2);
      }
      // The coordinates are not read, only counted, and must fit between the last flag and the
      // glyph's end.
      result = r.ok && rising && q + coords <= glyf_.off + end ? 0 : -1;
    } else if (contours < 0) {
      // Components: each placed by x/y offsets, each a safe glyph itself.
      size_t q = p + 10;
      int deepest = 0;
      bool more = true, fine = true;
      while (more && fine) {
        uint16_t flags = r.u16(q), component = r.u16(q + 2);
        q += 4;
        // Bit 1 selects 16-bit offsets over 8-bit ones. The next line skips the transform: one
        // scale, two scales or a full 2x2 matrix.
        q += (flags & 1) ? 4 : 2;
        q += (flags & 8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0;
        int h = component < 0x8000 ? Height(component, depth + 1) : -1;
        // Bit 2 says the arguments are offsets, not point numbers. As q moves on each round, a
        // list without an end runs out of data and stops.
        fine = r.ok && (flags & 2) && q <= glyf_.off + end && h >= 0;
        deepest = h > deepest ? h : deepest;
        more = flags & 0x20;
      }
      // Tested again here because a cached component returns its height without passing the depth
      // test at the top.
      result = fine && deepest + 1 <= kMaxNesting ? deepest + 1 : -1;
    } else {
      result = 0;
    }
  }
  memo = int8_t(result);
  return result;
}

bool TrueTypeTables::GlyphSafe(int g, float scale, int maxPixels) const {
  // Comes first because a result of 0 or more proves the glyph's range and header, so GlyphRange's
  // return value can be ignored below.
  if (Height(g, 0) < 0) return false;
  size_t start, end;
  GlyphRange(g, start, end);
  if (start == end) return true;
  const size_t p = glyf_.off + start;
  // The subtraction is done in int, so a box spanning all 16-bit values does not overflow. A width
  // of 2048 units at scale 0.05 is 102.4 pixels, too wide for a limit of 100.
  float w = float(r_.s16(p + 6) - r_.s16(p + 2)) * scale,
        h = float(r_.s16(p + 8) - r_.s16(p + 4)) * scale;
  return w <= float(maxPixels) && h <= float(maxPixels);
}

namespace {

// Index of a glyph in a coverage table, -1 when absent.
int CoverageIndex(const auto& r, size_t t, int g) {
  uint16_t format = r.u16(t), count = r.u16(t + 2);
  int lo = 0, hi = int(count) - 1;
  // The search relies on ascending glyph ids; a failed read ends it.
  while (lo <= hi && r.ok) {
    int m = (lo + hi) / 2;
    if (format == 1) {
      int id = r.u16(t + 4 + 2 * size_t(m));
      if (g == id) return m;
      if (g < id)
        hi = m - 1;
      else
        lo = m + 1;
    } else if (format == 2) {
      size_t rec = t + 4 + 6 * size_t(m);
      int first = r.u16(rec), last = r.u16(rec + 2);
      // Ranges carry the index of their first glyph: glyph 12 in a range 10 to 15 starting at
      // index 4 has index 6.
      if (g >= first && g <= last) return r.u16(rec + 4) + g - first;
      if (g < first)
        hi = m - 1;
      else
        lo = m + 1;
    } else {
      return -1;
    }
  }
  return -1;
}

// Class of a glyph in a class definition: 0 when unlisted, -1 when unreadable.
int ClassOf(const auto& r, size_t t, int g) {
  uint16_t format = r.u16(t);
  if (format == 1) {
    int first = r.u16(t + 2), count = r.u16(t + 4);
    // Format 1 lists one class per consecutive glyph from first on; glyphs outside that run belong
    // to class 0, which can have kerning of its own.
    return g >= first && g < first + count ? r.u16(t + 6 + 2 * size_t(g - first)) : 0;
  }
  if (format != 2) return -1;
  int lo = 0, hi = int(r.u16(t + 2)) - 1;
  while (lo <= hi && r.ok) {
    int m = (lo + hi) / 2;
    size_t rec = t + 4 + 6 * size_t(m);
    int first = r.u16(rec), last = r.u16(rec + 2);
    if (g >= first && g <= last) return r.u16(rec + 4);
    if (g < first)
      hi = m - 1;
    else
      lo = m + 1;
  }
  return 0;
}

}  // namespace

// Walks the lookups in file order and stops at the first subtable that settles the pair. Call it
// only when gposOk_ is set, since the check behind that flag limits how many subtables are
// searched.
int TrueTypeTables::GposKerning(int g1, int g2) const {
  Reader r{r_.d, gpos_.off + gpos_.len};
  const size_t list = gpos_.off + r.u16(gpos_.off + 8);
  size_t lookups = r.u16(list);
  for (size_t i = 0; i < lookups && r.ok; ++i) {
    size_t lookup = list + r.u16(list + 2 + 2 * i);
    if (r.u16(lookup) != 2) continue;
    size_t subtables = r.u16(lookup + 4);
    for (size_t s = 0; s < subtables && r.ok; ++s) {
      size_t t = lookup + r.u16(lookup + 6 + 2 * s);
      int cov = CoverageIndex(r, t + r.u16(t + 2), g1);
      if (cov < 0) continue;
      // Only the plain case: an x advance on the first glyph, nothing on the second.
      if (r.u16(t + 4) != 4 || r.u16(t + 6) != 0) return 0;
      if (r.u16(t) == 1) {
        if (cov >= r.u16(t + 8)) return 0;
        size_t set = t + r.u16(t + 10 + 2 * size_t(cov));
        int lo = 0, hi = int(r.u16(set)) - 1;
        while (lo <= hi && r.ok) {
          int m = (lo + hi) / 2;
          int second = r.u16(set + 2 + 4 * size_t(m));
          if (second == g2) return r.ok ? r.s16(set + 4 + 4 * size_t(m)) : 0;
          if (g2 < second)
            hi = m - 1;
          else
            lo = m + 1;
        }
        continue;  // not paired here: a later subtable (by classes) may have it
      }
      if (r.u16(t) == 2) {
        int c1 = ClassOf(r, t + r.u16(t + 8), g1), c2 = ClassOf(r, t + r.u16(t + 10), g2);
        int n1 = r.u16(t + 12), n2 = r.u16(t + 14);
        if (c1 < 0 || c1 >= n1 || c2 < 0 || c2 >= n2) return 0;
        // A row per first class, a column per second: with 5 columns, classes 2 and 3 give entry
        // 13, at byte 42. A value of 0 ends the search too.
        int v = r.s16(t + 16 + 2 * (size_t(c1) * size_t(n2) + size_t(c2)));
        return r.ok ? v : 0;
      }
      return 0;
    }
  }
  return 0;
}

int TrueTypeTables::KernKerning(int g1, int g2) const {
  Reader r{r_.d, kern_.off + kern_.len};
  const size_t k = kern_.off;
  if (r.u16(k + 2) < 1 || r.u16(k + 8) != 1) return 0;  // first subtable: horizontal, format 0
  // Pairs are ordered by left glyph, then right, so both fit one 32-bit key: 36 and 57 give
  // 2359353.
  uint32_t needle = uint32_t(g1) << 16 | uint32_t(g2);
  int lo = 0, hi = int(r.u16(k + 10)) - 1;
  while (lo <= hi && r.ok) {
    int m = (lo + hi) / 2;
    uint32_t straw = r.u32(k + 18 + 6 * size_t(m));
    // The adjustment follows the 4-byte key in each 6-byte record.
    if (straw == needle) return r.ok ? r.s16(k + 22 + 6 * size_t(m)) : 0;
    if (needle < straw)
      hi = m - 1;
    else
      lo = m + 1;
  }
  return 0;
}

int TrueTypeTables::Kerning(int g1, int g2) const {
  if (g1 <= 0 || g2 <= 0 || g1 >= numGlyphs_ || g2 >= numGlyphs_) return 0;
  // A font with a GPOS table never falls back to kern, even if GPOS is damaged or lacks the pair.
  if (gpos_.len > 0) return gposOk_ ? GposKerning(g1, g2) : 0;
  return kern_.len > 0 ? KernKerning(g1, g2) : 0;
}

}  // namespace hf
