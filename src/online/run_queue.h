#pragma once
// RunQueue: the runs that wait for the game server, kept in the settings store so a kill or a
// closed tab loses none. A run is stored before anything about it is sent, and leaves only
// once the server has answered for it (verified or rejected). Each run carries a client id
// derived from its replay bytes, which the server honours as the submission's idempotency
// key: sending the same run again after a kill ranks it once. At most kKept runs wait; past
// that, or past kMaxStoredBytes of replays in all (the settings file has a cap), the lowest
// scores go first. Refusals are kept apart, to be shown once with their reason.
// A stored value that does not read is left out entry by entry, never fatal.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hf {
class SettingsStore;
}

namespace hf::online {

// 16 hex digits: a 64-bit FNV-1a hash of the replay bytes.
std::string ClientRunId(std::string_view replay);

struct QueuedRun {
  std::string clientId;
  int score = 0;
  std::string replay;  // the bytes
  std::string runId;   // the server's id once it accepted the run; empty before
};

struct RejectedRun {
  int score = 0;
  std::string reason;
};

class RunQueue {
 public:
  static constexpr size_t kKept = 10;
  static constexpr size_t kMaxStoredBytes = 256 << 10;  // of replay bytes, all runs together
  static constexpr size_t kRejectionsKept = 5;

  explicit RunQueue(SettingsStore& store);

  // Stores a finished run (an equal one already queued is not queued twice). False when the
  // run is not kept: the queue is full of better runs, or the replay alone is too large.
  bool Add(std::string replay, int score);
  const std::vector<QueuedRun>& runs() const { return runs_; }
  size_t size() const { return runs_.size(); }
  bool empty() const { return runs_.empty(); }

  // The server accepted the run as `runId`.
  void Accepted(const std::string& clientId, const std::string& runId);
  // The server lost track of it: it is sent again.
  void Forget(const std::string& clientId);
  // The server answered for it: it leaves the queue; a rejection is kept to be shown.
  void Verified(const std::string& clientId);
  void Rejected(const std::string& clientId, const std::string& reason);

  // The refusals not shown yet, oldest first.
  const std::vector<RejectedRun>& rejected() const { return rejected_; }
  // Hands them over once: they are shown, then forgotten.
  std::vector<RejectedRun> TakeRejected();

  // Stored forms, for the store and for tests.
  static std::string Encode(const std::vector<QueuedRun>& runs);
  static std::vector<QueuedRun> Decode(const std::string& stored);
  static std::string EncodeRejected(const std::vector<RejectedRun>& rejected);
  static std::vector<RejectedRun> DecodeRejected(const std::string& stored);

 private:
  QueuedRun* Find(const std::string& clientId);
  void Remove(const std::string& clientId);
  void Save();
  void SaveRejected();

  SettingsStore& store_;
  std::vector<QueuedRun> runs_;
  std::vector<RejectedRun> rejected_;
};

}  // namespace hf::online
