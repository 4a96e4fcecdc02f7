/*
 * Turns analytics calls into stamped events and passes them to a sink. AnalyticsRecorder hands
 * each one to its subclass's Record, while MemoryAnalytics adds it to its own list through
 * KeepLatest. Both build events with MakeAnalyticsEvent, so kind, value and time mean the same in
 * either.
 */
#include "platform/services/analytics.h"

#include <nlohmann/json.hpp>

#include "platform/core/service_locator.h"

namespace hf {

namespace {
constexpr const char* kDesign = "design";
constexpr const char* kLevelStart = "level_start";
constexpr const char* kLevelComplete = "level_complete";
constexpr const char* kLevelFail = "level_fail";
}  // namespace

AnalyticsEvent MakeAnalyticsEvent(const char* kind, const std::string& name, float value) {
  AnalyticsEvent e;
  e.name = name;
  e.value = value;
  Engine* engine = Engine::TryGet();
  e.time = engine ? engine->time.time : 0.0;
  e.kind = kind;
  return e;
}

std::string AnalyticsEventJson(const AnalyticsEvent& event) {
  // The indent of -1 keeps the object on one line and JSON escapes line breaks inside a name, so
  // FileAnalytics can end each event with a single newline.
  nlohmann::json j = {
      {"name", event.name}, {"value", event.value}, {"time", event.time}, {"kind", event.kind}};
  // Names come from the game, but a stray byte must not throw: replace it.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void AnalyticsRecorder::Design(const std::string& name, float value) {
  Record(MakeAnalyticsEvent(kDesign, name, value));
}
void AnalyticsRecorder::LevelStart(const std::string& level) {
  Record(MakeAnalyticsEvent(kLevelStart, level, 0));
}
void AnalyticsRecorder::LevelComplete(const std::string& level, int score) {
  // A float holds whole scores exactly up to 16777216; 16777217 would be recorded as 16777216.
  Record(MakeAnalyticsEvent(kLevelComplete, level, float(score)));
}
void AnalyticsRecorder::LevelFail(const std::string& level, int score) {
  Record(MakeAnalyticsEvent(kLevelFail, level, float(score)));
}

void MemoryAnalytics::Design(const std::string& name, float value) {
  KeepLatest(events, MakeAnalyticsEvent(kDesign, name, value), kKept);
}
void MemoryAnalytics::LevelStart(const std::string& level) {
  KeepLatest(events, MakeAnalyticsEvent(kLevelStart, level, 0), kKept);
}
void MemoryAnalytics::LevelComplete(const std::string& level, int score) {
  KeepLatest(events, MakeAnalyticsEvent(kLevelComplete, level, float(score)), kKept);
}
void MemoryAnalytics::LevelFail(const std::string& level, int score) {
  KeepLatest(events, MakeAnalyticsEvent(kLevelFail, level, float(score)), kKept);
}

// Compares the name alone, not the kind: a level "3" that was started and then failed counts as 2.
int MemoryAnalytics::Count(const std::string& name) const {
  int n = 0;
  for (const auto& e : events)
    if (e.name == name) ++n;
  return n;
}

// Searches from the newest event back. The pointer refers into events, so recording another event
// may invalidate it.
const AnalyticsEvent* MemoryAnalytics::Last(const std::string& name) const {
  for (auto it = events.rbegin(); it != events.rend(); ++it)
    if (it->name == name) return &*it;
  return nullptr;
}

Analytics& GetAnalytics() { return ServiceOrDefault<Analytics, MemoryAnalytics>(); }

}  // namespace hf
