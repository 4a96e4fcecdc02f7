/*
 * Carries a Verdict across the process boundary as one line of JSON.
 */
#include "server/run_verifier.h"

#include <nlohmann/json.hpp>

namespace hf::server {

std::string VerdictJson(const Verdict& v) {
  nlohmann::json j;
  j["verified"] = v.verified;
  j["score"] = v.score;
  j["frames"] = v.frames;
  j["reason"] = v.reason;
  // Invalid UTF-8 in a reason is replaced; the default handler would throw.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool ParseVerdictJson(const std::string& line, Verdict* out) {
  // Bad text gives a discarded value instead of an exception, and a missing key reads as null and
  // fails its type check.
  nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
  if (!j.is_object() || !j["verified"].is_boolean() || !j["score"].is_number_integer() ||
      !j["frames"].is_number_integer() || !j["reason"].is_string())
    return false;
  out->verified = j["verified"].get<bool>();
  out->score = j["score"].get<int64_t>();
  out->frames = j["frames"].get<int64_t>();
  out->reason = j["reason"].get<std::string>();
  return true;
}

}  // namespace hf::server
