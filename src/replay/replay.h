#pragma once
// Replay: a recorded session as data. The header says what the session started from (the
// build's rules, the seed, the screen, the publisher knobs and the stored values that matter);
// the events say what came in at which frame: the pointer, the game keys and pad buttons and
// the pad's stick as each frame saw them, and the few host commands that are not pointer input (a
// direct start or restart, a resize, the game going to the background and back). Playing the events
// into a game started from the header reproduces the session frame for frame.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/input.h"

namespace hf::replay {

// The longest session a replay may hold: one day at 60 frames a second.
constexpr int64_t kMaxFrames = 60ll * 60 * 60 * 24;

// Keys and pad buttons share one index: the keys first, then the pad's buttons.
constexpr uint8_t kKeyButtons = uint8_t(Key::Count);
constexpr uint8_t kButtons = kKeyButtons + uint8_t(PadButton::Count);

struct ReplayEvent {
  enum Kind : uint8_t { Pointer, Start, Restart, Resize, Pause, Resume, Button, Stick };
  enum Flags : uint8_t { Down = 1, Up = 2, Held = 4 };
  int64_t frame = 0;  // the frame it belongs to (commands: applied just before it runs)
  Kind kind = Pointer;
  uint8_t flags = 0;   // Pointer, Button: what the frame saw (went down, released, held at its end)
  uint8_t button = 0;  // Button: a Key, or kKeyButtons + a PadButton
  float x = 0, y = 0;  // Pointer: position in pixels; Stick: the stick past its dead zone
  int width = 0, height = 0;                                  // Resize
  float safeX = 0, safeY = 0, safeWidth = 0, safeHeight = 0;  // Resize: the safe area
  bool operator==(const ReplayEvent&) const = default;
};

struct ReplayHeader {
  uint32_t rulesVersion = 0;
  uint64_t seed = 1;
  int screenWidth = 1080, screenHeight = 1920;
  std::string ads, consent;  // publisher knobs as given ("" : the defaults)
  float videoSeconds = -1;
  int challenge = 0;  // the challenge of the last run recorded (0: a default run)
  // Stored values the session started from (best score, worn skins, ...), applied to the
  // store of the game that replays it before it starts.
  std::vector<std::pair<std::string, int32_t>> ints;
  std::vector<std::pair<std::string, std::string>> strings;
  bool operator==(const ReplayHeader&) const = default;
};

struct Replay {
  ReplayHeader header;
  std::vector<ReplayEvent> events;  // in frame order
  int64_t endFrame = 0;             // the session's last frame
  bool operator==(const Replay&) const = default;
};

}  // namespace hf::replay
