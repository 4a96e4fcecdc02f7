/*
 * Turns the text of an input script into ScriptCommand values, in line order, checking word counts
 * and numbers before anything plays. LoadInputScript reads the file and hands its text to
 * ParseInputScript, which walks the lines with ForEachLine and splits each into words; key and pad
 * lines go on to ParseKeyCommand. The first bad line ends the walk with a file and line message in
 * *error, and commands parsed before it stay in *out. Each command carries its line number so that
 * errors during playback can name it too.
 */
#include "app/sim/input_script.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "app/sim/line_words.h"
#include "app/sim/replay_log.h"
#include "platform/core/file_read.h"

namespace hf::app {

bool ParseInputScript(const std::string& text, const std::string& file,
                      std::vector<ScriptCommand>* out, std::string* error) {
  return ForEachLine(text, [&](std::string_view lineText, int n) {
    const std::vector<std::string_view> words = SplitWords(lineText);
    // A comment takes a whole line: in 'wait 5 # pause' the extra words count as arguments and the
    // line is refused.
    if (words.empty() || words[0][0] == '#') return true;
    const std::string line(lineText), cmd(words[0]);
    auto fail = [&](const std::string& why) {
      *error = file + ":" + std::to_string(n) + ": " + why;
      return false;
    };
    // These lines leave before the word count checks below, since 'pad stick 0.5 1' has four
    // words.
    if (cmd == "key" || cmd == "pad") {
      ScriptCommand c{};
      c.line = n;
      std::string why;
      if (!ParseKeyCommand(words, &c, &why)) return fail(why + " in '" + line + "'");
      out->push_back(c);
      return true;
    }
    // "until S ready [N]": the screen S, once it takes presses.
    bool untilReady = cmd == "until" && words.size() > 2 && words[2] == "ready";
    std::vector<std::string_view> w = words;
    // With 'ready' taken out, the optional count is w[2] in both forms: 'until menu ready 120'
    // becomes until, menu, 120. A plain 'until ready' has two words, so it stays a wait for the
    // timer.
    if (untilReady) w.erase(w.begin() + 2);
    bool hasArg = w.size() > 1, hasExtra = w.size() > 2;
    std::string arg = hasArg ? std::string(w[1]) : "", extra = hasExtra ? std::string(w[2]) : "";
    if (hasExtra && cmd != "until" && cmd != "resize")
      return fail("too many words in '" + line + "'");
    if (w.size() > 3) return fail("too many words in '" + line + "'");
    ScriptCommand c{};
    c.line = n;
    if (cmd == "start" || cmd == "up" || cmd == "restart") {
      if (hasArg) return fail("'" + cmd + "' takes no argument");
      c.kind = cmd == "start" ? ScriptCommand::Start
               : cmd == "up"  ? ScriptCommand::Up
                              : ScriptCommand::Restart;
    } else if (cmd == "down" || cmd == "move") {
      if (!hasArg) return fail("'" + cmd + "' needs X, a fraction 0..1 of the screen width");
      errno = 0;
      char* end = nullptr;
      float x = std::strtof(arg.c_str(), &end);
      // strtof also reads 'nan', which the negated range test refuses because comparisons with NaN
      // are false. *end is not zero when text follows the number, as in '0.5x'.
      if (errno || *end || !(x >= 0 && x <= 1))
        return fail("X must be a number from 0 to 1, not '" + arg + "'");
      c.kind = cmd == "down" ? ScriptCommand::Down : ScriptCommand::Move;
      c.x = x;
    } else if (cmd == "press") {
      if (!hasArg) return fail("'press' needs the name of a button");
      c.kind = ScriptCommand::Press;
      c.name = arg;
    } else if (cmd == "until") {
      if (!hasArg) return fail("'until' needs a screen name");
      c.kind = ScriptCommand::Until;
      c.name = arg;
      c.whenReady = untilReady;
      if (untilReady && (arg == "connected" || arg == "ready"))
        return fail("'until " + arg + "' waits for the timer; 'ready' goes after a screen name");
      c.frames = 3600;
      if (hasExtra) {
        errno = 0;
        char* end = nullptr;
        long long f = std::strtoll(extra.c_str(), &end, 10);
        if (errno || *end || f < 1 || f > kMaxSessionFrames)
          return fail("frames must be a whole number from 1 to " +
                      std::to_string(kMaxSessionFrames) + ", not '" + extra + "'");
        c.frames = f;
      }
    } else if (cmd == "background" || cmd == "foreground") {
      if (hasArg) return fail("'" + cmd + "' takes no argument");
      c.kind = cmd == "background" ? ScriptCommand::Background : ScriptCommand::Foreground;
    } else if (cmd == "clock") {
      errno = 0;
      char* end = nullptr;
      double s = hasArg ? std::strtod(arg.c_str(), &end) : 0;
      // !hasArg comes first because end is still null without an argument. The sign is required,
      // so 'clock 60' is refused. The bound is 3,162,240,000 seconds, which still fits an int64_t
      // once playback turns it into microseconds.
      if (!hasArg || (arg[0] != '+' && arg[0] != '-') || errno || *end || !std::isfinite(s) ||
          std::fabs(s) > 100.0 * 366 * 86400)
        return fail("'clock' needs +SECONDS or -SECONDS, not '" + arg + "'");
      c.kind = ScriptCommand::Clock;
      c.seconds = s;
    } else if (cmd == "resize") {
      auto size = [](const std::string& w, int* out) {
        errno = 0;
        char* end = nullptr;
        long v = std::strtol(w.c_str(), &end, 10);
        if (errno || *end || v < 1 || v > 16384) return false;
        *out = int(v);
        return true;
      };
      if (!hasExtra || !size(arg, &c.width) || !size(extra, &c.height))
        return fail("'resize' needs a width and a height in pixels, 1 to 16384");
      c.kind = ScriptCommand::Resize;
    } else if (cmd == "wait") {
      if (!hasArg) return fail("'wait' needs a number of frames");
      errno = 0;
      char* end = nullptr;
      long long f = std::strtoll(arg.c_str(), &end, 10);
      // Zero is allowed here, unlike in 'until': such a wait runs no frame.
      if (errno || *end || f < 0 || f > kMaxSessionFrames)
        return fail("frames must be a whole number from 0 to " + std::to_string(kMaxSessionFrames) +
                    ", not '" + arg + "'");
      c.kind = ScriptCommand::Wait;
      c.frames = f;
    } else {
      return fail("unknown command '" + cmd + "'");
    }
    out->push_back(c);
    return true;
  });
}

bool LoadInputScript(const std::string& path, std::vector<ScriptCommand>* out, std::string* error) {
  std::string text;
  if (!ReadRegularFile(path, kScriptFileCap, &text, error)) return false;
  return ParseInputScript(text, path, out, error);
}

}  // namespace hf::app
