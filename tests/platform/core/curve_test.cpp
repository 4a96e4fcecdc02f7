// Keyed curves, gradients and easings.
#include "platform/core/curve.h"

#include <gtest/gtest.h>

#include "platform/core/easing.h"
#include "platform/core/gradient.h"

using namespace hf;

// Four numbers make a key: time, value and two tangents, the last two zero here.
TEST(Curve, HermiteThroughKeysAndClampedOutside) {
  AnimationCurve c({{0, 0, 0, 0}, {1, 1, 0, 0}});
  EXPECT_FLOAT_EQ(c.Evaluate(-1), 0);
  EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 0.5f);  // flat tangents: smoothstep
  // With flat tangents the curve is 3t² - 2t³, so 0.25 gives 0.1875 - 0.03125 = 0.15625.
  EXPECT_NEAR(c.Evaluate(0.25f), 0.15625f, 1e-6);
  EXPECT_FLOAT_EQ(c.Evaluate(2), 1);
  AnimationCurve lin = AnimationCurve::Linear(0, 0, 1, 1);
  EXPECT_NEAR(lin.Evaluate(0.3f), 0.3f, 1e-6);
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.5f), 0);
}

TEST(Gradient, BlendsColourAndAlphaKeys) {
  // Colour and alpha have separate key lists, so alpha falls from 1 to 0 while red turns to blue.
  Gradient g({{0, Color(1, 0, 0)}, {1, Color(0, 0, 1)}}, {{0, 1}, {1, 0}});
  Color mid = g.Evaluate(0.5f);
  EXPECT_NEAR(mid.r, 0.5f, 1e-6);
  EXPECT_NEAR(mid.b, 0.5f, 1e-6);
  EXPECT_NEAR(mid.a, 0.5f, 1e-6);
  // Before the first key, both lists hold their first value.
  EXPECT_EQ(g.Evaluate(-1), Color(1, 0, 0, 1));
}

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
  // Walks the enum by number, so an easing placed outside Linear to InOutBounce would go
  // unchecked.
  for (int e = int(Ease::Linear); e <= int(Ease::InOutBounce); ++e) {
    EXPECT_FLOAT_EQ(EaseValue(Ease(e), 0), 0) << e;
    EXPECT_FLOAT_EQ(EaseValue(Ease(e), 1), 1) << e;
  }
  EXPECT_GT(EaseValue(Ease::OutBack, 0.7f), 1.0f);  // overshoot
  EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f);
  Ease e;
  EXPECT_TRUE(EaseFromName("in-out-sine", e));
  EXPECT_EQ(e, Ease::InOutSine);
  EXPECT_FALSE(EaseFromName("sideways", e));
}
