#pragma once
// Analytics events and level reports. Desktop: JSON lines (name, value, time) appended to a
// log in the user's state folder; web: kept for window.hoopfall.events(); tests: in memory.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/keep_latest.h"

namespace hf {

struct AnalyticsEvent {
  std::string name;
  float value = 0;
  double time = 0;   // game seconds since launch
  std::string kind;  // "design", "level_start", "level_complete", "level_fail"
};

class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual void Design(const std::string& name, float value) = 0;
  virtual void LevelStart(const std::string& level) = 0;
  virtual void LevelComplete(const std::string& level, int score) = 0;
  virtual void LevelFail(const std::string& level, int score) = 0;
};

// Keeps the latest kKept events, oldest first, so a long headless session stays the size it
// started at.
class MemoryAnalytics : public Analytics {
 public:
  static constexpr size_t kKept = 4096;
  std::vector<AnalyticsEvent> events;
  void Design(const std::string& name, float value) override;
  void LevelStart(const std::string& level) override;
  void LevelComplete(const std::string& level, int score) override;
  void LevelFail(const std::string& level, int score) override;
  int Count(const std::string& name) const;
  const AnalyticsEvent* Last(const std::string& name) const;
};

// An event of `kind` stamped with the running engine's game time (0 without an engine).
AnalyticsEvent MakeAnalyticsEvent(const char* kind, const std::string& name, float value);
// One JSON object {"name","value","time","kind"} on one line, without the line break.
std::string AnalyticsEventJson(const AnalyticsEvent& event);

// Base of the backends that only need to keep or write finished events.
class AnalyticsRecorder : public Analytics {
 public:
  void Design(const std::string& name, float value) final;
  void LevelStart(const std::string& level) final;
  void LevelComplete(const std::string& level, int score) final;
  void LevelFail(const std::string& level, int score) final;

 protected:
  virtual void Record(const AnalyticsEvent& event) = 0;
};

// Desktop: appends one JSON line per event to `path`, creating its folder. A folder or file
// that cannot be written is reported once; later events are dropped quietly.
class FileAnalytics : public AnalyticsRecorder {
 public:
  // Past this size the log moves to PATH.1 (replacing the one there) and starts again.
  static constexpr long kMaxBytes = 4 << 20;

  explicit FileAnalytics(std::string path = DefaultPath(), long maxBytes = kMaxBytes);
  ~FileAnalytics() override;
  FileAnalytics(const FileAnalytics&) = delete;
  FileAnalytics& operator=(const FileAnalytics&) = delete;
  const std::string& path() const { return path_; }
  // DefaultStateFolder() + "/events.jsonl".
  static std::string DefaultPath();

 protected:
  void Record(const AnalyticsEvent& event) override;

 private:
  bool Open();
  void Rotate();
  std::string path_;
  long maxBytes_;
  long size_ = 0;
  std::FILE* file_ = nullptr;
  bool failed_ = false;
};

// Web: events are kept in memory and written to the console. The page reads them through
// the exported C function `hf_events_json()`, which returns a JSON array of the event objects
// of the live WebAnalytics ("[]" when there is none); web/ wraps it as
// window.hoopfall.events() = JSON.parse(UTF8ToString(Module._hf_events_json())).
class WebAnalytics : public AnalyticsRecorder {
 public:
  WebAnalytics();
  ~WebAnalytics() override;
  WebAnalytics(const WebAnalytics&) = delete;
  WebAnalytics& operator=(const WebAnalytics&) = delete;
  const std::vector<AnalyticsEvent>& events() const { return events_; }
  std::string EventsJson() const;

 protected:
  void Record(const AnalyticsEvent& event) override;

 private:
  std::vector<AnalyticsEvent> events_;
};

// The engine's analytics sink; a process-wide in-memory one when the host set none.
Analytics& GetAnalytics();

}  // namespace hf
