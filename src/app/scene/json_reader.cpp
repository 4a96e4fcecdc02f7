/*
 * Reads a parsed JSON document through small cursor objects, each holding a node, its path and
 * shared ownership of the document, file name and error text. A cursor for a child shares that
 * error, so a failure anywhere shows in ok() on all of them. The first failure is kept; after it,
 * reads return zeros, fallbacks or empty values without touching the document. Callers can
 * therefore read a whole section in a row and check ok() once, before they use the values.
 */
#include "app/scene/json_reader.h"

#include <cstdio>

namespace hf::app {

using nlohmann::json;

namespace {
// Stands in wherever a node is absent, so node_ is never null and the type checks on it simply
// answer no.
const json kNull;

// %g keeps messages short: 1000 prints as "1000" and 0.5 as "0.5", with at most six significant
// digits.
std::string Number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

bool Numbers(const json& j, size_t count) {
  if (!j.is_array() || j.size() != count) return false;
  for (const json& v : j)
    if (!v.is_number()) return false;
  return true;
}
}  // namespace

// Both ends are allowed. On false the error is already recorded, so callers only need to return
// their empty value.
bool JsonReader::InRange(const json& number, Range range, const std::string& where) {
  // Checked as a double: a float conversion of a value beyond float's range is undefined.
  double v = number.get<double>();
  if (v >= range.lo && v <= range.hi) return true;
  Fail(where,
       "must be from " + Number(range.lo) + " to " + Number(range.hi) + ", not " + Number(v));
  return false;
}

JsonReader JsonReader::Parse(const std::string& text, const std::string& file) {
  auto doc = std::make_shared<json>(json::parse(text, nullptr, /*allow_exceptions=*/false));
  auto error = std::make_shared<std::string>();
  auto f = std::make_shared<std::string>(file);
  if (doc->is_discarded()) {
    *error = file + ": not valid JSON";
    // With the error set, ok() is false from the start, and each later read on this reader gives
    // up at once.
    return JsonReader(&kNull, "", error, f, doc);
  }
  if (!doc->is_object()) *error = file + ": the top level must be an object";
  return JsonReader(doc.get(), "", error, f, doc);
}

// `node` points into `doc`, or at kNull; holding doc_ keeps the tree alive even after the reader
// it came from is gone.
JsonReader::JsonReader(const json* node, std::string path, std::shared_ptr<std::string> error,
                       std::shared_ptr<std::string> file, std::shared_ptr<json> doc)
    : node_(node),
      path_(std::move(path)),
      error_(std::move(error)),
      file_(std::move(file)),
      doc_(std::move(doc)) {}

// Later failures are often only consequences of the first, so they are dropped and the message
// names the original place.
void JsonReader::Fail(const std::string& where, const std::string& what) {
  if (!error_->empty()) return;
  *error_ = *file_ + ": " + (where.empty() ? "(top level)" : where) + ": " + what;
}

std::string JsonReader::Sub(const char* key) const {
  return path_.empty() ? key : path_ + "." + key;
}

// A key whose value is null counts as present, so the overloads with a fallback report a wrong
// type for it instead of using the fallback.
bool JsonReader::Has(const char* key) const { return node_->is_object() && node_->contains(key); }

// A null result means an earlier failure, a required key now reported as missing, or an optional
// key that is absent. The presence test must precede the const operator[], which is undefined for
// an absent key.
const json* JsonReader::Get(const char* key, bool required) {
  if (!ok()) return nullptr;
  if (!node_->is_object() || !node_->contains(key)) {
    if (required) Fail(Sub(key), "missing");
    return nullptr;
  }
  return &(*node_)[key];
}

JsonReader JsonReader::Object(const char* key) {
  const json* j = Get(key, true);
  if (j && !j->is_object()) Fail(Sub(key), "expected an object");
  // On failure the child still carries its proper path and the shared error, so callers can go on
  // without a check.
  return JsonReader(ok() && j ? j : &kNull, Sub(key), error_, file_, doc_);
}

JsonReader JsonReader::Array(const char* key) {
  const json* j = Get(key, true);
  if (j && !j->is_array()) Fail(Sub(key), "expected an array");
  return JsonReader(ok() && j ? j : &kNull, Sub(key), error_, file_, doc_);
}

size_t JsonReader::size() const { return node_->is_array() ? node_->size() : 0; }

// An index past the end records nothing by itself; the first required read on the result does, as
// in "balls[3].size: missing". StringAt and FloatAt fail straight away instead.
JsonReader JsonReader::At(size_t i) {
  std::string p = path_ + "[" + std::to_string(i) + "]";
  if (!ok() || !node_->is_array() || i >= node_->size())
    return JsonReader(&kNull, p, error_, file_, doc_);
  return JsonReader(&(*node_)[i], p, error_, file_, doc_);
}

float JsonReader::Float(const char* key, Range range) {
  const json* j = Get(key, true);
  if (!j) return 0;
  if (!j->is_number()) {
    Fail(Sub(key), "expected a number");
    return 0;
  }
  return InRange(*j, range, Sub(key)) ? j->get<float>() : 0;
}

float JsonReader::Float(const char* key, float fallback, Range range) {
  return Has(key) ? Float(key, range) : fallback;
}

// A number written with a decimal point is refused even when whole, so 2.0 fails where 2 passes.
// The range is checked before the value is narrowed to int.
int JsonReader::Int(const char* key, Range range) {
  const json* j = Get(key, true);
  if (!j) return 0;
  if (!j->is_number_integer()) {
    Fail(Sub(key), "expected a whole number");
    return 0;
  }
  return InRange(*j, range, Sub(key)) ? int(j->get<int64_t>()) : 0;
}

int JsonReader::Int(const char* key, int fallback, Range range) {
  return Has(key) ? Int(key, range) : fallback;
}

bool JsonReader::Bool(const char* key, bool fallback) {
  const json* j = Get(key, false);
  if (!j) return fallback;
  if (!j->is_boolean()) {
    Fail(Sub(key), "expected true or false");
    return fallback;
  }
  return j->get<bool>();
}

std::string JsonReader::String(const char* key) {
  const json* j = Get(key, true);
  if (!j) return {};
  if (!j->is_string()) {
    Fail(Sub(key), "expected a text");
    return {};
  }
  return j->get<std::string>();
}

std::string JsonReader::String(const char* key, const std::string& fallback) {
  return Has(key) ? String(key) : fallback;
}

Vec3 JsonReader::Vector3(const char* key, Range x, Range y, Range z) {
  const json* j = Get(key, true);
  if (!j) return Vec3(0);
  if (!Numbers(*j, 3)) {
    Fail(Sub(key), "expected 3 numbers");
    return Vec3(0);
  }
  const Range ranges[3] = {x, y, z};
  for (size_t i = 0; i < 3; ++i)
    if (!InRange((*j)[i], ranges[i], Sub(key) + "[" + std::to_string(i) + "]")) return Vec3(0);
  return Vec3((*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>());
}

Vec3 JsonReader::Vector3(const char* key, Vec3 fallback, Range each) {
  return Has(key) ? Vector3(key, each) : fallback;
}

Color JsonReader::ColorValue(const char* key) {
  std::string text = String(key);
  Color c;
  // String may have failed already and returned empty text; testing ok() first avoids parsing
  // that.
  if (ok() && !Color::FromHex(text.c_str(), c))
    Fail(Sub(key), "expected a colour like \"#ff8800\" or \"#ff880080\"");
  return c;
}

Color JsonReader::ColorValue(const char* key, Color fallback) {
  return Has(key) ? ColorValue(key) : fallback;
}

// Stops at the first bad key and then returns the keys read so far, so the result counts only
// while ok() holds.
AnimationCurve JsonReader::Curve(const char* key, Range time, Range value, Range tangent) {
  JsonReader keys = Array(key);
  std::vector<CurveKey> out;
  for (size_t i = 0; ok() && i < keys.size(); ++i) {
    const json& k = (*keys.node_)[i];
    const std::string where = keys.path_ + "[" + std::to_string(i) + "]";
    if (!Numbers(k, 2) && !Numbers(k, 4)) {
      Fail(where, "expected [time, value] or [time, value, inTangent, outTangent]");
      break;
    }
    const Range ranges[4] = {time, value, tangent, tangent};
    // The key's length, 2 or 4, decides how many ranges apply, and the loop ends at the first
    // value outside its range.
    for (size_t c = 0;
         c < k.size() && InRange(k[c], ranges[c], where + "[" + std::to_string(c) + "]");)
      ++c;
    if (!ok()) break;
    // A two-number key gets zero tangents, which makes the curve flat at that key.
    CurveKey ck{k[0].get<float>(), k[1].get<float>(), 0, 0};
    if (k.size() == 4) {
      ck.inTangent = k[2].get<float>();
      ck.outTangent = k[3].get<float>();
    }
    out.push_back(ck);
  }
  if (ok() && out.empty()) Fail(Sub(key), "a curve needs at least one key");
  return AnimationCurve(std::move(out));
}

Gradient JsonReader::GradientValue(const char* key) {
  JsonReader g = Object(key);
  JsonReader colors = g.Array("colors");
  std::vector<Gradient::ColorKey> ck;
  for (size_t i = 0; ok() && i < colors.size(); ++i) {
    const json& k = (*colors.node_)[i];
    Color c;
    const std::string where = colors.path_ + "[" + std::to_string(i) + "]";
    // The order matters: size and types are confirmed before k[1] is read as a string, since get
    // would throw on another type.
    if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_string() ||
        !Color::FromHex(k[1].get<std::string>().c_str(), c)) {
      Fail(where, "expected [time, \"#rrggbb\"]");
      break;
    }
    if (!InRange(k[0], {0, 1}, where + "[0]")) break;
    ck.push_back({k[0].get<float>(), c});
  }
  std::vector<Gradient::AlphaKey> ak;
  // Without "alphas" the alpha list stays empty. An empty "colors" list passes too;
  // ReadChallengesScreenConfig refuses it for itself.
  if (g.Has("alphas")) {
    JsonReader alphas = g.Array("alphas");
    for (size_t i = 0; ok() && i < alphas.size(); ++i) {
      const json& k = (*alphas.node_)[i];
      const std::string where = alphas.path_ + "[" + std::to_string(i) + "]";
      if (!Numbers(k, 2)) {
        Fail(where, "expected [time, alpha]");
        break;
      }
      if (!InRange(k[0], {0, 1}, where + "[0]") || !InRange(k[1], {0, 1}, where + "[1]")) break;
      ak.push_back({k[0].get<float>(), k[1].get<float>()});
    }
  }
  return Gradient(std::move(ck), std::move(ak));
}

std::string JsonReader::StringAt(size_t i) {
  if (!ok()) return {};
  if (!node_->is_array() || i >= node_->size() || !(*node_)[i].is_string()) {
    Fail(path_ + "[" + std::to_string(i) + "]", "expected a text");
    return {};
  }
  return (*node_)[i].get<std::string>();
}

float JsonReader::FloatAt(size_t i, Range range) {
  if (!ok()) return 0;
  const std::string where = path_ + "[" + std::to_string(i) + "]";
  if (!node_->is_array() || i >= node_->size() || !(*node_)[i].is_number()) {
    Fail(where, "expected a number");
    return 0;
  }
  // A value out of range gives 0 with the error set, so a 0 alone does not tell a failure from a
  // real zero.
  return InRange((*node_)[i], range, where) ? (*node_)[i].get<float>() : 0;
}

}  // namespace hf::app
