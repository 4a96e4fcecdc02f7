/*
 * Converts settings between memory and two text forms: a JSON object for the whole set, and a
 * prefixed string for a single value. Both keep numbers and text apart and refuse integers outside
 * 32 bits instead of truncating them.
 */
#include "platform/storage/settings_file_format.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

namespace hf {

namespace {

bool AsInt32(const nlohmann::json& v, int32_t* out) {
  constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  // Tested first because is_number_integer is also true for unsigned values, and a huge one would
  // wrap when read as int64_t.
  if (v.is_number_unsigned()) {
    uint64_t u = v.get<uint64_t>();
    if (u > uint64_t(kMax)) return false;
    *out = int32_t(u);
    return true;
  }
  if (v.is_number_integer()) {
    int64_t i = v.get<int64_t>();
    if (i < kMin || i > kMax) return false;
    *out = int32_t(i);
    return true;
  }
  // Fractions end here, and so does 1.0, which is stored as floating point.
  return false;
}

}  // namespace

std::string EncodeSettingsFile(const MemorySettingsStore::Values& values) {
  // Starting from an object makes an empty map write "{}"; a default json value would be null,
  // which decoding rejects.
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, value] : values) {
    if (const int32_t* i = std::get_if<int32_t>(&value)) {
      doc[key] = *i;
    } else {
      doc[key] = std::get<std::string>(value);
    }
  }
  // Text that is not UTF-8 cannot be JSON; its bad bytes are written as U+FFFD.
  return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool DecodeSettingsFile(const std::string& text, MemorySettingsStore::Values* values,
                        std::vector<std::string>* badKeys,
                        std::vector<std::string>* duplicateKeys) {
  values->clear();
  badKeys->clear();
  if (duplicateKeys) duplicateKeys->clear();
  // The parsed object keeps one value per key, so repeats are caught while parsing.
  std::set<std::string> seen;
  auto noteKeys = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    // Depth 1 limits this to keys of the outermost object. A key seen three times is still listed
    // once.
    if (duplicateKeys && depth == 1 && event == nlohmann::json::parse_event_t::key) {
      const std::string& key = parsed.get_ref<const std::string&>();
      if (!seen.insert(key).second &&
          std::find(duplicateKeys->begin(), duplicateKeys->end(), key) == duplicateKeys->end())
        duplicateKeys->push_back(key);
    }
    return true;
  };
  nlohmann::json doc = nlohmann::json::parse(text, noteKeys, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) return false;
  for (const auto& [key, value] : doc.items()) {
    int32_t i;
    if (AsInt32(value, &i)) {
      (*values)[key] = i;
    } else if (value.is_string()) {
      (*values)[key] = value.get<std::string>();
    } else {
      // A bad value does not stop decoding: the other keys are kept and the result is still true,
      // so callers must check badKeys as well.
      badKeys->push_back(key);
    }
  }
  return true;
}

bool DecodeTypedText(const std::string& text, SettingsValue* value) {
  if (text.rfind("s:", 0) == 0) {
    *value = text.substr(2);
    return true;
  }
  // The size check refuses a bare "i:", which strtoll would read as 0.
  if (text.rfind("i:", 0) != 0 || text.size() < 3) return false;
  const char* digits = text.c_str() + 2;
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success.
  errno = 0;
  long long n = std::strtoll(digits, &end, 10);
  // Refuses trailing text as in "i:12x", and 3000000000, which fits long long but not int32_t.
  if (errno != 0 || *end != '\0' || n < INT32_MIN || n > INT32_MAX) return false;
  *value = int32_t(n);
  return true;
}

std::string EncodeTypedText(const SettingsValue& value) {
  if (const int32_t* i = std::get_if<int32_t>(&value)) return "i:" + std::to_string(*i);
  return "s:" + std::get<std::string>(value);
}

}  // namespace hf
