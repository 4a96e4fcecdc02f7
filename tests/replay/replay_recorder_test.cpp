// The recorder against the real input: what a frame saw is what a replay makes the next
// game's frame see, however the events of a frame came in.
#include "replay/replay_recorder.h"

#include <gtest/gtest.h>

#include <functional>

namespace hf::replay {
namespace {

struct Snapshot {
  bool down, up, held;
  Vec2 pos;
  std::vector<bool> keys;  // went, held, left of every key, then of every pad button
  Vec2 stick;
  bool operator==(const Snapshot&) const = default;
};
Snapshot Take(const Input& in) {
  Snapshot s{in.GetPointerDown(), in.GetPointerUp(), in.GetPointer(), in.pointerPosition(), {},
             in.padStick()};
  for (size_t k = 0; k < size_t(Key::Count); ++k)
    for (bool b : {in.GetKeyDown(Key(k)), in.GetKey(Key(k)), in.GetKeyUp(Key(k))})
      s.keys.push_back(b);
  for (size_t k = 0; k < size_t(PadButton::Count); ++k)
    for (bool b : {in.GetPadButtonDown(PadButton(k)), in.GetPadButton(PadButton(k)),
                   in.GetPadButtonUp(PadButton(k))})
      s.keys.push_back(b);
  return s;
}

void PushRecorded(Input& in, const ReplayEvent& e) {
  if (e.kind == ReplayEvent::Pointer) PushPointerFrame(in, e);
  if (e.kind == ReplayEvent::Button) PushButtonFrame(in, e);
  if (e.kind == ReplayEvent::Stick) PushStickFrame(in, e);
}

TEST(ReplayRecorder, ReplayingTheRecordingReproducesEveryFrameSnapshot) {
  // Each entry: what the host pushed before one frame.
  using Push = std::function<void(Input&)>;
  const std::vector<Push> frames = {
      [](Input&) {},
      [](Input& in) {
        in.PushDown({540, 600});
      },
      [](Input& in) {
        in.PushMove({541.5f, 600});
      },
      [](Input&) {},
      [](Input& in) {
        in.PushMove({600.0f / 7, 601});
      },
      [](Input& in) {  // several moves in one frame: the last one counts
        in.PushMove({10, 10});
        in.PushMove({11, 12});
      },
      [](Input& in) {
        in.PushUp({11, 12});
      },
      [](Input& in) {  // a tap within one frame
        in.PushDown({300, 900});
        in.PushUp({300, 900});
      },
      [](Input& in) {
        in.PushDown({5, 5});
      },
      [](Input& in) {  // lifted and down again within one frame
        in.PushUp({5, 5});
        in.PushDown({7, 7});
      },
      [](Input& in) {
        in.PushDown({8, 8});
      },  // down while held: only the position
      [](Input&) {},
      [](Input& in) {
        in.PushUp({8, 9});
      },
      [](Input& in) {
        in.PushKey(Key::Right, true);
        in.SetPadStick(0.1f, -0.7f);  // x inside the dead zone
      },
      [](Input&) {},   // held on
      [](Input& in) {  // a tap within one frame, and the other key let go
        in.PushKey(Key::Space, true);
        in.PushKey(Key::Space, false);
        in.PushKey(Key::Right, false);
        in.SetPadStick(1, 0.15f);
      },
      [](Input& in) { in.PushPadButton(PadButton::A, true); },
      [](Input& in) {  // let go and pressed again within one frame
        in.PushPadButton(PadButton::A, false);
        in.PushPadButton(PadButton::A, true);
      },
      [](Input& in) {  // let go, pressed and let go again
        in.PushPadButton(PadButton::A, false);
        in.PushPadButton(PadButton::A, true);
        in.PushPadButton(PadButton::A, false);
      },
      [](Input& in) {  // two presses: the second waits for the next frame
        in.PushKey(Key::Left, true);
        in.PushKey(Key::Left, false);
        in.PushKey(Key::Left, true);
        in.SetPadStick(0, 0);
      },
      [](Input&) {},
      [](Input& in) { in.PushKey(Key::Left, false); },
  };
  Time time;
  Input live;
  ReplayRecorder rec(time);
  rec.Begin({});
  live.SetTap(&rec);
  std::vector<Snapshot> seen;
  for (const Push& p : frames) {
    p(live);
    time.frameCount++;
    live.BeginFrame();
    seen.push_back(Take(live));
  }
  rec.MarkRunEnd(0);

  Replay r;
  std::string err;
  ASSERT_TRUE(Decode(rec.LastRun(), &r, &err)) << err;
  EXPECT_EQ(r.endFrame, int64_t(frames.size()));
  Input again;
  size_t next = 0;
  for (size_t f = 1; f <= frames.size(); ++f) {
    while (next < r.events.size() && r.events[next].frame <= int64_t(f))
      PushRecorded(again, r.events[next++]);
    again.BeginFrame();
    EXPECT_EQ(Take(again), seen[f - 1]) << "frame " << f;
  }
}

TEST(ReplayRecorder, AStillFrameCostsNothingAndTheLastRunEndsWhereItWasMarked) {
  Time time;
  Input in;
  ReplayRecorder rec(time);
  rec.Begin({});
  in.SetTap(&rec);
  EXPECT_TRUE(rec.LastRun().empty());
  in.PushDown({1, 2});
  for (int i = 0; i < 600; ++i) {
    time.frameCount++;
    in.BeginFrame();
  }
  in.PushKey(Key::Left, true);
  in.PushPadButton(PadButton::DpadUp, true);
  in.SetPadStick(-1, 0.5f);
  time.frameCount++;
  in.BeginFrame();
  const size_t pressed = rec.eventBytes();
  EXPECT_LE(pressed, 8u + 2 * 2 + 6);  // two buttons of two bytes, the stick with one float
  for (int i = 1; i < 600; ++i) {      // keys, a pad button and the stick held on: nothing more
    time.frameCount++;
    in.BeginFrame();
  }
  const size_t afterHold = rec.eventBytes();
  EXPECT_EQ(afterHold, pressed);
  rec.MarkRunEnd(9);
  ReplayEvent restart;
  restart.kind = ReplayEvent::Restart;
  rec.Command(restart);
  Replay cut;  // stopped right after a command: still a replay, ending after it
  std::string err;
  ASSERT_TRUE(Decode(rec.Session(), &cut, &err)) << err;
  EXPECT_EQ(cut.endFrame, 1201);
  time.frameCount += 50;
  EXPECT_GT(rec.eventBytes(), afterHold);

  Replay run, session;
  ASSERT_TRUE(Decode(rec.LastRun(), &run, &err)) << err;
  ASSERT_TRUE(Decode(rec.Session(), &session, &err)) << err;
  EXPECT_EQ(run.endFrame, 1200);
  EXPECT_EQ(run.header.challenge, 9);
  EXPECT_EQ(run.events.size(), 4u);
  EXPECT_EQ(session.endFrame, 1250);
  EXPECT_EQ(session.events.back().kind, ReplayEvent::Restart);
  EXPECT_EQ(session.events.back().frame, 1201);
}

}  // namespace
}  // namespace hf::replay
