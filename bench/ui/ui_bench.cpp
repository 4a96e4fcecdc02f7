// Text and UI costs: rasterising signed-distance glyphs (paid once per character per font),
// laying out a label, and building the UI draw list of a busy screen (every frame; a warm
// build should allocate nothing).
#include <benchmark/benchmark.h>

#include <string>

#include "../core/alloc_counter.h"
#include "platform/core/engine.h"
#include "platform/text/font.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_draw_list.h"
#include "platform/ui/widgets.h"

using namespace hf;

namespace {

const std::string kFont = std::string(HF_ASSETS_DIR) + "/fonts/Quicksand-Bold.ttf";

void BM_RasteriseAscii(benchmark::State& state) {
  for (auto _ : state) {
    auto font = Font::Load(kFont, nullptr);
    for (uint32_t cp = 33; cp < 127; ++cp) font->Glyph(cp, 48);
    benchmark::DoNotOptimize(font->atlasVersion());
  }
  state.counters["glyphs"] = 94;
}
BENCHMARK(BM_RasteriseAscii)->Unit(benchmark::kMillisecond);

void BM_LayoutLabel(benchmark::State& state) {
  auto font = Font::Load(kFont, nullptr);
  TextLayout out;
  TextLayoutParams p;
  p.fontSize = 40;
  p.box = {600, 300};
  const std::string text = "Make 10 perfects in a row without missing a single ball";
  LayoutText(*font, text, p, out);
  for (auto _ : state) {
    LayoutText(*font, text, p, out);
    benchmark::DoNotOptimize(out.quads.data());
  }
}
BENCHMARK(BM_LayoutLabel);

// A challenge screen: 42 buttons, each an image with a shadow and a label.
void BM_BuildDrawList(benchmark::State& state) {
  Engine engine;
  auto font = Font::Load(kFont, nullptr);
  Node* canvas = engine.scene.CreateNode("Canvas");
  canvas->AddComponent<Canvas>();
  for (int i = 0; i < 42; ++i) {
    Node* b = engine.scene.CreateNode("Challenge", canvas);
    auto& rt = b->AddComponent<RectTransform>();
    rt.SetAnchoredPosition({float(i % 6) * 160 - 400, float(i / 6) * 160 - 500});
    rt.sizeDelta = {140, 140};
    b->AddComponent<Image>().cornerRadius = 20;
    b->AddComponent<Shadow>();
    b->AddComponent<Button>();
    Text& t = engine.scene.CreateNode("Label", b)->AddComponent<Text>();
    t.font = font;
    t.text = std::to_string(i + 1);
  }
  UiDrawList list;
  BuildUiDrawList(engine, 1080, 1920, list);
  long long before = bench::g_allocations.load();
  long long frames = 0;
  for (auto _ : state) {
    BuildUiDrawList(engine, 1080, 1920, list);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      double(bench::g_allocations.load() - before) / double(frames);
  state.counters["items"] = double(list.items.size());
}
BENCHMARK(BM_BuildDrawList);

}  // namespace

BENCHMARK_MAIN();
