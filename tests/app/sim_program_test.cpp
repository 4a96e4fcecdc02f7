// hoopfall-sim as a player or a test would run it: exit codes, the JSON report, the best
// score across launches, scripts, and replays that reproduce a session frame for frame.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/run_program.h"
#include "support/temp_folder.h"

namespace {

using Result = hf::test::ProgramResult;

// `env` is put before the program, e.g. "TMPDIR=/x".
Result Sim(const std::string& args, const std::string& env = "") {
  // With an `env` of "TMPDIR=/x" the command becomes "env TMPDIR=/x <program> <args>", so the
  // variable is set for that one launch and the test's own environment stays as it was.
  return hf::test::RunProgram((env.empty() ? "" : "env " + env + " ") + std::string(HF_SIM_PATH) +
                              " " + args);
}

// Takes the report from the last line that opens with a brace, which skips any trace printed
// before it; output with no such line is parsed whole. Text that is not JSON gives a discarded
// value instead of throwing, which callers can test with is_discarded().
nlohmann::json LastJson(const std::string& out) {
  size_t at = out.rfind("\n{");
  return nlohmann::json::parse(at == std::string::npos ? out : out.substr(at + 1), nullptr, false);
}

}  // namespace

TEST(SimProgram, HelpAndBadArguments) {
  Result help = Sim("--help");
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("--autoplay"), std::string::npos);
  Result bad = Sim("--frames banana");
  // Exit code 2 stands for a command line or script that is refused; failures in later work, such
  // as a recording that cannot be written, give 1.
  EXPECT_EQ(bad.code, 2);
  EXPECT_EQ(std::count(bad.out.begin(), bad.out.end(), '\n'), 1) << bad.out;
  EXPECT_EQ(Sim("--what").code, 2);
}

TEST(SimProgram, FramesAndJsonReport) {
  Result r = Sim("--frames 300 --json");
  ASSERT_EQ(r.code, 0) << r.out;
  auto j = LastJson(r.out);
  ASSERT_FALSE(j.is_discarded()) << r.out;
  EXPECT_EQ(j["frames"], 300);
  EXPECT_EQ(j["state"]["screen"], "menu");
  EXPECT_EQ(j["state"]["frame"], 300);
  EXPECT_TRUE(j["runs"].is_array());
}

// The folder starts empty, so the best score must equal the higher of the two runs.
TEST(SimProgram, BotRunsScoreAndTheBestScoreSurvivesARelaunch) {
  hf::test::TempFolder f("hoopfall-simtest");
  Result r = Sim("--autoplay --runs 2 --seed 3 --json --settings " + f.path());
  ASSERT_EQ(r.code, 0) << r.out;
  auto j = LastJson(r.out);
  ASSERT_EQ(j["runs"].size(), 2u) << r.out;
  int best = 0;
  for (auto& run : j["runs"]) {
    EXPECT_GT(run["score"].get<int>(), 0);
    EXPECT_GT(run["gameoverFrame"].get<int>(), 0);
    best = std::max(best, run["score"].get<int>());
  }
  EXPECT_EQ(j["bestScore"], best);
  // Ten frames without a bot play no run, so this best score can only have been read back from the
  // settings folder.
  auto again = LastJson(Sim("--frames 10 --json --settings " + f.path()).out);
  EXPECT_EQ(again["bestScore"], best);
}

TEST(SimProgram, WithNoInputTheRunEndsAtItsFirstCountedMiss) {
  // The example script the README shows.
  Result r =
      Sim("--script " HF_SOURCE_DIR "/tests/app/scripts/miss.txt --trace --json --ads=never");
  ASSERT_EQ(r.code, 0) << r.out;
  // The trace ends its run with one miss, then the game over, and nothing scores after it.
  size_t miss = r.out.find(" miss ");
  size_t over = r.out.find(" gameover ");
  ASSERT_NE(miss, std::string::npos) << r.out;
  ASSERT_NE(over, std::string::npos) << r.out;
  EXPECT_LT(miss, over);
  // The search starts one character past the first hit, otherwise it would find the same miss
  // again.
  EXPECT_EQ(r.out.find(" miss ", miss + 1), std::string::npos) << "only the first miss counts";
  auto j = LastJson(r.out);
  ASSERT_EQ(j["runs"].size(), 1u);
  EXPECT_EQ(j["state"]["screen"], "gameover");
}

