/*
 * Keeps a flat map of text values loaded from a JSON file or an HTTP answer, and tells subscribers
 * when a new set is in place. LoadFrom chooses the source; a fetch only starts there and is
 * completed by Update, which must be called repeatedly. SetValues replaces the whole map and marks
 * a notice as pending, and Update delivers it, so callbacks never run inside a load call.
 */
#include "platform/services/remote_config.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/file_read.h"
#include "platform/core/log.h"
#include "platform/core/service_locator.h"

namespace hf {

// Leaves `out` untouched when the key is absent, so a caller can preset a default.
bool RemoteConfig::GetString(const std::string& key, std::string* out) const {
  auto it = values_.find(key);
  if (it == values_.end()) return false;
  *out = it->second;
  return true;
}

RemoteConfig::SubscriptionId RemoteConfig::Subscribe(SmallFunction<void()> onUpdated) {
  auto s = std::make_unique<Subscriber>();
  s->id = nextId_++;
  s->callback = std::move(onUpdated);
  subscribers_.push_back(std::move(s));
  return subscribers_.back()->id;
}

// Marks first and erases later: Raise walks the list by index, and erasing during that walk would
// shift entries and destroy a callback in use.
void RemoteConfig::Unsubscribe(SubscriptionId id) {
  for (auto& s : subscribers_)
    if (s->id == id) s->removed = true;
  // While raising, the running callback must stay alive; Raise sweeps afterwards.
  if (!raising_)
    subscribers_.erase(std::remove_if(subscribers_.begin(), subscribers_.end(),
                                      [](const auto& s) { return s->removed; }),
                       subscribers_.end());
}

bool RemoteConfig::LoadJson(const std::string& text, const std::string& origin) {
  // With exceptions off, a syntax error yields a discarded value, which fails the object test as
  // an array would.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!doc.is_object()) {
    HF_ERROR("remote config: %s is not a JSON object; no values", origin.c_str());
    values_.clear();
    return false;
  }
  std::map<std::string, std::string> values;
  std::string ignored;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const nlohmann::json& v = it.value();
    if (v.is_string()) {
      values[it.key()] = v.get<std::string>();
    } else if (v.is_number_integer()) {
      // Unsigned values are read as such because those above the int64_t range would not survive
      // the signed conversion.
      values[it.key()] = v.is_number_unsigned() ? std::to_string(v.get<uint64_t>())
                                                : std::to_string(v.get<int64_t>());
    } else if (v.is_number()) {
      // 60.0 reads as "60", so integer settings parse; otherwise the shortest exact text.
      double d = v.get<double>();
      // Below 9e15 a double holds whole numbers exactly and the cast fits; 0.25 keeps its fraction
      // through dump.
      values[it.key()] =
          std::fabs(d) < 9e15 && d == std::floor(d) ? std::to_string(int64_t(d)) : v.dump();
    } else {
      ignored += (ignored.empty() ? "" : ", ") + it.key();
    }
  }
  if (!ignored.empty())
    HF_LOG("remote config: %s: ignored values that are neither text nor numbers: %s",
           origin.c_str(), ignored.c_str());
  SetValues(std::move(values));
  return true;
}

bool RemoteConfig::LoadFile(const std::string& path) {
  std::string text, error;
  if (!ReadRegularFile(path, kRemoteConfigFileCap, &text, &error)) {
    HF_ERROR("remote config: %s; no values", error.c_str());
    values_.clear();
    return false;
  }
  return LoadJson(text, path);
}

void RemoteConfig::Fetch(Http& http, const std::string& url, double timeoutSeconds) {
  // The old request is cancelled on the Http that issued it, since ids mean nothing to another
  // one.
  if (http_ && request_) http_->Cancel(request_);
  // Only the address is kept, so `http` must outlive the request.
  http_ = &http;
  fetchUrl_ = url;
  request_ = http.Get(url, timeoutSeconds);
}

void RemoteConfig::LoadFrom(const std::string& source, Http& http) {
  if (source.empty()) {
    SetValues({});
  } else if (source.rfind("https://", 0) == 0 || source.rfind("http://", 0) == 0) {
    Fetch(http, source);
  } else {
    LoadFile(source);
  }
}

void RemoteConfig::SetValues(std::map<std::string, std::string> values) {
  values_ = std::move(values);
  loaded_ = true;
  notifyPending_ = true;
}

// Polls the running fetch, then raises any pending notice, so values that arrive now are announced
// in the same call.
void RemoteConfig::Update() {
  if (http_ && request_) {
    HttpResponse response;
    if (http_->Poll(request_, &response)) {
      // Poll has forgotten the id by now, so it is cleared before the answer is used.
      request_ = 0;
      http_ = nullptr;
      // Only 200 supplies values; any other status, even another success code, empties the map.
      if (response.status == 200) {
        LoadJson(response.body, fetchUrl_);
      } else if (response.answered()) {
        HF_ERROR("remote config: %s answered %d; no values", fetchUrl_.c_str(), response.status);
        values_.clear();
      } else {
        HF_ERROR("remote config: no answer from %s (%s); no values", fetchUrl_.c_str(),
                 response.error.c_str());
        values_.clear();
      }
    }
  }
  if (notifyPending_) Raise();
}

void RemoteConfig::Raise() {
  // Cleared before the callbacks run, so a callback that sets new values causes another notice at
  // the next Update.
  notifyPending_ = false;
  raising_ = true;
  // By index: a callback may subscribe more (they hear the next event, not this one).
  size_t count = subscribers_.size();
  for (size_t i = 0; i < count; ++i) {
    // The subscriber itself stays put if a callback's Subscribe makes the vector reallocate,
    // because the vector holds only pointers.
    Subscriber* s = subscribers_[i].get();
    // Checked at each turn, so a subscriber removed by an earlier callback in this round is not
    // called.
    if (!s->removed && s->callback) s->callback();
  }
  raising_ = false;
  subscribers_.erase(std::remove_if(subscribers_.begin(), subscribers_.end(),
                                    [](const auto& s) { return s->removed; }),
                     subscribers_.end());
}

RemoteConfig& GetRemoteConfig() { return ServiceOrDefault<RemoteConfig, RemoteConfig>(); }

}  // namespace hf
