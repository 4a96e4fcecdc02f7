// One settings write on the desktop store: the whole file of ~30 keys rewritten through a
// flushed temporary file, a rename and a flush of the folder. The temporary folder follows
// TMPDIR, so point it at the disk you care about.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/storage/file_settings_store.h"
#include "support/temp_folder.h"

namespace {

// About what a player's file holds: cached keys, skins, challenges, timers.
void Fill(hf::FileSettingsStore& store) {
  store.SetInt("bestScore", 120);
  store.SetString("ball", "Fire");
  store.SetString("hoop", "Gold");
  store.SetString("net", "Net");
  for (int i = 1; i <= 20; i++) store.SetInt("challenge" + std::to_string(i), i % 2);
  for (const char* skin : {"Ball", "Hoop", "Net", "NoNet"}) store.SetInt(skin, 1);
  store.SetString("PrizeTimer", "638712345678901234");
  store.SetInt("prizeStep", 3);
}

void BM_SettingsWrite(benchmark::State& state) {
  hf::test::TempFolder folder;
  if (folder.path().empty()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  hf::FileSettingsStore store(folder.path());
  Fill(store);
  int32_t score = 0;
  for (auto _ : state) store.SetInt("bestScore", ++score);
  state.counters["keys"] = double(30);  // what Fill wrote
}
BENCHMARK(BM_SettingsWrite)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
