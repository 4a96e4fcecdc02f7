// The web page's knobs: the address's query as the page hands it over, one flag per
// "name=value" (split at '&'), parsed as the game parses them.
#include "app/sim/sim_options.h"
#include "quiet_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hf::fuzz::SilenceLog();
  const std::string query(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args;
  size_t start = 0;
  while (start <= query.size() && args.size() < 64) {
    size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    args.push_back("--" + query.substr(start, end - start));
    start = end + 1;
  }
  hf::app::ParseAddressKnobs(args);
  return 0;
}
