// A recording: what parses must serialize and parse back to the same text.
#include <cstdlib>

#include "app/sim/replay_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hf::app::ReplayLog log, back;
  std::string error;
  if (!hf::app::ReplayLog::Parse(std::string(reinterpret_cast<const char*>(data), size), "r", &log,
                                 &error))
    return 0;
  const std::string text = log.Serialize();
  if (!hf::app::ReplayLog::Parse(text, "r", &back, &error) || back.Serialize() != text)
    std::abort();
  return 0;
}