TEST(SimProgram, TheFirstAdBreakOfALaunchCountsFromStartUp) {
  hf::test::TempFolder f("hoopfall-simtest");
  // Half a minute in the menu, one run, then back to the menu: the ad break is due.
  std::string script =
      f.Write("late.txt", "wait 1900\nstart\nuntil gameover 5000\nrestart\nwait 5\n");
  Result r = Sim("--script " + script + " --json --ads=always");
  ASSERT_EQ(r.code, 0) << r.out;
  // The script ends five frames after the restart, so the report is taken with the ad still
  // expected on screen.
  EXPECT_EQ(LastJson(r.out)["state"]["overlay"], "interstitial") << r.out;
}

TEST(SimProgram, ABadScriptLineStopsWithItsNumber) {
  hf::test::TempFolder f("hoopfall-simtest");
  std::string script = f.Write("bad.txt", "start\nwait 10\nfly away\n");
  Result r = Sim("--script " + script);
  EXPECT_EQ(r.code, 2);
  // The unknown command is on the third line, and the error names both the file and that line.
  EXPECT_NE(r.out.find("bad.txt:3:"), std::string::npos) << r.out;
}

TEST(SimProgram, AReplayReproducesTheSessionFrameForFrame) {
  hf::test::TempFolder f("hoopfall-simtest");
  std::string rec = f.path() + "/session.rec";
  Result first = Sim("--autoplay=0.6 --runs 2 --seed 11 --trace --json --record " + rec);
  ASSERT_EQ(first.code, 0) << first.out;
  // Neither the seed nor the bot's skill is passed again, so the replay has to get everything it
  // needs from the recording.
  Result again = Sim("--replay " + rec + " --trace --json");
  ASSERT_EQ(again.code, 0) << again.out;
  auto a = LastJson(first.out), b = LastJson(again.out);
  EXPECT_EQ(a["runs"], b["runs"]);
  // The traces, line for line (everything before the JSON report).
  auto trace = [](const std::string& out) { return out.substr(0, out.rfind("\n{")); };
  // Comparing the traces catches a drift in the middle of a run that happens to end with the same
  // score.
  EXPECT_EQ(trace(first.out), trace(again.out));
}

TEST(SimProgram, ARunSteeredByKeysAndAPadReplaysTheSame) {
  hf::test::TempFolder f("hoopfall-simtest");
  const std::string rec = f.path() + "/keys.rec";
  Result first = Sim("--script " HF_SOURCE_DIR
                     "/tests/app/scripts/keys_run.txt --ads=never --trace --json --record " +
                     rec);
  ASSERT_EQ(first.code, 0) << first.out;
  Result again = Sim("--replay " + rec + " --trace --json");
  ASSERT_EQ(again.code, 0) << again.out;
  auto a = LastJson(first.out), b = LastJson(again.out);
  EXPECT_EQ(a["runs"], b["runs"]);
  EXPECT_EQ(a["frames"], b["frames"]);
  auto trace = [](const std::string& out) { return out.substr(0, out.rfind("\n{")); };
  EXPECT_EQ(trace(first.out), trace(again.out));
  // The keys steered: the same run left alone plays otherwise.
  Result still = Sim("--script " HF_SOURCE_DIR "/tests/app/scripts/miss.txt --ads=never --trace");
  EXPECT_NE(trace(still.out), trace(first.out));
}

TEST(SimProgram, ARecordingIsBinaryAndTheOlderTextFormStillReplays) {
  hf::test::TempFolder f("hoopfall-simtest");
  const std::string rec = f.path() + "/run.rec", text = f.path() + "/old.rec";
  ASSERT_EQ(Sim("--autoplay --seed 5 --record " + rec).code, 0);
  std::ifstream in(rec, std::ios::binary);
  std::string head(4, '\0');
  in.read(head.data(), 4);
  EXPECT_EQ(head, "HFRP");
  // A recording of the older text form: a start, a drag, a session of 900 frames.
  std::ofstream(text) << "hoopfall-replay 1\nseed 3\nbestScore 12\n120 start\n131 down 540\n"
                         "140 move 500.5\n200 up\nend 900\n";
  Result r = Sim("--replay " + text + " --json");
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(LastJson(r.out)["frames"], 900);
  EXPECT_EQ(LastJson(r.out)["seed"], 3);
}

