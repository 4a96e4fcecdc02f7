// The server's Date header as it arrives: any bytes, read against a fixed "now" (two-digit
// years are placed by it). A parse that succeeds must give a moment inside years 1 to 9999.
#include <cstdlib>

#include "persistence/http_date.h"
#include "quiet_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hf::fuzz::SilenceLog();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  int64_t micros = 0;
  std::string why;
  constexpr int64_t kNow = 1767225600000000;  // 2026-01-01
  if (hf::ParseHttpDate(text, kNow, &micros, &why)) {
    if (micros < hf::CivilToUnixMicros(1, 1, 1, 0, 0, 0) ||
        micros > hf::CivilToUnixMicros(9999, 12, 31, 23, 59, 59)) {
      std::abort();
    }
  } else if (why.empty()) {
    std::abort();  // a refusal always says why
  }
  return 0;
}
