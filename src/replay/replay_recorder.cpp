#include "replay/replay_recorder.h"

namespace hf::replay {

ReplayRecorder::ReplayRecorder(const Time& time) : time_(time), writer_(&events_) {
  events_.reserve(kReservedBytes);
}

void ReplayRecorder::Begin(const ReplayHeader& header) {
  header_ = header;
  events_.clear();
  writer_ = EventWriter(&events_);
  flags_ = 0;
  x_ = y_ = 0;
  marked_ = Mark{};
}

void ReplayRecorder::OnInputFrame(const Input& in) {
  uint8_t flags = (in.GetPointerDown() ? ReplayEvent::Down : 0) |
                  (in.GetPointerUp() ? ReplayEvent::Up : 0) |
                  (in.GetPointer() ? ReplayEvent::Held : 0);
  Vec2 p = in.pointerPosition();
  bool same = (flags & ~ReplayEvent::Held) == 0 &&
              (flags & ReplayEvent::Held) == (flags_ & ReplayEvent::Held) && p.x == x_ && p.y == y_;
  if (same) return;
  flags_ = flags;
  x_ = p.x;
  y_ = p.y;
  ReplayEvent e;
  e.frame = time_.frameCount;
  e.flags = flags;
  e.x = p.x;
  e.y = p.y;
  writer_.Write(e);
}

void ReplayRecorder::Command(ReplayEvent e) {
  e.frame = time_.frameCount + 1;
  writer_.Write(e);
}

void ReplayRecorder::MarkRunEnd(int challenge) {
  marked_.bytes = events_.size();
  marked_.frame = time_.frameCount;
  marked_.lastEventFrame = writer_.lastFrame();
  marked_.challenge = challenge;
}

std::vector<uint8_t> ReplayRecorder::Build(const Mark& m) const {
  ReplayHeader h = header_;
  h.challenge = m.challenge;
  std::vector<uint8_t> out;
  out.reserve(m.bytes + 256);
  WriteHeader(h, &out);
  out.insert(out.end(), events_.begin(), events_.begin() + long(m.bytes));
  EventWriter end(&out, m.lastEventFrame);
  end.End(m.frame);
  Seal(&out);
  return out;
}

std::vector<uint8_t> ReplayRecorder::Session() const {
  Mark now{events_.size(), time_.frameCount, writer_.lastFrame(), marked_.challenge};
  return Build(now);
}

std::vector<uint8_t> ReplayRecorder::LastRun() const {
  if (!HasRun()) return {};
  return Build(marked_);
}

void PushPointerFrame(Input& in, const ReplayEvent& e) {
  Vec2 p(e.x, e.y);
  bool down = e.flags & ReplayEvent::Down, up = e.flags & ReplayEvent::Up,
       held = e.flags & ReplayEvent::Held;
  if (down && up) {
    // Both in one frame: the order follows from whether it started held.
    if (in.GetPointer()) {
      in.PushUp(p);
      in.PushDown(p);
      if (!held) in.PushUp(p);
    } else {
      in.PushDown(p);
      in.PushUp(p);
      if (held) in.PushDown(p);
    }
  } else if (down) {
    in.PushDown(p);
  } else if (up) {
    in.PushUp(p);
  } else {
    in.PushMove(p);
  }
}

}  // namespace hf::replay
