#pragma once
// Analytics events and level reports. Desktop: JSON lines (name, value, time) appended to a
// log in the user's state folder; web: kept for window.hoopfall.events(); tests: in memory.
#include <string>
#include <vector>

namespace hf {

struct AnalyticsEvent {
  std::string name;
  float value = 0;
  double time = 0;        // game seconds since launch
  std::string kind;       // "design", "level_start", "level_complete", "level_fail"
};

class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual void Design(const std::string& name, float value) = 0;
  virtual void LevelStart(const std::string& level) = 0;
  virtual void LevelComplete(const std::string& level, int score) = 0;
  virtual void LevelFail(const std::string& level, int score) = 0;
};

class MemoryAnalytics : public Analytics {
 public:
  std::vector<AnalyticsEvent> events;
  void Design(const std::string& name, float value) override;
  void LevelStart(const std::string& level) override;
  void LevelComplete(const std::string& level, int score) override;
  void LevelFail(const std::string& level, int score) override;
  int Count(const std::string& name) const;
  const AnalyticsEvent* Last(const std::string& name) const;
};

// The engine's analytics sink; a process-wide in-memory one when the host set none.
Analytics& GetAnalytics();

}  // namespace hf
