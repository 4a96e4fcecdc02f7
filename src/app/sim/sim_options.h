#pragma once
// Command line of hoopfall-sim, the headless game: parsed into options or a one-line error.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hf::app {

struct SimOptions {
  int64_t frames = -1;  // --frames N: run exactly N frames (no runs started by itself)
  uint64_t seed = 1;    // --seed S
  bool seedGiven = false;
  std::string settingsDir;             // --settings PATH; empty: a temporary folder
  bool json = false;                   // --json
  bool trace = false;                  // --trace
  bool help = false;                   // --help
  std::optional<float> autoplaySkill;  // --autoplay[=SKILL], SKILL in (0, 1]
  int runs = 1;                        // --runs N
  int challenge = 0;  // --challenge N: play challenge N (1..42) from the challenge screen
  bool runsGiven = false;
  int64_t maxFrames = 60 * 60 * 30;  // --max-frames N: cap per run (30 minutes of play)
  std::string scriptPath;            // --script FILE
  std::string recordPath;            // --record FILE
  std::string replayPath;            // --replay FILE
  std::string scenePath;             // --scene FILE (defaults to the installed assets/scene.json)
  // Publisher knobs, same names as the desktop flags and the web query string.
  std::string ads;             // --ads=always|never|after:N
  std::string consent;         // --consent=yes|no
  float video = -1;            // --video=SECONDS
  std::string time;            // --time=server|device|offline|ahead:S
  std::string timeServer;      // --time-server=URL
  std::string timeCa;          // --time-ca=PATH (PEM)
  std::string screenshotPath;  // --screenshot FILE.png (the desktop program)
  std::string server;          // --server=URL: the game server runs are submitted to
  double submitWait = 30;      // --submit-wait S: how long the headless game waits for its queue
};

// The game options a program's flags ask for (seed, settings, scene, publisher knobs).
struct GameAppOptions;
enum class HostKind;
GameAppOptions ToGameAppOptions(const SimOptions& options, HostKind host);

// The start of both programs' main(): parses argv, prints the usage for --help and one line
// for a bad argument. Returns false when the program should exit with *exitCode.
bool ParseProgramArguments(int argc, char** argv, const char* program, const char* usage,
                           SimOptions* out, int* exitCode);

// Parses argv[1..]. On a bad or unknown argument returns false and sets *error to one line.
bool ParseSimOptions(const std::vector<std::string>& args, SimOptions* out, std::string* error);
const char* SimUsage();

// The web page's knobs, from an address anyone can edit and links decorate (?fbclid=...):
// each one the game does not know, or with a bad value, is reported in one line and left out.
SimOptions ParseAddressKnobs(const std::vector<std::string>& args);

}  // namespace hf::app
