/*
 * Keeps a list of event texts in memory and writes the whole list back to the settings store after
 * each change, so a restart finds the events that were waiting. Batch only copies from the front;
 * the events leave the list when Sent is called.
 */
#include "online/event_queue.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "persistence/settings_keys.h"
#include "platform/core/log.h"
#include "platform/storage/settings_store.h"

namespace hf::online {

using nlohmann::json;

namespace {
// The first `count` events as a JSON array's text.
std::string Join(const std::vector<std::string>& events, size_t count) {
  std::string out = "[";
  for (size_t i = 0; i < count; ++i) {
    if (i) out += ',';
    out += events[i];
  }
  return out + "]";
}
}  // namespace

EventQueue::EventQueue(SettingsStore& store) : store_(store) {
  std::string stored = store_.GetString(keys::kOnlineEvents, "");
  if (stored.empty()) return;
  // With exceptions off, bad text parses to a discarded value, which is no array.
  json a = json::parse(stored, nullptr, false);
  if (!a.is_array()) {
    HF_ERROR("online: the stored events do not read; they are left out");
    return;
  }
  // Entries that are not objects are skipped, and reading stops adding at kKept.
  for (const json& e : a)
    if (e.is_object() && events_.size() < kKept) events_.push_back(e.dump());
}

void EventQueue::Add(std::string eventJson) {
  events_.push_back(std::move(eventJson));
  if (events_.size() > kKept) events_.erase(events_.begin());
  Save();
}

std::string EventQueue::Batch(size_t* count) const {
  *count = std::min(events_.size(), kBatch);
  return Join(events_, *count);
}

void EventQueue::Sent(size_t count) {
  // Clamped so the erase stays within the list; zero skips the store write.
  count = std::min(count, events_.size());
  if (!count) return;
  events_.erase(events_.begin(), events_.begin() + long(count));
  Save();
}

void EventQueue::Save() { store_.SetString(keys::kOnlineEvents, Join(events_, events_.size())); }

}  // namespace hf::online
