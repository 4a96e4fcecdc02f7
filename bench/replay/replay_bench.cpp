// Replays: what recording costs a frame (the recorder is always on), how large a session of
// the strong bot's play is after 3 and 10 minutes, and how fast the native program replays
// one (what bounds the server's verifications).
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "app/game_app.h"
#include "app/sim/session_driver.h"
#include "app/sim/sim_options.h"
#include "app/verify/verify.h"
#include "replay/replay_recorder.h"

using namespace hf;
using namespace hf::app;

namespace {

// The strong bot's runs back to back for `frames` frames; the session's replay.
std::vector<uint8_t> BotSession(int64_t frames) {
  SimOptions so;
  so.autoplaySkill = 1.0f;
  so.runs = 1000;
  GameApp app(ToGameAppOptions(so, HostKind::Headless));
  std::string err;
  if (!app.Start(&err)) std::abort();
  SessionDriver driver(so, app, nullptr);
  driver.afterFrame = [&] { return app.engine().time.frameCount < frames; };
  if (!driver.Run(&err)) std::abort();
  return app.recorder().Session();
}

// A finger dragging every frame (the recorder's busiest case) and holding still.
void BM_RecordFrame(benchmark::State& state) {
  const bool dragging = state.range(0) != 0;
  Time time;
  Input in;
  replay::ReplayRecorder rec(time);
  rec.Begin({});
  in.SetTap(&rec);
  in.PushDown({540, 600});
  long long frames = 0, before = bench::g_allocations.load();
  for (auto _ : state) {
    if (dragging) in.PushMove({540 + float(frames % 400) * 0.5f, 600});
    time.frameCount++;
    in.BeginFrame();
    if (++frames % 20000 == 0) rec.Begin({});  // stays inside the reserved buffer
  }
  state.counters["allocs_per_frame"] =
      double(bench::g_allocations.load() - before) / double(frames);
}
BENCHMARK(BM_RecordFrame)->Arg(1)->Arg(0)->Unit(benchmark::kNanosecond);

void BM_ReplaySize(benchmark::State& state) {
  const int64_t frames = state.range(0) * 60 * 60;
  std::vector<uint8_t> bytes;
  for (auto _ : state) bytes = BotSession(frames);
  state.counters["bytes"] = double(bytes.size());
  state.counters["minutes"] = double(state.range(0));
}
BENCHMARK(BM_ReplaySize)->Arg(3)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);

// Verify of a 3-minute session: replayed in memory from the bytes, as the server does (/1:
// with what only draws simulated too, as verification did before it left that out).
void BM_ReplayVerify(benchmark::State& state) {
  const std::vector<uint8_t> bytes = BotSession(3 * 60 * 60);
  // What is left out only draws: the long session ends the same either way.
  const replay::Verdict lean = replay::Verify(bytes, {}),
                        full = replay::Verify(bytes, {.looks = true});
  if (lean.score != full.score || lean.frames != full.frames || lean.throws != full.throws ||
      lean.runs != full.runs || lean.gameoverFrame != full.gameoverFrame)
    std::abort();
  int64_t frames = 0;
  for (auto _ : state) {
    replay::Verdict v = replay::Verify(bytes, {.looks = state.range(0) != 0});
    if (!v.ok) std::abort();
    frames += v.frames;
  }
  state.counters["frames_per_second"] =
      benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReplayVerify)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
