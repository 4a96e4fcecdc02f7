// The desktop game in a real window (under Xvfb): a run started through the menu and steered
// by the bot is drawn, and its screenshot shows the scene, not a blank or broken frame.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "support/run_program.h"
#include "support/temp_folder.h"

namespace {

using Result = hf::test::ProgramResult;

Result Game(const std::string& args, const std::string& prefix = "") {
  return hf::test::RunProgram(prefix + HF_GAME_PATH + " " + args);
}

// The game played by the session tests/app/scripts/`script` with `flags` and `dir` as its
// settings folder, ending with a screenshot; the state is the JSON the program prints last.
std::string Session(const std::string& name) {
  return std::string(HF_SOURCE_DIR) + "/tests/app/scripts/" + name;
}

struct ScriptedRun {
  Result result;
  nlohmann::json state;
  std::string shot;
};
ScriptedRun PlayScript(const std::string& dir, const std::string& script,
                       const std::string& flags) {
  ScriptedRun run;
  run.shot = dir + "/shot.png";
  run.result = Game(flags + " --json --settings " + dir + " --script " + Session(script) +
                    " --screenshot " + run.shot);
  run.state =
      nlohmann::json::parse(run.result.out.substr(run.result.out.rfind("\n{") + 1), nullptr, false);
  return run;
}

struct Image {
  int w = 0, h = 0;
  std::vector<unsigned char> rgba;
  bool Load(const std::string& path) {
    int c;
    unsigned char* d = stbi_load(path.c_str(), &w, &h, &c, 4);
    if (!d) return false;
    rgba.assign(d, d + size_t(w) * h * 4);
    stbi_image_free(d);
    return true;
  }
  // Share of pixels for which `pred(r, g, b)` holds.
  template <class P>
  double Share(P pred) const {
    size_t hits = 0;
    for (size_t i = 0; i < rgba.size(); i += 4) hits += pred(rgba[i], rgba[i + 1], rgba[i + 2]);
    return double(hits) / double(size_t(w) * h);
  }
};

}  // namespace

TEST(DesktopProgram, WithoutADisplayItSaysSoAndExitsWithOne) {
  Result r = Game("--frames 5", "env -u DISPLAY -u WAYLAND_DISPLAY ");
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
}

TEST(DesktopProgram, ARunSteeredByTheBotIsDrawn) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
  hf::test::TempFolder folder("hoopfall-desktop");
  const std::string& dir = folder.path();
  ScriptedRun run = PlayScript(dir, "bot_run.txt", "--autoplay --seed 4 --ads=never");
  ASSERT_EQ(run.result.code, 0) << run.result.out;
  ASSERT_FALSE(run.state.is_discarded()) << run.result.out;
  const nlohmann::json& state = run.state;
  const std::string& shot = run.shot;
  EXPECT_EQ(state["screen"], "run");
  EXPECT_GT(state["score"].get<int>(), 0) << "the bot caught nothing";

  Image img;
  ASSERT_TRUE(img.Load(shot)) << shot;
  EXPECT_GE(img.h, img.w) << "portrait";
  // Not blank: many distinct colours.
  std::set<int> colours;
  for (size_t i = 0; i < img.rgba.size(); i += 4 * 97)
    colours.insert(img.rgba[i] << 16 | img.rgba[i + 1] << 8 | img.rgba[i + 2]);
  EXPECT_GT(colours.size(), 200u);
  // The court's pale wood, the cool stands and sky above it (the sky may be mid-flash), and
  // the ball and rim's saturated orange.
  EXPECT_GT(
      img.Share([](int r, int g, int b) { return r > 170 && g > 120 && b < 200 && r > b + 40; }),
      0.2);
  EXPECT_GT(img.Share([](int r, int g, int b) { return b > r + 25; }), 0.05);
  EXPECT_GT(img.Share([](int r, int g, int b) { return r > 180 && g < 140 && b < 80; }), 0.0005);
}

