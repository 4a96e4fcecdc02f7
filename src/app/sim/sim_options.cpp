/*
 * Turns command-line words into SimOptions, and those into the GameAppOptions a host starts its
 * game with. ParseSimOptions does the parsing and stops at the first bad argument;
 * ParseProgramArguments wraps it for a main() that should exit on an error, while
 * ParseAddressKnobs wraps it for a web address, where bad knobs are dropped and the rest kept.
 * ToGameAppOptions runs after either one and needs to know which host asks. Nothing is shared
 * between calls: results travel through the out pointers and a one-line error.
 */
#include "app/sim/sim_options.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "app/game_app.h"
#include "app/sim/replay_log.h"
#include "challenges/challenge_catalogue.h"
#include "persistence/server_time_source.h"
#include "platform/core/log.h"

namespace hf::app {

namespace {

// Accepts the text only when all of it is one number within min and max, both included: "12"
// passes, "12x" stops at the x and fails. *out is written on success alone.
bool ParseInt(const std::string& text, int64_t min, int64_t max, int64_t* out) {
  if (text.empty()) return false;
  // strtoll sets errno on overflow but does not clear it on success, so an error left by an
  // earlier call would make a good number fail.
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < min || v > max) return false;
  *out = v;
  return true;
}

// Works like ParseInt but leaves the range to the caller. The v == v test is false for NaN alone:
// strtof reads "nan" as a number, and it would slip through a check such as s < 0 || s > 600,
// since both comparisons are false for it.
bool ParseFloat(const std::string& text, float* out) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  float v = std::strtof(text.c_str(), &end);
  if (errno != 0 || *end != '\0' || !(v == v)) return false;
  *out = v;
  return true;
}

bool ValidAds(const std::string& v) {
  if (v == "host" || v == "always" || v == "never") return true;
  int64_t n;
  // "after:" is six characters, so "after:90" hands "90" to ParseInt. A bare "after:" hands it an
  // empty text, which is refused. The number is only checked here; the whole text is what gets
  // stored.
  return v.rfind("after:", 0) == 0 && ParseInt(v.substr(6), 0, 86400, &n);
}

}  // namespace

// The limits and defaults in this text are written out by hand, so a change to kMaxSessionFrames,
// kChallengeCount or a default in SimOptions has to be repeated here.
const char* SimUsage() {
  return "usage: hoopfall-sim [options]\n"
         "The headless game: fixed 60 Hz frames on virtual clocks, scripted or bot input.\n"
         "  --frames N          run N frames and stop (the game waits in the menu); every frame\n"
         "                      count (--frames, --max-frames, wait, until, a recording's end)\n"
         "                      is at most 5184000, one day at 60 frames a second\n"
         "  --seed S            seed of the random source (default 1)\n"
         "  --settings PATH     settings folder (default: a temporary one)\n"
         "  --autoplay[=SKILL]  a bot plays default runs; SKILL in (0, 1], default 0.8\n"
         "  --runs N            runs the bot plays in a row (default 1)\n"
         "  --challenge N       play challenge N (1-42), reached through its screen\n"
         "  --max-frames N      cap on the frames of one run\n"
         "  --script FILE       input from a script: start, down X, move X, up, press NAME, "
         "restart,\n"
         "                      wait N, # comments (with --autoplay the bot steers during runs)\n"
         "  --record FILE       write the seed and every input to FILE\n"
         "  --replay FILE       play back a recording frame for frame\n"
         "  --scene FILE        the scene wiring (default: assets/scene.json)\n"
         "  --ads=host|always|never|after:N   a real network's ads only, or the stand-ins' fill\n"
         "  --consent=yes|no    whether the player is in a consent region\n"
         "  --video=SECONDS     how long a rewarded video lasts\n"
         "  --time=server|device|offline|ahead:S   where countdowns get the server's time\n"
         "                      (default device: no network)\n"
         "  --time-server=URL   the time server (https; default the setting timeServer)\n"
         "  --time-ca=PATH      a PEM file trusted for the time server instead of the system's\n"
         "  --server=URL        the game server: runs are submitted, events sent (default the\n"
         "                      setting server, then the scene's link; none: offline)\n"
         "  --submit-wait S     with --server: wait at most S seconds at the end for the\n"
         "                      queue of runs to empty (default 30)\n"
         "  --json              print the final state as one JSON object\n"
         "  --trace             print rule events as FRAME EVENT DETAIL lines\n"
         "  --help              this text\n";
}

