// A binary replay (a file, a shared link, a run sent to the server): what decodes must encode
// to the same bytes and decode back to the same replay.
#include <cstdlib>

#include "replay/replay_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hf::replay::Replay r, back;
  std::string error;
  if (!hf::replay::Decode(std::span(data, size), &r, &error)) {
    if (error.empty() || error.find('\n') != std::string::npos) std::abort();
    return 0;
  }
  const std::vector<uint8_t> bytes = hf::replay::Encode(r);
  if (!hf::replay::Decode(bytes, &back, &error) || hf::replay::Encode(back) != bytes) std::abort();
  return 0;
}
