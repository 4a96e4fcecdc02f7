/*
 * Writes and reads recorded sessions, and gives the binary and the text form one entry point.
 * ReplayLog::Serialize and ReplayLog::Parse are two halves of one text format, so a change to one
 * needs the matching change in the other. AnyReplay looks at the bytes, then passes them to the
 * binary decoder or to ReplayLog::Parse; its binary flag tells which of bin and text holds the
 * result. ReplayLog::Parse fills *out as it goes and appends events, so the log should start fresh
 * and is not meaningful after a failure.
 */
#include "app/sim/replay_log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/sim/line_words.h"
#include "platform/core/file_read.h"
#include "replay/replay_codec.h"

namespace hf::app {

namespace {
const char* KindName(InputEvent::Kind k) {
  switch (k) {
    case InputEvent::Start:
      return "start";
    case InputEvent::Restart:
      return "restart";
    case InputEvent::Down:
      return "down";
    case InputEvent::Move:
      return "move";
    case InputEvent::Up:
      return "up";
  }
  return "?";
}
}  // namespace

std::string ReplayLog::Serialize() const {
  std::string s = "hoopfall-replay 1\nseed " + std::to_string(seed) + "\nbestScore " +
                  std::to_string(bestScore) + "\n";
  // The longest line stays under 64 characters: up to 20 for the frame, 4 for the word and 15 for
  // each number.
  char buf[96];
  for (const InputEvent& e : events) {
    // A negative y means no height was given. It is left out of the line, and Parse then keeps the
    // default of -1; an 'up' without a height loses its x too. Nine significant digits bring a
    // float back exactly.
    if ((e.kind == InputEvent::Down || e.kind == InputEvent::Move || e.kind == InputEvent::Up) &&
        e.y >= 0) {
      std::snprintf(buf, sizeof buf, "%lld %s %.9g %.9g\n", (long long)e.frame, KindName(e.kind),
                    double(e.x), double(e.y));
    } else if (e.kind == InputEvent::Down || e.kind == InputEvent::Move) {
      std::snprintf(buf, sizeof buf, "%lld %s %.9g\n", (long long)e.frame, KindName(e.kind),
                    double(e.x));
    } else {
      std::snprintf(buf, sizeof buf, "%lld %s\n", (long long)e.frame, KindName(e.kind));
    }
    s += buf;
  }
  s += "end " + std::to_string(endFrame) + "\n";
  return s;
}

bool ReplayLog::Save(const std::string& path, std::string* error) const {
  const std::string text = Serialize();
  return WriteWholeFile(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                        error);
}

bool WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes, std::string* error) {
  // Every step is checked, the close too: on a full disk the data only fails to land there.
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    *error = path + ": cannot be written: " + std::strerror(errno);
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fflush runs even after a short fwrite, because it stands before '&& ok'. errno is saved next
  // since fclose may change it.
  ok = std::fflush(f) == 0 && ok;
  int savedErrno = errno;
  // fclose is the left operand so that the file is closed in either case; its own error is
  // reported only when the write and the flush succeeded.
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    savedErrno = errno;
  }
  if (!ok) {
    *error = path + ": cannot be written: " + std::strerror(savedErrno);
    return false;
  }
  return true;
}