TEST(DesktopProgram, TheWholeLoopFromTheMenuToTheGameOverScreen) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
  hf::test::TempFolder folder("hoopfall-loop");
  const std::string& dir = folder.path();
  // A best score of 2: a run that misses at 1 or 2 points is offered the revive.
  std::ofstream(dir + "/settings.json") << "{\"bestScore\": 2}\n";
  // A clumsy bot (it misses soon), videos ready, a one-second video.
  ScriptedRun run = PlayScript(dir, "revive_to_gameover_share.txt",
                               "--autoplay=0.05 --seed 2 --ads=always --video=1");
  ASSERT_EQ(run.result.code, 0) << run.result.out;
  ASSERT_FALSE(run.state.is_discarded()) << run.result.out;
  const nlohmann::json& state = run.state;
  const std::string& shot = run.shot;
  EXPECT_EQ(state["screen"], "gameover");
  EXPECT_FALSE(state["playing"].get<bool>());
  Image img;
  ASSERT_TRUE(img.Load(shot)) << shot;
  // The game-over screen: the big orange restart button (and the promotion square) over a
  // dark button tray.
  EXPECT_GT(img.Share([](int r, int g, int b) { return r > 220 && g > 100 && g < 170 && b < 80; }),
            0.03);
  EXPECT_GT(img.Share([](int r, int g, int b) { return r < 80 && g < 90 && b < 110; }), 0.03);

  // The run's replay was saved beside the settings (the share button says where), and the
  // headless program replays it to the same game over, revive and all.
  ASSERT_TRUE(std::filesystem::exists(dir + "/replays/last.rec"));
  EXPECT_EQ(state["shareNote"], "Saved to " + dir + "/replays/last.rec");
  Result replayed = hf::test::RunProgram(std::string(HF_SIM_PATH) + " --json --replay " + dir +
                                         "/replays/last.rec");
  ASSERT_EQ(replayed.code, 0) << replayed.out;
  nlohmann::json native =
      nlohmann::json::parse(replayed.out.substr(replayed.out.rfind("\n{") + 1), nullptr, false);
  ASSERT_FALSE(native.is_discarded()) << replayed.out;
  const nlohmann::json& last = native["runs"].back();
  EXPECT_EQ(last["score"], state["lastRun"]["score"]);
  EXPECT_EQ(last["gameoverFrame"], state["lastRun"]["gameoverFrame"]);
  EXPECT_TRUE(state["lastRun"]["revived"].get<bool>());
}

TEST(DesktopProgram, TheShopScreenIsDrawn) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
  hf::test::TempFolder folder("hoopfall-shop");
  const std::string& dir = folder.path();
  ScriptedRun run = PlayScript(dir, "shop_open.txt", "--seed 1 --ads=never");
  ASSERT_EQ(run.result.code, 0) << run.result.out;
  ASSERT_FALSE(run.state.is_discarded()) << run.result.out;
  const nlohmann::json& state = run.state;
  const std::string& shot = run.shot;
  EXPECT_EQ(state["screen"], "shop");
  Image img;
  ASSERT_TRUE(img.Load(shot)) << shot;
  // The navy backdrop, the pale cards, the worn ball's gold card, and its orange leather
  // turning in it.
  EXPECT_GT(img.Share([](int r, int g, int b) { return b > r + 30 && r < 60; }), 0.25);
  EXPECT_GT(img.Share([](int r, int g, int b) { return r > 160 && g > 175 && b > 200; }), 0.1);
  EXPECT_GT(img.Share([](int r, int g, int b) { return r > 230 && g > 180 && b < 100; }), 0.01);
  EXPECT_GT(img.Share([](int r, int g, int b) { return r > 150 && g > 50 && g < 130 && b < 60; }),
            0.001);
}

