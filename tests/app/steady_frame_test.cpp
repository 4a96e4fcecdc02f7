// A steady run frame with ten balls at fire allocates nothing: every pool, buffer and tween
// slot is warm after the first seconds, so the frame only reuses them.
#include <gtest/gtest.h>

#include "alloc_counter.h"
#include "support/busy_run.h"

namespace {

TEST(SteadyFrame, TenBallsAtFireAllocateNothing) {
  hf::test::BusyRun run;
  run.ui->MenuToGameplay();
  int frame = 0;
  for (int i = 0; i < 600; ++i) run.Step(frame++);  // warm every pool
  long long before = hf::bench::g_allocations.load();
  for (int i = 0; i < 600; ++i) run.Step(frame++);
  EXPECT_EQ(hf::bench::g_allocations.load() - before, 0);
  int flying = 0;
  for (hf::BallController* b : run.g->balls) flying += !b->dead;
  EXPECT_EQ(flying, 10);
}

}  // namespace