bool ReplayLog::Parse(const std::string& text, const std::string& file, ReplayLog* out,
                      std::string* error) {
  bool header = false, ended = false;
  int64_t last = 0;
  bool ok = ForEachLine(text, [&](std::string_view line, int n) {
    const std::vector<std::string_view> w = SplitWords(line);
    if (w.empty()) return true;
    auto fail = [&](const std::string& why) {
      *error = file + ":" + std::to_string(n) + ": " + why;
      return false;
    };
    // A missing word reads as empty, which ParseWhole refuses, so a line that is too short fails
    // without a size test.
    auto word = [&](size_t i) { return i < w.size() ? w[i] : std::string_view{}; };
    const std::string_view a = w[0];
    if (!header) {
      int version = 0;
      if (a != "hoopfall-replay" || !ParseWhole(word(1), &version) || version != 1)
        return fail("not a hoopfall replay (version 1)");
      header = true;
      return true;
    }
    if (ended) return fail("lines after 'end'");
    if (a == "seed") {
      if (!ParseWhole(word(1), &out->seed)) return fail("bad seed");
    } else if (a == "bestScore") {
      if (!ParseWhole(word(1), &out->bestScore)) return fail("bad bestScore");
    } else if (a == "end") {
      // An end equal to the last event's frame is accepted; an earlier one would leave events that
      // playback never reaches.
      if (!ParseWhole(word(1), &out->endFrame) || out->endFrame < last ||
          out->endFrame > kMaxSessionFrames)
        return fail("bad end frame (at most " + std::to_string(kMaxSessionFrames) + ")");
      ended = true;
    } else {
      InputEvent e{InputEvent::Start, 0, 0};
      if (!ParseWhole(a, &e.frame)) return fail("bad frame number");
      // last starts at 0, so this refuses negative frames too. Equal frames are fine: several
      // events may come in before one frame.
      if (e.frame < last) return fail("frames must not go back");
      if (e.frame > kMaxSessionFrames)
        return fail("frame beyond " + std::to_string(kMaxSessionFrames));
      last = e.frame;
      const std::string_view b = word(1);
      if (b.empty()) return fail("missing event");
      if (b == "start") {
        e.kind = InputEvent::Start;
      } else if (b == "restart") {
        e.kind = InputEvent::Restart;
      } else if (b == "up") {
        e.kind = InputEvent::Up;
        float x, y;
        // Both numbers or neither: '500 up 540' leaves e.x at 0 and e.y at -1.
        if (ParseWhole(word(2), &x) && ParseWhole(word(3), &y)) {
          e.x = x;
          e.y = y;
        }
      } else if (b == "down" || b == "move") {
        e.kind = b == "down" ? InputEvent::Down : InputEvent::Move;
        if (!ParseWhole(word(2), &e.x)) return fail("missing x");
        float y;
        // A height that is missing or unreadable leaves y at -1, the usual finger height.
        if (ParseWhole(word(3), &y)) e.y = y;
      } else {
        return fail("unknown event '" + std::string(b) + "'");
      }
      out->events.push_back(e);
    }
    return true;
  });
  if (!ok) return false;
  if (!header) {
    *error = file + ": empty or not a replay";
    return false;
  }
  if (!ended) {
    *error = file + ": no 'end' line (the recording was cut short)";
    return false;
  }
  return true;
}

bool ReplayLog::Load(const std::string& path, ReplayLog* out, std::string* error) {
  std::string text;
  if (!ReadRegularFile(path, kReplayFileCap, &text, error)) return false;
  return Parse(text, path, out, error);
}

replay::ReplayHeader AnyReplay::StartHeader() const {
  if (binary) return bin.header;
  replay::ReplayHeader h;
  h.seed = text.seed;
  // Only a best score above 0 is passed on; for 0 no entry is added.
  if (text.bestScore > 0) h.ints.emplace_back("bestScore", text.bestScore);
  return h;
}

bool AnyReplay::Parse(std::span<const uint8_t> bytes, const std::string& name, AnyReplay* out,
                      std::string* error) {
  out->binary = replay::LooksBinary(bytes);
  if (out->binary) {
    if (replay::Decode(bytes, &out->bin, error)) return true;
    *error = name + ": " + *error;
    return false;
  }
  return ReplayLog::Parse(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                          name, &out->text, error);
}

bool AnyReplay::Load(const std::string& path, AnyReplay* out, std::string* error) {
  std::vector<uint8_t> bytes;
  if (!ReadRegularFile(path, kReplayFileCap, &bytes, error)) return false;
  return Parse(bytes, path, out, error);
}

}  // namespace hf::app
