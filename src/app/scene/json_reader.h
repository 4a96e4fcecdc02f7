#pragma once
// Reads scene wiring out of JSON with a path for every value, so the first bad value yields
// one clear error naming the file and the field ("assets/scene.json: skins.balls[2].throwForce:
// expected 3 numbers"). After the first error every read returns its fallback.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/curve.h"
#include "platform/core/gradient.h"
#include "platform/core/math.h"

namespace hf::app {

// The values a number may take; every number read gets one, so a value that parses but would
// make the game unplayable (no gravity, a ball wider than the rim) is refused like a typo.
struct Range {
  double lo, hi;
};

class JsonReader {
 public:
  // Parses text; a syntax error becomes the reader's error.
  static JsonReader Parse(const std::string& text, const std::string& file);
  JsonReader(const nlohmann::json* node, std::string path, std::shared_ptr<std::string> error,
             std::shared_ptr<std::string> file, std::shared_ptr<nlohmann::json> doc = nullptr);

  bool ok() const { return error_->empty(); }
  const std::string& error() const { return *error_; }
  const std::string& path() const { return path_; }
  bool Has(const char* key) const;

  JsonReader Object(const char* key);  // required object
  JsonReader Array(const char* key);   // required array
  size_t size() const;                 // array length (0 unless an array)
  JsonReader At(size_t i);             // array element

  float Float(const char* key, Range range);
  float Float(const char* key, float fallback, Range range);
  int Int(const char* key, Range range);
  int Int(const char* key, int fallback, Range range);
  bool Bool(const char* key, bool fallback);
  std::string String(const char* key);
  std::string String(const char* key, const std::string& fallback);
  Vec3 Vector3(const char* key, Range x, Range y, Range z);
  Vec3 Vector3(const char* key, Range each) { return Vector3(key, each, each, each); }
  Vec3 Vector3(const char* key, Vec3 fallback, Range each);
  Color ColorValue(const char* key);  // "#rrggbb" or "#rrggbbaa"
  Color ColorValue(const char* key, Color fallback);
  // [[time, value, inTangent, outTangent], ...]
  AnimationCurve Curve(const char* key, Range time, Range value, Range tangent);
  // {"colors": [[t, "#rgb"]...], "alphas": [[t, a]...]}, times and alphas from 0 to 1
  Gradient GradientValue(const char* key);
  // Element forms, for arrays of plain values.
  std::string StringAt(size_t i);
  float FloatAt(size_t i, Range range);

  void Fail(const std::string& where, const std::string& what);

 private:
  const nlohmann::json* Get(const char* key, bool required);
  std::string Sub(const char* key) const;
  // Checks a number against its range; false (and the reader failed) outside it.
  bool InRange(const nlohmann::json& number, Range range, const std::string& where);
  const nlohmann::json* node_;
  std::string path_;
  std::shared_ptr<std::string> error_;
  std::shared_ptr<std::string> file_;
  std::shared_ptr<nlohmann::json> doc_;  // keeps the parsed document alive
};

}  // namespace hf::app
