/*
 * Checks that the allow flag decides whether a feeling is played, with a recorder listing what got
 * through and the desktop version writing to a captured log.
 */
#include "platform/services/haptics.h"

#include <gtest/gtest.h>

#include "log_capture.h"

namespace hf {
namespace {

TEST(HapticsTest, AllowFlagGatesEveryFeeling) {
  RecordingHaptics haptics;
  haptics.Play(HapticKind::LightImpact);
  haptics.SetAllowed(false);
  haptics.Play(HapticKind::HeavyImpact);
  haptics.Play(HapticKind::Error);
  haptics.SetAllowed(true);
  haptics.Play(HapticKind::Success);
  // Feelings played while disallowed are dropped, not queued: allowing them again replays nothing.
  EXPECT_EQ(haptics.played,
            (std::vector<HapticKind>{HapticKind::LightImpact, HapticKind::Success}));
}

TEST(HapticsTest, DesktopLogsAllowedFeelingsAtDebugLevel) {
  LogCapture log(LogLevel::Debug);
  DesktopHaptics haptics;
  haptics.Play(HapticKind::HeavyImpact);
  haptics.SetAllowed(false);
  haptics.Play(HapticKind::Success);
  ASSERT_EQ(log.count(), 1u);
  EXPECT_TRUE(log.sink.Contains("heavy impact"));

  // Takes the sink over from the first capture, which receives nothing more.
  LogCapture quiet(LogLevel::Info);  // debug lines stay out of the normal log
  haptics.SetAllowed(true);
  haptics.Play(HapticKind::LightImpact);
  EXPECT_EQ(quiet.count(), 0u);
}

}  // namespace
}  // namespace hf
