// The remote configuration, as a file or a server's answer would bring it.
#include "platform/core/log.h"
#include "platform/services/remote_config.h"

namespace {
struct QuietLog : hf::LogSink {
  void Write(hf::LogLevel, const char*) override {}
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QuietLog quiet;
  hf::log::SetSink(&quiet);
  hf::RemoteConfig config;
  config.LoadJson(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
  config.Update();
  return 0;
}
