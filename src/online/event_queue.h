#pragma once
// EventQueue: analytics events waiting for the game server, kept in the settings store on the
// run queue's rules: stored before they are sent, removed once the server has answered for
// them. At most kKept wait (the oldest go first past that); they leave in batches of kBatch.
#include <string>
#include <vector>

namespace hf {
class SettingsStore;
}

namespace hf::online {

class EventQueue {
 public:
  static constexpr size_t kKept = 200;
  static constexpr size_t kBatch = 50;

  explicit EventQueue(SettingsStore& store);

  // One event as a JSON object's text.
  void Add(std::string eventJson);
  size_t size() const { return events_.size(); }
  bool empty() const { return events_.empty(); }
  // The next batch as a JSON array's text, and how many events it holds.
  std::string Batch(size_t* count) const;
  // The server answered for the first `count` events.
  void Sent(size_t count);

 private:
  void Save();
  SettingsStore& store_;
  std::vector<std::string> events_;
};

}  // namespace hf::online