// Fields are filled as the arguments are read, so after a false return *o may hold the ones before
// the bad argument. A flag given twice keeps its last value.
bool ParseSimOptions(const std::vector<std::string>& args, SimOptions* o, std::string* error) {
  auto fail = [&](const std::string& msg) {
    *error = msg;
    return false;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    std::string a = args[i];
    std::string value;
    bool inlineValue = false;
    size_t eq = a.find('=');
    // Splits at the first '=' only, so a value may contain more of them: "--scene=a=b" becomes the
    // flag "--scene" with the value "a=b".
    if (a.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = a.substr(eq + 1);
      a = a.substr(0, eq);
      inlineValue = true;
    }
    // Takes the value after '=' if there is one, otherwise the following argument, and moves i
    // past it so the loop does not read it as a flag. "--scene=" counts as a value, an empty one,
    // which is why the text flags also test v.empty(). A single dash is let through, so in "--runs
    // -5" it is the range check that refuses.
    auto next = [&](std::string* v) {
      if (inlineValue) {
        *v = value;
        return true;
      }
      // A flag after a flag that needs a value is a forgotten value, not the value.
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return false;
      *v = args[++i];
      return true;
    };
    // Sets *error itself, so its callers return false directly and do not go through fail().
    auto noValue = [&]() {
      if (inlineValue) *error = a + " takes no value (not '" + args[i] + "')";
      return !inlineValue;
    };
    std::string v;
    int64_t n;
    if (a == "--help" || a == "-h") {
      if (!noValue()) return false;
      o->help = true;
    } else if (a == "--json") {
      if (!noValue()) return false;
      o->json = true;
    } else if (a == "--trace") {
      if (!noValue()) return false;
      o->trace = true;
    } else if (a == "--frames") {
      if (!next(&v) || !ParseInt(v, 0, kMaxSessionFrames, &n))
        return fail("--frames needs a whole number of frames from 0 to " +
                    std::to_string(kMaxSessionFrames));
      o->frames = n;
    } else if (a == "--seed") {
      if (!next(&v) || !ParseInt(v, 0, INT64_MAX, &n))
        return fail("--seed needs a non-negative whole number");
      o->seed = uint64_t(n);
      // Kept apart from the seed because "--seed 1" equals the default, and ToGameAppOptions must
      // still tell a chosen seed from none.
      o->seedGiven = true;
    } else if (a == "--settings") {
      if (!next(&v) || v.empty()) return fail("--settings needs a folder");
      o->settingsDir = v;
    } else if (a == "--autoplay") {
      // The skill is read only after '='. In "--autoplay 0.5" the bot gets 0.8 and the loop then
      // refuses "0.5" as an unknown argument.
      float skill = 0.8f;
      if (inlineValue && !ParseFloat(value, &skill))
        return fail("--autoplay=SKILL needs a number in (0, 1]");
      if (!(skill > 0 && skill <= 1)) return fail("--autoplay=SKILL needs a number in (0, 1]");
      o->autoplaySkill = skill;
    } else if (a == "--challenge") {
      if (!next(&v) || !ParseInt(v, 1, kChallengeCount, &n))
        return fail("--challenge needs a challenge number from 1 to " +
                    std::to_string(kChallengeCount));
      o->challenge = int(n);
    } else if (a == "--runs") {
      if (!next(&v) || !ParseInt(v, 1, 100000, &n))
        return fail("--runs needs a whole number from 1");
      o->runs = int(n);
      o->runsGiven = true;
    } else if (a == "--max-frames") {
      if (!next(&v) || !ParseInt(v, 1, kMaxSessionFrames, &n))
        return fail("--max-frames needs a whole number from 1 to " +
                    std::to_string(kMaxSessionFrames));
      o->maxFrames = n;
    } else if (a == "--script") {
      if (!next(&v) || v.empty()) return fail("--script needs a file");
      o->scriptPath = v;
    } else if (a == "--record") {
      if (!next(&v) || v.empty()) return fail("--record needs a file");
      o->recordPath = v;
    } else if (a == "--replay") {
      if (!next(&v) || v.empty()) return fail("--replay needs a file");
      o->replayPath = v;
    } else if (a == "--screenshot") {
      if (!next(&v) || v.empty()) return fail("--screenshot needs a .png file");
      o->screenshotPath = v;
    } else if (a == "--scene") {
      if (!next(&v) || v.empty()) return fail("--scene needs a file");
      o->scenePath = v;
    } else if (a == "--ads") {
      if (!next(&v) || !ValidAds(v))
        return fail("--ads takes host, always, never or after:SECONDS");
      o->ads = v;
    } else if (a == "--consent") {
      if (!next(&v) || (v != "yes" && v != "no")) return fail("--consent takes yes or no");
      o->consent = v;
    } else if (a == "--video") {
      float s;
      // Negative seconds must not get through: a video below 0 means the flag was not given.
      if (!next(&v) || !ParseFloat(v, &s) || s < 0 || s > 600)
        return fail("--video needs seconds from 0 to 600");
      o->video = s;
    } else if (a == "--time") {
      // The parsed knob only validates the text and is then discarded; the option keeps the text
      // itself.
      TimeKnob knob;
      if (!next(&v) || !TimeKnob::Parse(v, &knob))
        return fail("--time takes server, device, offline or ahead:SECONDS");
      o->time = v;
    } else if (a == "--time-server") {
      if (!next(&v) || v.empty()) return fail("--time-server needs an address");
      o->timeServer = v;
    } else if (a == "--time-ca") {
      if (!next(&v) || v.empty()) return fail("--time-ca needs a PEM file");
      o->timeCa = v;
    } else if (a == "--server") {
      if (!next(&v) || v.empty()) return fail("--server needs an address");
      o->server = v;
    } else if (a == "--submit-wait") {
      float s;
      if (!next(&v) || !ParseFloat(v, &s) || s < 0 || s > 86400)
        return fail("--submit-wait needs seconds from 0 to 86400");
      o->submitWait = s;
    } else {
      return fail("unknown argument '" + args[i] + "'");
    }
  }
  // A script may run beside the bot (it presses, the bot steers); a replay replays alone.
  if (!o->replayPath.empty() && (!o->scriptPath.empty() || o->autoplaySkill))
    return fail("--replay cannot be combined with --script or --autoplay");
  // The combinations are checked after the loop, so the order of the flags does not matter.
  if (!o->replayPath.empty() && !o->recordPath.empty())
    return fail("--replay and --record cannot be combined");
  return true;
}

