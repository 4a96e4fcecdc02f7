#pragma once
// ReplayRecorder: records a session as it plays, on every host. It sees each frame's input
// snapshot (the pointer, the game keys, the pad's buttons and stick: what the rules and the
// screens saw, whether a finger, the mouse, a keyboard, a pad, a script or the bot made it) and the
// host's commands, and codes them at once into a buffer reserved up front: a frame in which nothing
// changed costs nothing, and a frame that changed appends a few bytes without allocating. The last
// ended run's replay is the session up to its end.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/input.h"
#include "platform/core/time.h"
#include "replay/replay.h"
#include "replay/replay_codec.h"

namespace hf::replay {

class ReplayRecorder : public InputTap {
 public:
  static constexpr size_t kReservedBytes = 256 << 10;  // hours of bot play, minutes of dragging

  explicit ReplayRecorder(const Time& time);
  // Starts a recording from the game's first frame on.
  void Begin(const ReplayHeader& header);
  void OnInputFrame(const Input& in) override;
  // A host command, applied just before the next frame.
  void Command(ReplayEvent e);
  // The run that just ended (its game over shown): LastRun() returns the session up to now.
  void MarkRunEnd(int challenge);
  bool HasRun() const { return marked_.bytes > 0 || marked_.frame > 0; }

  std::vector<uint8_t> Session() const;  // everything so far
  std::vector<uint8_t> LastRun() const;  // empty before a run has ended
  size_t eventBytes() const { return events_.size(); }
  const ReplayHeader& header() const { return header_; }

 private:
  struct Mark {
    size_t bytes = 0;
    int64_t frame = 0, lastEventFrame = 0;
    int challenge = 0;
  };
  std::vector<uint8_t> Build(const Mark& m) const;
  bool Full() const;
  void Write(const ReplayEvent& e);
  void RecordPointer(const Input& in);
  void RecordButton(uint8_t button, bool went, bool held, bool left);

  const Time& time_;
  ReplayHeader header_;
  std::vector<uint8_t> events_;
  EventWriter writer_;
  uint8_t flags_ = 0;
  float x_ = 0, y_ = 0;
  std::array<bool, kButtons> held_{};
  Vec2 stick_{0, 0};
  Mark marked_;
  bool overflowed_ = false;
};

// The inverse of what the recorder takes: pushes into `in` the events that make its next
// snapshot the recorded one.
void PushPointerFrame(Input& in, const ReplayEvent& e);
void PushButtonFrame(Input& in, const ReplayEvent& e);
void PushStickFrame(Input& in, const ReplayEvent& e);

}  // namespace hf::replay
