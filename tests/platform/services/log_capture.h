#pragma once
// Routes the platform log into memory for one test and puts it back afterwards.
#include "platform/core/log.h"

namespace hf {

struct LogCapture {
  explicit LogCapture(LogLevel min = LogLevel::Info) {
    log::SetSink(&sink);
    log::SetMinLevel(min);
  }
  ~LogCapture() {
    log::SetSink(nullptr);
    log::SetMinLevel(LogLevel::Info);
  }
  size_t count() const { return sink.lines.size(); }
  MemoryLogSink sink;
};

}  // namespace hf