TEST(SimProgram, ADamagedOrForeignReplayIsRefusedWithOneLine) {
  hf::test::TempFolder f("hoopfall-simtest");
  const std::string rec = f.path() + "/run.rec";
  ASSERT_EQ(Sim("--autoplay=0.7 --record " + rec).code, 0);
  std::ifstream in(rec, std::ios::binary);
  const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(good.size(), 40u);
  // The rules version sits after the magic and the format version; the checksum at the end
  // is made again, so only the version differs.
  auto resealed = [](std::string b) {
    uint32_t c = 0xffffffffu;
    for (size_t i = 0; i + 4 < b.size(); ++i) {
      c ^= uint8_t(b[i]);
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
    }
    c ^= 0xffffffffu;
    for (int i = 0; i < 4; ++i) b[b.size() - 4 + i] = char(c >> (8 * i));
    return b;
  };
  std::string otherRules = good;
  otherRules[5] ^= 0x5a;
  std::string flipped = good;
  flipped[good.size() / 2] ^= 0x10;
  const std::pair<std::string, const char*> cases[] = {
      {resealed(otherRules), "rules version"},
      {good.substr(0, good.size() - 7), "cut short"},
      {flipped, "corrupted"},
      {std::string("HFRP\x07", 5) + good.substr(5), "format version 7"},
  };
  for (const auto& [bytes, expected] : cases) {
    std::ofstream(f.path() + "/bad.rec", std::ios::binary) << bytes;
    Result r = Sim("--replay " + f.path() + "/bad.rec");
    EXPECT_EQ(r.code, 2) << expected;
    EXPECT_NE(r.out.find(expected), std::string::npos) << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
  }
}

TEST(SimProgram, FilesThatAreNotPlainFilesAndMisplacedFlagsExitWithOneLine) {
  hf::test::TempFolder f("hoopfall-simtest");
  const std::string fifo = f / "pipe";
  // Opening a pipe that has no writer blocks, so a program that simply opened it to read would
  // hang here instead of failing.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& args : std::vector<std::string>{
           "--script " + f.path(), "--scene " + fifo, "--script /dev/null", "--scene /dev/zero",
           "--replay /dev/zero", "--screenshot shot.png --frames 1", "--settings --json",
           "--trace=no --frames 1", "--frames 9999999999"}) {
    Result r = Sim(args);
    // The rfind from position 0 is a prefix test: the two "--scene" rows are expected to exit with
    // 1 and the others with 2. "--screenshot" does not share the prefix.
    EXPECT_EQ(r.code, args.rfind("--scene", 0) == 0 ? 1 : 2) << args << "\n" << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << args << "\n" << r.out;
  }
  // Had "--settings --json" been read as a folder name, a folder called "--json" could have been
  // left in the working directory.
  EXPECT_FALSE(std::filesystem::exists("--json"));
}

TEST(SimProgram, ARecordingThatCannotBeWrittenExitsWithOne) {
  // On Linux this device opens normally but refuses every write as if the disk were full, so the
  // error has to be noticed while writing and not just on opening.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  Result r = Sim("--frames 30 --record /dev/full");
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("/dev/full: cannot be written"), std::string::npos) << r.out;
}

TEST(SimProgram, TheTemporarySettingsFolderNeverOutlivesItsSession) {
  hf::test::TempFolder tmp("hoopfall-simtmp");
  const std::string env = "TMPDIR=" + tmp.path();
  // A folder of a killed session (its process gone) is cleared; a live one's is left alone.
  pid_t dead = fork();
  // _exit leaves at once, without running the exit handlers or flushing the output buffers the
  // child inherited from the test.
  if (dead == 0) _exit(0);
  // Until it is waited for, an ended child still holds its process id and would look alive to a
  // check by id.
  waitpid(dead, nullptr, 0);
  const std::string stale = tmp / ("hoopfall-sim-" + std::to_string(dead) + "-abcdef");
  // The test's own process id stands for a running session, so this folder must survive the launch
  // below.
  const std::string live = tmp / ("hoopfall-sim-" + std::to_string(getpid()) + "-abcdef");
  std::filesystem::create_directories(stale);
  std::filesystem::create_directories(live);
  hf::test::WriteFile(stale + "/settings.json", "{}");

  hf::test::TempFolder settings("hoopfall-simtest");
  ASSERT_EQ(Sim("--frames 5 --settings " + settings.path(), env).code, 0);
  EXPECT_EQ(tmp.Names(), std::vector<std::string>{std::filesystem::path(live).filename().string()})
      << "no folder of its own with --settings, the stale one gone";
  // Cleared so that the next checks can ask for a completely empty folder.
  std::filesystem::remove_all(live);

  ASSERT_EQ(Sim("--frames 5", env).code, 0);
  EXPECT_TRUE(tmp.Names().empty());

  for (int sig : {SIGTERM, SIGINT}) {
    // The program is started directly, not through Sim, so that pid is its own and the signal
    // reaches it and nothing in between.
    pid_t pid = fork();
    if (pid == 0) {
      setenv("TMPDIR", tmp.path().c_str(), 1);
      execl(HF_SIM_PATH, HF_SIM_PATH, "--frames", "5000000", (char*)nullptr);
      // Reached only if execl fails; without it the child would carry on running the tests as a
      // second copy.
      _exit(127);
    }
    // Waits up to 5 seconds, 500 times 10 ms, for the session's folder to appear, since a signal
    // sent earlier would prove nothing about its removal.
    for (int i = 0; i < 500 && tmp.Names().empty(); ++i) usleep(10000);
    ASSERT_EQ(tmp.Names().size(), 1u);
    usleep(100000);
    kill(pid, sig);
    int status = 0;
    waitpid(pid, &status, 0);
    // The program must still die of the signal itself after tidying up, so that whoever started it
    // sees an interrupted process and not an ordinary exit code.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
    EXPECT_TRUE(tmp.Names().empty()) << sig;
  }
}

