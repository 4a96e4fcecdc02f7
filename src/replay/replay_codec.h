#pragma once
// The binary replay file: "HFRP", the format version, the header, the events, an end mark and
// a CRC-32 of everything before it. Events are delta-coded: a frame gap and a kind in one
// varint, positions as the change from the last one (a whole 1/64 pixel step in a varint, any
// other float in its four bytes), and a frame the pointer did not change in costs nothing, so
// a recording grows only with what the player did. A key or pad button is one byte for the
// button and what the frame saw of it; the stick codes 0 and full tilt in its tag byte.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "replay/replay.h"

namespace hf::replay {

// Version 2 added the keys, the pad buttons and the stick; version 1 files still read.
constexpr uint8_t kFormatVersion = 2;
constexpr uint8_t kOldestFormatVersion = 1;
constexpr size_t kMaxReplayBytes = 8 << 20;

// The events part, written one event at a time into a buffer the caller owns (the recorder
// reserves it up front so a frame's event never allocates).
class EventWriter {
 public:
  explicit EventWriter(std::vector<uint8_t>* out, int64_t lastFrame = 0)
      : out_(out), lastFrame_(lastFrame) {}
  void Write(const ReplayEvent& e);
  // The end mark at `frame`.
  void End(int64_t frame);
  int64_t lastFrame() const { return lastFrame_; }

 private:
  void Varint(uint64_t v);
  void Position(float v, float* last);
  std::vector<uint8_t>* out_;
  int64_t lastFrame_ = 0;
  float lastX_ = 0, lastY_ = 0;
  bool lastHeld_ = false;
};

void WriteHeader(const ReplayHeader& h, std::vector<uint8_t>* out);
// The CRC-32 of out's bytes, appended.
void Seal(std::vector<uint8_t>* out);

std::vector<uint8_t> Encode(const Replay& r);

// True when `bytes` begin like a binary replay (the text form begins otherwise).
bool LooksBinary(std::span<const uint8_t> bytes);
// False with one line in *error for a file that is not a replay, of another format version,
// cut short or corrupted. The rules version is not checked here: the player does that.
bool Decode(std::span<const uint8_t> bytes, Replay* out, std::string* error);

uint32_t Crc32(std::span<const uint8_t> bytes);

}  // namespace hf::replay