// Parses each argument alone first, so one bad knob does not cost the others. This also means a
// value must come after '=': "--seed=5" is kept, while "--seed" and "5" as two arguments are both
// refused.
SimOptions ParseAddressKnobs(const std::vector<std::string>& args) {
  std::vector<std::string> usable;
  for (const std::string& a : args) {
    SimOptions alone;
    std::string why;
    // The page's server is its own origin: an address must not send the player's token away.
    if (a.rfind("--server", 0) == 0) {
      HF_ERROR("ignoring %s from the address: the game's server is the page's own", a.c_str());
      continue;
    }
    if (ParseSimOptions({a}, &alone, &why)) {
      usable.push_back(a);
    } else {
      HF_ERROR("ignoring %s from the address: %s", a.c_str(), why.c_str());
    }
  }
  SimOptions o;
  std::string error;
  // Arguments that pass alone can still clash together, such as "--replay=a" with "--script=b".
  // Then all knobs are dropped, and o is reset because the failed parse has already filled some of
  // its fields.
  if (!ParseSimOptions(usable, &o, &error)) {
    HF_ERROR("ignoring the address's knobs: %s", error.c_str());
    o = SimOptions();
  }
  return o;
}

// False covers both an error (code 2, on stderr) and --help (code 0, on stdout); *exitCode is left
// alone on true. The whole line is parsed before help is looked at, so "--help --bogus" ends as an
// error.
bool ParseProgramArguments(int argc, char** argv, const char* program, const char* usage,
                           SimOptions* o, int* exitCode) {
  std::string error;
  if (!ParseSimOptions(std::vector<std::string>(argv + 1, argv + argc), o, &error)) {
    std::fprintf(stderr, "%s: %s (try --help)\n", program, error.c_str());
    *exitCode = 2;
    return false;
  }
  if (o->help) {
    std::fputs(usage, stdout);
    *exitCode = 0;
    return false;
  }
  return true;
}

GameAppOptions ToGameAppOptions(const SimOptions& o, HostKind host) {
  GameAppOptions ao;
  ao.host = host;
  ao.settingsDir = o.settingsDir;
  // The headless game is reproducible by default; a player's game differs every launch.
  ao.seed = o.seedGiven || host == HostKind::Headless ? o.seed
                                                      : uint64_t(SystemDeviceClock().NowMicros());
  ao.scenePath = o.scenePath;
  // An empty text or a negative video means the flag was not given, and the default in
  // GameAppOptions stays. The fields from time to server are copied even when empty.
  if (!o.ads.empty()) ao.ads = o.ads;
  if (!o.consent.empty()) ao.consent = o.consent;
  if (o.video >= 0) ao.videoSeconds = o.video;
  ao.time = o.time;
  ao.timeServer = o.timeServer;
  ao.timeCa = o.timeCa;
  ao.server = o.server;
  return ao;
}

}  // namespace hf::app
