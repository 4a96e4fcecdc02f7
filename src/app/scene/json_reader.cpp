#include "app/scene/json_reader.h"

namespace hf::app {

using nlohmann::json;

namespace {
const json kNull;
}

JsonReader JsonReader::Parse(const std::string& text, const std::string& file) {
  auto doc = std::make_shared<json>(json::parse(text, nullptr, /*allow_exceptions=*/false));
  auto error = std::make_shared<std::string>();
  auto f = std::make_shared<std::string>(file);
  if (doc->is_discarded()) {
    *error = file + ": not valid JSON";
    return JsonReader(&kNull, "", error, f, doc);
  }
  if (!doc->is_object()) *error = file + ": the top level must be an object";
  return JsonReader(doc.get(), "", error, f, doc);
}

JsonReader::JsonReader(const json* node, std::string path, std::shared_ptr<std::string> error,
                       std::shared_ptr<std::string> file, std::shared_ptr<json> doc)
    : node_(node), path_(std::move(path)), error_(std::move(error)), file_(std::move(file)), doc_(std::move(doc)) {}

void JsonReader::Fail(const std::string& where, const std::string& what) {
  if (!error_->empty()) return;
  *error_ = *file_ + ": " + (where.empty() ? "(top level)" : where) + ": " + what;
}

std::string JsonReader::Sub(const char* key) const { return path_.empty() ? key : path_ + "." + key; }

bool JsonReader::Has(const char* key) const { return node_->is_object() && node_->contains(key); }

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
  return JsonReader(ok() && j ? j : &kNull, Sub(key), error_, file_, doc_);
}

JsonReader JsonReader::Array(const char* key) {
  const json* j = Get(key, true);
  if (j && !j->is_array()) Fail(Sub(key), "expected an array");
  return JsonReader(ok() && j ? j : &kNull, Sub(key), error_, file_, doc_);
}

size_t JsonReader::size() const { return node_->is_array() ? node_->size() : 0; }

JsonReader JsonReader::At(size_t i) {
  std::string p = path_ + "[" + std::to_string(i) + "]";
  if (!ok() || !node_->is_array() || i >= node_->size()) return JsonReader(&kNull, p, error_, file_, doc_);
  return JsonReader(&(*node_)[i], p, error_, file_, doc_);
}

float JsonReader::Float(const char* key) {
  const json* j = Get(key, true);
  if (!j) return 0;
  if (!j->is_number()) {
    Fail(Sub(key), "expected a number");
    return 0;
  }
  return j->get<float>();
}

float JsonReader::Float(const char* key, float fallback) { return Has(key) ? Float(key) : fallback; }

int JsonReader::Int(const char* key) {
  const json* j = Get(key, true);
  if (!j) return 0;
  if (!j->is_number_integer()) {
    Fail(Sub(key), "expected a whole number");
    return 0;
  }
  return j->get<int>();
}

int JsonReader::Int(const char* key, int fallback) { return Has(key) ? Int(key) : fallback; }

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

Vec3 JsonReader::Vector3(const char* key) {
  const json* j = Get(key, true);
  if (!j) return Vec3(0);
  if (!j->is_array() || j->size() != 3 || !(*j)[0].is_number() || !(*j)[1].is_number() || !(*j)[2].is_number()) {
    Fail(Sub(key), "expected 3 numbers");
    return Vec3(0);
  }
  return Vec3((*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>());
}

Vec3 JsonReader::Vector3(const char* key, Vec3 fallback) { return Has(key) ? Vector3(key) : fallback; }

Color JsonReader::ColorValue(const char* key) {
  std::string text = String(key);
  Color c;
  if (ok() && !Color::FromHex(text.c_str(), c)) Fail(Sub(key), "expected a colour like \"#ff8800\" or \"#ff880080\"");
  return c;
}

Color JsonReader::ColorValue(const char* key, Color fallback) { return Has(key) ? ColorValue(key) : fallback; }

AnimationCurve JsonReader::Curve(const char* key) {
  JsonReader keys = Array(key);
  std::vector<CurveKey> out;
  for (size_t i = 0; ok() && i < keys.size(); ++i) {
    const json& k = (*keys.node_)[i];
    bool good = k.is_array() && (k.size() == 2 || k.size() == 4);
    for (size_t c = 0; good && c < k.size(); ++c) good = k[c].is_number();
    if (!good) {
      Fail(keys.path_ + "[" + std::to_string(i) + "]", "expected [time, value] or [time, value, inTangent, outTangent]");
      break;
    }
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
    if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_string() ||
        !Color::FromHex(k[1].get<std::string>().c_str(), c)) {
      Fail(colors.path_ + "[" + std::to_string(i) + "]", "expected [time, \"#rrggbb\"]");
      break;
    }
    ck.push_back({k[0].get<float>(), c});
  }
  std::vector<Gradient::AlphaKey> ak;
  if (g.Has("alphas")) {
    JsonReader alphas = g.Array("alphas");
    for (size_t i = 0; ok() && i < alphas.size(); ++i) {
      const json& k = (*alphas.node_)[i];
      if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number()) {
        Fail(alphas.path_ + "[" + std::to_string(i) + "]", "expected [time, alpha]");
        break;
      }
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

float JsonReader::FloatAt(size_t i) {
  if (!ok()) return 0;
  if (!node_->is_array() || i >= node_->size() || !(*node_)[i].is_number()) {
    Fail(path_ + "[" + std::to_string(i) + "]", "expected a number");
    return 0;
  }
  return (*node_)[i].get<float>();
}

}  // namespace hf::app