TEST(SimProgram, ASecondCopyOnTheSameSettingsSaysOnceThatItSavesNothing) {
  hf::test::TempFolder f("hoopfall-simtest");
  ASSERT_EQ(Sim("--frames 5 --settings " + f.path()).code, 0);
  // A recognisable score, planted while no copy is running, shows later whether either copy
  // overwrote the file.
  hf::test::WriteFile(f / "settings.json", "{\"bestScore\": 176555}");
  pid_t first = fork();
  if (first == 0) {
    execl(HF_SIM_PATH, HF_SIM_PATH, "--frames", "5000000", "--settings", f.path().c_str(),
          (char*)nullptr);
    _exit(127);
  }
  // The second copy has to start after the first has taken the folder, or the roles would be
  // swapped.
  usleep(300000);  // the first copy has the folder
  Result second = Sim("--autoplay --runs 2 --json --settings " + f.path());
  kill(first, SIGTERM);
  waitpid(first, nullptr, 0);
  EXPECT_EQ(second.code, 0) << second.out;
  size_t said = second.out.find("runs without saving");
  EXPECT_NE(said, std::string::npos) << second.out;
  EXPECT_EQ(second.out.find("runs without saving", said + 1), std::string::npos) << second.out;
  EXPECT_EQ(LastJson(second.out)["bestScore"], 176555);
  // Read after both copies have ended, so a save made by either on its way out would show as well.
  EXPECT_NE(hf::test::ReadFile(f / "settings.json").find("176555"), std::string::npos);
}

// A challenge played the way a player reaches it, from its button in the dragged list: the
// report and the trace name it, and the next run starts from the challenge screen again.
TEST(SimProgram, AChallengeIsReachedThroughItsScreen) {
  hf::test::TempFolder f("hoopfall-simtest");
  Result r = Sim("--challenge 30 --autoplay=1 --runs 2 --trace --json --settings " + f.path());
  ASSERT_EQ(r.code, 0) << r.out;
  auto j = LastJson(r.out);
  ASSERT_EQ(j["runs"].size(), 2u) << r.out;
  for (auto& run : j["runs"]) {
    EXPECT_EQ(run["challenge"], 30);
    EXPECT_TRUE(run["completed"].is_boolean());
  }
  // The line break belongs to the search, so that 30 is not found inside a longer number.
  EXPECT_NE(r.out.find(" challenge-start 30\n"), std::string::npos);
  // The bot may win or lose; the trace only has to agree with what the report says of the first
  // run.
  EXPECT_NE(
      r.out.find(j["runs"][0]["completed"] ? " challenge-complete 30\n" : " challenge-fail 30\n"),
      std::string::npos);
  EXPECT_EQ(j["state"]["gameMode"], "CHALLENGE");
  // An ordinary run on the same folder reports challenge 0 and a null result, and the count of
  // completed challenges carries over unchanged.
  auto plain = LastJson(Sim("--autoplay --json --settings " + f.path()).out);
  EXPECT_EQ(plain["runs"][0]["challenge"], 0);
  EXPECT_TRUE(plain["runs"][0]["completed"].is_null());
  EXPECT_EQ(plain["state"]["challengesCompleted"], j["state"]["challengesCompleted"]);
  Result bad = Sim("--challenge 0");
  EXPECT_EQ(bad.code, 2);
  EXPECT_EQ(std::count(bad.out.begin(), bad.out.end(), '\n'), 1) << bad.out;
}

