// The stored end of a countdown as an edited settings file may hold it: any text. A value that
// reads as a moment must write back to a text that reads as the same moment.
#include <cstdlib>

#include "persistence/http_date.h"
#include "quiet_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hf::fuzz::SilenceLog();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  bool stored = false;
  int64_t micros = 0;
  std::string why;
  if (!hf::ReadStoredDateTime(text, 0, &stored, &micros, &why) || !stored) return 0;
  bool again = false;
  int64_t back = 0;
  if (!hf::ReadStoredDateTime(hf::WriteStoredDateTime(micros), 0, &again, &back, &why) || !again)
    std::abort();
  // The stored form counts 100 ns ticks; microseconds survive the round trip exactly.
  if (back != micros) std::abort();
  return 0;
}
