// The remote configuration, as a file or a server's answer would bring it.
#include "platform/services/remote_config.h"
#include "quiet_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hf::fuzz::SilenceLog();
  hf::RemoteConfig config;
  config.LoadJson(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
  config.Update();
  return 0;
}
