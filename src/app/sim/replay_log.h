#pragma once
// A recording of a headless session: the seed, the stored best score it started from, and
// every input with the frame it came in. Replaying it reproduces the session frame for frame.
//   hoopfall-replay 1
//   seed 7
//   bestScore 0
//   120 start
//   131 down 540
//   140 down 540 1210    (a press at a height: a button)
//   132 move 512.25
//   500 up
//   900 restart
//   end 9000
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "replay/replay.h"

namespace hf::app {

// The longest session any frame count may ask for: one day at 60 frames a second. A larger
// count (a wait, an until, --frames, a recording's end) is a typo, not a plan.
constexpr int64_t kMaxSessionFrames = 60ll * 60 * 60 * 24;

struct InputEvent {
  enum Kind { Start, Restart, Down, Move, Up } kind;
  int64_t frame = 0;  // applied just before this frame runs
  float x = 0;        // pixels
  float y = -1;       // pixels; below 0: the finger's usual height (a drag)
};

struct ReplayLog {
  uint64_t seed = 1;
  int bestScore = 0;
  std::vector<InputEvent> events;
  int64_t endFrame = 0;

  std::string Serialize() const;
  bool Save(const std::string& path, std::string* error) const;
  static bool Parse(const std::string& text, const std::string& file, ReplayLog* out,
                    std::string* error);
  static bool Load(const std::string& path, ReplayLog* out, std::string* error);
};

// A replay in either form: the binary format every host records now, or the older text.
struct AnyReplay {
  bool binary = false;
  replay::Replay bin;
  ReplayLog text;
  // What the game that plays it starts from (the text form knows the seed and best score).
  replay::ReplayHeader StartHeader() const;
  // One line in *error, naming `name`, for a file that is neither or is damaged.
  static bool Parse(std::span<const uint8_t> bytes, const std::string& name, AnyReplay* out,
                    std::string* error);
  static bool Load(const std::string& path, AnyReplay* out, std::string* error);
};

// Writes `bytes` to `path`, every step checked (a full disk fails here, not later).
bool WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes, std::string* error);

}  // namespace hf::app
