#pragma once
// The prize machine's wiring in scene.json ("prize"): the recharge table, the drums and their
// icons, the lamps, the curves, the colours of the cabinet and the clips. Read and validated
// with the rest of the scene; a bad value gives one error naming the field.
#include <string>
#include <vector>

#include "platform/core/curve.h"
#include "platform/core/math.h"

namespace hf::app {

class JsonReader;

struct PrizeWheelConfig {
  std::vector<std::string> icons;        // "ball", "hoop", "net", around the drum
  std::vector<std::string> sprites;      // resting pictures, one per icon
  std::vector<std::string> fastSprites;  // blurred pictures, one per icon
};

struct PrizeLampConfig {
  Color defaultColor, highlightedColor;
};

struct PrizeConfig {
  std::vector<int> reloadTimes{60, 360, 3600};
  std::string timerId = "prizeMachineTimer";
  std::vector<PrizeWheelConfig> wheels;
  AnimationCurve accelStartCurve;
  float maxAccel = 45;
  std::vector<PrizeLampConfig> lamps;
  AnimationCurve launchCurve, squeezeCurve;
  Color cabinetColor, trimColor, drumColor, leverColor, windowColor;
  Vec3 position{-1.4f, 3.0f, 0};
  // Clips by role: fail, happy, jackpot, preItem, start, lever, unlucky, wheelSpin.
  std::string failSound, happySound, jackpotSound, preItemSound, startSound, leverSound,
      unluckySound, wheelSpinSound;
};

// A picture the machine's painter draws: "ball", "hoop", "net" and the blurred "ballFast",
// "hoopFast", "netFast".
bool PrizeSpriteKnown(const std::string& name);

// Reads root["prize"]; errors go to the reader.
void ReadPrizeConfig(JsonReader& root, PrizeConfig* out);

}  // namespace hf::app
