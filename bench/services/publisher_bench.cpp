// The publisher's overlays while they run: a frame of a rewarded video (countdown ticking,
// pointer input, the UI draw list with its texts) should allocate nothing once the overlay
// has been shown once.
#include <benchmark/benchmark.h>

#include "../core/alloc_counter.h"
#include "platform/local_publisher/local_publisher.h"
#include "platform/storage/memory_settings_store.h"
#include "platform/ui/ui_draw_list.h"
#include "platform/ui/ui_input_system.h"

using namespace hf;

namespace {

void BM_RewardedVideoFrame(benchmark::State& state) {
  Engine engine;
  engine.input.SetScreenSize(1080, 1920);
  MemorySettingsStore store;
  engine.SetService<SettingsStore>(&store);
  UiInputSystem ui;
  engine.AddSystem(&ui);
  LocalPublisher pub(engine, PublisherKnobs{"after:0", "no", 5}, HF_ASSETS_DIR);
  engine.scene.Load();
  UiDrawList draw;
  int rewards = 0;
  auto frame = [&] {
    if (pub.IsRewardedVideoReady()) pub.ShowRewardedVideo([&rewards](bool r) { rewards += r; });
    engine.RunFrame();
    BuildUiDrawList(engine, 1080, 1920, draw);
  };
  for (int i = 0; i < 60 * 20; ++i) frame();  // every countdown digit laid out once

  long long before = bench::g_allocations.load();
  long long frames = 0;
  for (auto _ : state) {
    frame();
    ++frames;
  }
  engine.RemoveSystem(&ui);
  state.counters["allocs_per_frame"] =
      double(bench::g_allocations.load() - before) / double(frames);
  state.counters["rewards"] = rewards;
}
BENCHMARK(BM_RewardedVideoFrame);

}  // namespace

BENCHMARK_MAIN();
