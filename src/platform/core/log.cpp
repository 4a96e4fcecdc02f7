/*
 * Formats messages at or above a minimum level and passes them to one process-wide sink, or to
 * standard error when none is set, with a helper that escapes raw bytes.
 */
#include "platform/core/log.h"

#include <cstdio>
#include <cstdlib>

namespace hf {

bool MemoryLogSink::Contains(const std::string& part) const {
  for (const auto& l : lines)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

namespace log {
namespace {
LogSink* g_sink = nullptr;
// The variable's presence decides, so even a value of 0 turns Debug on.
LogLevel g_min = std::getenv("HOOPFALL_DEBUG") ? LogLevel::Debug : LogLevel::Info;
}  // namespace

void SetSink(LogSink* sink) { g_sink = sink; }
void SetMinLevel(LogLevel level) { g_min = level; }

void Write(LogLevel level, const char* fmt, ...) {
  if (level < g_min) return;
  char buf[1024];
  va_list ap;
  va_start(ap, fmt);
  // A longer message is cut to 1023 characters and still terminated.
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  if (g_sink) {
    g_sink->Write(level, buf);
  } else {
    std::fprintf(stderr, "%s\n", buf);
  }
}
}  // namespace log

std::string EscapeForLog(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    unsigned char c = static_cast<unsigned char>(ch);
    // The backslash is escaped too, as \x5c, so a literal \x in the input cannot pass for an
    // escape.
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      out += ch;
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace hf