TEST(SimProgram, TheChallengeClockInTheTrace) {
  Result r = Sim("--challenge 11 --autoplay=1 --trace");
  ASSERT_EQ(r.code, 0) << r.out;
  size_t first = r.out.find(" clock ");
  ASSERT_NE(first, std::string::npos) << r.out;
  // Thirteen characters cover " clock " (7), "00:10" (5) and the line break (1). Challenge 11 has
  // a limit of 10 seconds, so the first clock shown is the full limit and not 00:09.
  EXPECT_EQ(r.out.substr(first, 13), " clock 00:10\n");
}

// A challenge ends 3 s after its completion and 2 s after a counted miss, to the frame: the
// game-over came one frame early (179 and 119 frames).
TEST(SimProgram, TheEndsOfAChallengeCountTheirSecondsToTheFrame) {
  struct Case {
    const char* args;
    const char* from;
    int frames;
  } cases[] = {
      {"--challenge 12 --autoplay=1 --trace", " challenge-complete ", 180},
      {"--challenge 1 --autoplay=0.1 --ads=never --trace", " challenge-fail ", 120},
  };
  for (const Case& c : cases) {
    Result r = Sim(c.args);
    ASSERT_EQ(r.code, 0) << r.out;
    auto frameBefore = [&](size_t at) {
      size_t start = r.out.rfind('\n', at);
      return std::stoll(r.out.substr(start == std::string::npos ? 0 : start + 1));
    };
    size_t end = r.out.find(c.from), over = r.out.find(" gameover ");
    ASSERT_NE(end, std::string::npos) << r.out;
    ASSERT_NE(over, std::string::npos) << r.out;
    EXPECT_EQ(frameBefore(over) - frameBefore(end), c.frames) << c.args;
  }
}

// `until SCREEN ready` returns once the screen takes presses (the start-up cover gone, the
// lists and buttons slid in), so a press right after it lands; plain `until SCREEN` still
// returns at the screen's first frame, as old scripts expect.
TEST(SimProgram, UntilAScreenIsReadyAPressRightAfterLands) {
  hf::test::TempFolder f("hoopfall-simtest");
  struct Case {
    const char* script;
    int code;
  } cases[] = {
      {"until menu ready\npress challengesButton\nuntil challenges ready\n"
       "press challengesBackButton\nuntil menu ready\npress prizeMachineButton\n"
       "until prize ready\npress prizeBackButton\nuntil menu 600\n",
       0},
      {"until menu\npress challengesButton\n", 2},  // the old form: the cover is still there
      {"until menu ready 2\n", 2},
  };
  for (const Case& c : cases) {
    std::string script = f.Write("ready.txt", c.script);
    Result r = Sim("--script " + script);
    EXPECT_EQ(r.code, c.code) << c.script << r.out;
  }
}

// With no time to be had the prize screen says why in a player's words, and the video spin
// stays on offer.
TEST(SimProgram, WithoutAnyTimeThePrizeScreenSaysFreeSpinsNeedTheInternet) {
  hf::test::TempFolder f("hoopfall-simtest");
  std::string script =
      f.Write("prize.txt", "until menu ready\npress prizeMachineButton\nuntil prize ready\n");
  Result r = Sim("--time=server --time-server=https://127.0.0.1:1/ --json --script " + script);
  ASSERT_EQ(r.code, 0) << r.out;
  nlohmann::json prize = LastJson(r.out)["state"]["prize"];
  EXPECT_FALSE(prize["connected"].get<bool>());
  EXPECT_EQ(prize["notice"], "no connection: free spins need the internet") << prize;
  // The video spin: its video starts (the publisher's fill after its short load).
  std::string video = f.Write("video.txt",
                              "until menu ready\npress prizeMachineButton\nuntil prize ready\n"
                              "wait 400\npress prizeLaunchButtonVideo\nwait 30\n");
  r = Sim("--time=server --time-server=https://127.0.0.1:1/ --ads=always --json --script " + video);
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(LastJson(r.out)["state"]["overlay"], "rewarded");
}
