#pragma once
// Parsers report bad input in the log; under the fuzzer that is millions of lines of noise.
#include "platform/core/log.h"

namespace hf::fuzz {

struct QuietLog : LogSink {
  void Write(LogLevel, const char*) override {}
};

inline void SilenceLog() {
  static QuietLog quiet;
  log::SetSink(&quiet);
}

}  // namespace hf::fuzz