// The game-over screen's social button and the promotion square reach the system's opener
// (a stand-in xdg-open on PATH records what it is asked), and the leaderboard button opens
// the player's own list, closed again by its button.
TEST(DesktopProgram, SocialAndSquarePressesReachTheSystemOpener) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
  hf::test::TempFolder folder("hoopfall-open");
  const std::string& dir = folder.path();
  std::filesystem::create_directories(dir + "/bin");
  std::ofstream(dir + "/bin/xdg-open")
      << "#!/bin/sh\nprintf '%s\\n' \"$*\" >> " << dir << "/opened.txt\n";
  std::filesystem::permissions(dir + "/bin/xdg-open", std::filesystem::perms::owner_all);
  Result r = Game("--autoplay=0.05 --seed 2 --ads=always --json --settings " + dir + " --script " +
                      Session("gameover_openers.txt"),
                  "PATH=" + dir + "/bin:$PATH ");
  ASSERT_EQ(r.code, 0) << r.out;
  for (int i = 0; i < 50 && !std::filesystem::exists(dir + "/opened.txt"); ++i) usleep(100000);
  usleep(300000);  // the opener runs on its own
  std::ifstream in(dir + "/opened.txt");
  std::string opened((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(opened.find("https://www.facebook.com/quorvalegames\n") != std::string::npos ||
              opened.find("https://www.instagram.com/quorvalegames\n") != std::string::npos)
      << opened;
  EXPECT_NE(opened.find("https://www.quorvalegames.com/games\n"), std::string::npos) << opened;
}

TEST(DesktopProgram, WatchingARecordedRunEndsOnItsScoreAndLeavesTheStoreAlone) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
  hf::test::TempFolder folder("hoopfall-watch");
  const std::string& dir = folder.path();
  Result recorded = hf::test::RunProgram(
      std::string(HF_SIM_PATH) + " --autoplay=0.5 --seed 8 --json --record " + dir + "/run.rec");
  ASSERT_EQ(recorded.code, 0) << recorded.out;
  nlohmann::json native =
      nlohmann::json::parse(recorded.out.substr(recorded.out.rfind("\n{") + 1), nullptr, false);
  const std::string settings = "{\"bestScore\": 999}\n";
  std::ofstream(dir + "/settings.json") << settings;
  Result watched = Game("--watch " + dir + "/run.rec --watch-speed=4 --json --settings " + dir +
                        " --screenshot " + dir + "/watch.png");
  ASSERT_EQ(watched.code, 0) << watched.out;
  nlohmann::json state =
      nlohmann::json::parse(watched.out.substr(watched.out.rfind("\n{") + 1), nullptr, false);
  ASSERT_FALSE(state.is_discarded()) << watched.out;
  EXPECT_EQ(state["screen"], "watch");
  EXPECT_EQ(state["lastRun"]["score"], native["runs"].back()["score"]);
  EXPECT_EQ(state["lastRun"]["gameoverFrame"], native["runs"].back()["gameoverFrame"]);
  std::ifstream in(dir + "/settings.json");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), settings);
  EXPECT_FALSE(std::filesystem::exists(dir + "/replays"));
  // The watch bar is drawn in the game's view, the chosen speed lit in orange; the end card's
  // dark sheet stands over the court.
  Image shot;
  ASSERT_TRUE(shot.Load(dir + "/watch.png"));
  EXPECT_GT(shot.Share([](int r, int g, int b) { return r > 220 && g > 110 && g < 170 && b < 70; }),
            0.002);
  EXPECT_GT(shot.Share([](int r, int g, int b) { return r < 40 && g < 40 && b < 60; }), 0.1);

  Result bad = Game("--watch " + dir + "/settings.json");
  EXPECT_EQ(bad.code, 2);
  EXPECT_EQ(std::count(bad.out.begin(), bad.out.end(), '\n'), 1) << bad.out;
  Result badSpeed = Game("--watch " + dir + "/run.rec --watch-speed=3");
  EXPECT_EQ(badSpeed.code, 2) << badSpeed.out;
}

// A player's game (no ad knob) shows no stand-in ad from the consent answer through three runs
// to game over with the revive taken once; the testers' knob still brings every one in.
TEST(DesktopProgram, APlayersGameShowsNoStandInAds) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
  struct Case {
    const char* flags;
    const char* script;
    std::vector<std::string> seen;
  } cases[] = {
      {"--consent=yes", "ads_three_runs_revive.txt", {"consent"}},
      {"--consent=yes --ads=always --video=1",
       "ads_always_revive.txt",
       {"interstitial", "rewarded", "consent", "banner"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    hf::test::TempFolder folder("hoopfall-ads");
    const std::string& dir = folder.path();
    std::ofstream(dir + "/settings.json") << "{\"bestScore\": 2}\n";
    ScriptedRun r = PlayScript(dir, c.script, std::string("--autoplay=0.05 --seed 2 ") + c.flags);
    ASSERT_EQ(r.result.code, 0) << r.result.out;
    ASSERT_FALSE(r.state.is_discarded()) << r.result.out;
    EXPECT_EQ(r.state["overlaysSeen"].get<std::vector<std::string>>(), c.seen);
    if (c.seen.size() == 1) {
      EXPECT_EQ(r.state["screen"], "gameover") << "three runs played to their end";
      EXPECT_EQ(r.state["overlay"], "none");
    }
  }
}
