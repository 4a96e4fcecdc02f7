#include "app/sim/replay_log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "platform/core/file_read.h"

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
  char buf[96];
  for (const InputEvent& e : events) {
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
  // Every step is checked, the close too: on a full disk the data only fails to land there.
  const std::string bytes = Serialize();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    *error = path + ": cannot be written: " + std::strerror(errno);
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fflush(f) == 0 && ok;
  int savedErrno = errno;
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
  std::istringstream in(text);
  std::string line;
  int n = 0;
  bool header = false, ended = false;
  int64_t last = 0;
  while (std::getline(in, line)) {
    ++n;
    if (line.empty()) continue;
    auto fail = [&](const std::string& why) {
      *error = file + ":" + std::to_string(n) + ": " + why;
      return false;
    };
    std::istringstream w(line);
    std::string a, b;
    w >> a;
    if (!header) {
      int version = 0;
      if (a != "hoopfall-replay" || !(w >> version) || version != 1)
        return fail("not a hoopfall replay (version 1)");
      header = true;
      continue;
    }
    if (ended) return fail("lines after 'end'");
    if (a == "seed") {
      if (!(w >> out->seed)) return fail("bad seed");
    } else if (a == "bestScore") {
      if (!(w >> out->bestScore)) return fail("bad bestScore");
    } else if (a == "end") {
      if (!(w >> out->endFrame) || out->endFrame < last || out->endFrame > kMaxSessionFrames)
        return fail("bad end frame (at most " + std::to_string(kMaxSessionFrames) + ")");
      ended = true;
    } else {
      InputEvent e{InputEvent::Start, 0, 0};
      try {
        size_t used = 0;
        e.frame = std::stoll(a, &used);
        if (used != a.size()) return fail("bad frame number");
      } catch (...) {
        return fail("bad frame number");
      }
      if (e.frame < last) return fail("frames must not go back");
      if (e.frame > kMaxSessionFrames)
        return fail("frame beyond " + std::to_string(kMaxSessionFrames));
      last = e.frame;
      if (!(w >> b)) return fail("missing event");
      if (b == "start")
        e.kind = InputEvent::Start;
      else if (b == "restart")
        e.kind = InputEvent::Restart;
      else if (b == "up") {
        e.kind = InputEvent::Up;
        float x, y;
        if (w >> x >> y) {
          e.x = x;
          e.y = y;
        }
      } else if (b == "down" || b == "move") {
        e.kind = b == "down" ? InputEvent::Down : InputEvent::Move;
        if (!(w >> e.x)) return fail("missing x");
        float y;
        if (w >> y) e.y = y;
      } else {
        return fail("unknown event '" + b + "'");
      }
      out->events.push_back(e);
    }
  }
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

}  // namespace hf::app
