#pragma once
// The platform log: plain lines, one call a line. Game messages go out at Info; engine
// chatter at Debug, shown only when HOOPFALL_DEBUG is set (or a test raises the level).
#include <cstdarg>
#include <string>
#include <string_view>
#include <vector>

namespace hf {

enum class LogLevel { Debug = 0, Info = 1, Error = 2 };

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(LogLevel level, const char* line) = 0;
};

// Lines kept in memory; tests assert on them.
class MemoryLogSink : public LogSink {
 public:
  void Write(LogLevel level, const char* line) override { lines.emplace_back(line); }
  bool Contains(const std::string& part) const;
  std::vector<std::string> lines;
};

namespace log {
void SetSink(LogSink* sink);  // nullptr: standard error
void SetMinLevel(LogLevel level);
void Write(LogLevel level, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
}  // namespace log

// Bytes from outside (a server's header, an error text) made safe for one log line: printable
// ASCII as it is, everything else as \xNN.
std::string EscapeForLog(std::string_view bytes);

#define HF_LOG(...) ::hf::log::Write(::hf::LogLevel::Info, __VA_ARGS__)
#define HF_DEBUG(...) ::hf::log::Write(::hf::LogLevel::Debug, __VA_ARGS__)
#define HF_ERROR(...) ::hf::log::Write(::hf::LogLevel::Error, __VA_ARGS__)

}  // namespace hf
