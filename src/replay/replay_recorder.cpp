#include "replay/replay_recorder.h"

#include <algorithm>
#include <cmath>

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
  held_.fill(false);
  stick_ = Vec2(0, 0);
  marked_ = Mark{};
  overflowed_ = false;
}

void ReplayRecorder::OnInputFrame(const Input& in) {
  RecordPointer(in);
  for (uint8_t k = 0; k < kKeyButtons; ++k)
    RecordButton(k, in.GetKeyDown(Key(k)), in.GetKey(Key(k)), in.GetKeyUp(Key(k)));
  for (uint8_t b = 0; b < kButtons - kKeyButtons; ++b)
    RecordButton(uint8_t(kKeyButtons + b), in.GetPadButtonDown(PadButton(b)),
                 in.GetPadButton(PadButton(b)), in.GetPadButtonUp(PadButton(b)));
  Vec2 stick = in.padStick();
  if (stick.x != stick_.x || stick.y != stick_.y ||
      std::signbit(stick.x) != std::signbit(stick_.x) ||
      std::signbit(stick.y) != std::signbit(stick_.y)) {
    stick_ = stick;
    ReplayEvent e;
    e.kind = ReplayEvent::Stick;
    e.x = stick.x;
    e.y = stick.y;
    Write(e);
  }
}

void ReplayRecorder::RecordPointer(const Input& in) {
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
  e.flags = flags;
  e.x = p.x;
  e.y = p.y;
  Write(e);
}

void ReplayRecorder::RecordButton(uint8_t button, bool went, bool held, bool left) {
  if (!went && !left && held == held_[button]) return;  // a key held on costs nothing
  held_[button] = held;
  ReplayEvent e;
  e.kind = ReplayEvent::Button;
  e.button = button;
  e.flags = (went ? ReplayEvent::Down : 0) | (left ? ReplayEvent::Up : 0) |
            (held ? ReplayEvent::Held : 0);
  Write(e);
}

void ReplayRecorder::Write(const ReplayEvent& e) {
  if (Full()) {
    overflowed_ = true;
    return;
  }
  ReplayEvent at = e;
  at.frame = time_.frameCount;
  writer_.Write(at);
}

bool ReplayRecorder::Full() const {
  // A session that long stops growing (days of dragging): the runs recorded so far stay.
  return events_.size() + 64 > kMaxReplayBytes - 4096;
}

void ReplayRecorder::Command(ReplayEvent e) {
  if (Full()) {
    overflowed_ = true;
    return;
  }
  e.frame = time_.frameCount + 1;
  writer_.Write(e);
}

void ReplayRecorder::MarkRunEnd(int challenge) {
  if (overflowed_) return;  // inputs of this run were dropped: the last whole one stays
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
  // A command given just before the session stopped belongs to a frame that never ran: the
  // replay ends after it, rather than before its own last event (which no reader accepts).
  end.End(std::max(m.frame, m.lastEventFrame));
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

void PushButtonFrame(Input& in, const ReplayEvent& e) {
  bool down = e.flags & ReplayEvent::Down, up = e.flags & ReplayEvent::Up,
       held = e.flags & ReplayEvent::Held;
  bool key = e.button < kKeyButtons;
  auto push = [&](bool d) {
    if (key)
      in.PushKey(Key(e.button), d);
    else
      in.PushPadButton(PadButton(e.button - kKeyButtons), d);
  };
  bool was = key ? in.GetKey(Key(e.button)) : in.GetPadButton(PadButton(e.button - kKeyButtons));
  if (down && up) {
    // Both in one frame: as with the pointer, the order follows from whether it was held.
    push(!was);
    push(was);
    if (was && !held) push(false);
  } else if (down || up) {
    push(down);
  }
}

void PushStickFrame(Input& in, const ReplayEvent& e) { in.SetSeenPadStick(Vec2(e.x, e.y)); }

}  // namespace hf::replay
