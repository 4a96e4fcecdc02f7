// The desktop game under real key events (Xvfb and xdotool, as a player's keyboard): Space
// starts a run from the menu, holding Right moves the hoop, Escape pauses the run, and a window
// that loses the focus pauses it by itself; F11 fills the screen and gives the window back. A
// run the bot steers on real time goes on through two real window resizes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "support/run_program.h"
#include "support/temp_folder.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

// A display of the test's own: the focus it moves and the keys it types reach no other
// suite's window.
class PrivateDisplay {
 public:
  PrivateDisplay() {
    // A number of its own, clear of the usual ones, tried upwards until a server comes up.
    for (int n = 200 + int(getpid() % 500), tries = 0; tries < 20 && name_.empty(); ++n, ++tries) {
      std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
      if (access(lock.c_str(), F_OK) == 0) continue;
      std::string display = ":" + std::to_string(n);
      std::vector<std::string> args = {"Xvfb",         display,     "-screen", "0",
                                       "1280x1920x24", "-nolisten", "tcp"};
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      posix_spawn_file_actions_t fa;
      posix_spawn_file_actions_init(&fa);
      posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
      int spawned = posix_spawnp(&pid_, "Xvfb", &fa, nullptr, argv.data(), environ);
      posix_spawn_file_actions_destroy(&fa);
      if (spawned != 0) return;
      for (int i = 0; i < 100; ++i) {  // up once a client can talk to it
        if (hf::test::RunProgram("DISPLAY=" + display + " xdotool getdisplaygeometry").code == 0) {
          name_ = display;
          break;
        }
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) break;  // that number was taken after all
        std::this_thread::sleep_for(50ms);
      }
      if (name_.empty()) Stop();
    }
  }
  ~PrivateDisplay() { Stop(); }
  void Stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
  }
  const std::string& name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

std::string g_display;  // the private display's name, for xdotool and the game

std::string Xdo(const std::string& args) {
  hf::test::ProgramResult r = hf::test::RunProgram("DISPLAY=" + g_display + " xdotool " + args);
  return r.code == 0 ? r.out : "";
}

// The game in a window of its own, playing `script` while the test types at it.
class KeyedGame {
 public:
  // No script: the game runs on real time, as a player's does, with `flags` added.
  KeyedGame(const std::string& dir, const std::string& script,
            const std::vector<std::string>& flags = {})
      : dir_(dir) {
    std::vector<std::string> args = {HF_GAME_PATH, "--json", "--settings", dir};
    if (!script.empty()) {
      std::ofstream(dir + "/session.txt") << script;
      args.insert(args.end(), {"--script", dir + "/session.txt"});
    }
    args.insert(args.end(), flags.begin(), flags.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, (dir + "/out.txt").c_str(), O_WRONLY | O_CREAT, 0600);
    posix_spawn_file_actions_addopen(&fa, 2, (dir + "/err.txt").c_str(), O_WRONLY | O_CREAT, 0600);
    std::vector<std::string> env = {"DISPLAY=" + g_display};
    for (char** e = environ; *e; ++e)
      if (std::string(*e).rfind("DISPLAY=", 0) != 0) env.push_back(*e);
    std::vector<char*> envp;
    for (auto& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    if (posix_spawn(&pid_, HF_GAME_PATH, &fa, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&fa);
  }
  ~KeyedGame() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  // The window's id once it is up; empty when it never came.
  std::string Window() {
    for (int i = 0; i < 200 && pid_ > 0; ++i) {
      std::string id = Xdo("search --name '^Hoopfall$'");
      if (!id.empty()) return id.substr(0, id.find('\n'));
      std::this_thread::sleep_for(50ms);
    }
    return "";
  }
  std::string Log() const {
    std::ifstream f(dir_ + "/err.txt");
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }
  // Ends the session between two frames, as closing the window would.
  void Stop() {
    if (pid_ > 0) kill(pid_, SIGTERM);
  }
  // Waits for the session's end (at most a minute) and reads the state it printed last.
  nlohmann::json Finish() {
    int status = 0;
    for (int i = 0; i < 1200; ++i) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        std::ifstream f(dir_ + "/out.txt");
        std::stringstream ss;
        ss << f.rdbuf();
        std::string out = ss.str();
        return nlohmann::json::parse(out.substr(out.rfind("\n{") + 1), nullptr, false);
      }
      std::this_thread::sleep_for(50ms);
    }
    return nullptr;
  }

 private:
  std::string dir_;
  pid_t pid_ = -1;
};

// The run starts from the player's Space and the script waits for the pause the test causes.
const char* kUntilPaused = "until run 30000\nuntil pause 30000\nwait 5\n";

class DesktopKeys : public ::testing::Test {
 protected:
  // Space on the menu starts a run; pressed a few times over two seconds, as the menu may
  // still be coming on a loaded machine (Space does nothing in a run). Right is held from
  // before: the hoop waits at the edge, clear of every ball, so no catch and no miss can end
  // the run before the test is done with it.
  static void StartRun(const std::string& w) {
    Xdo("keydown --window " + w + " Right");
    for (int i = 0; i < 8; ++i) {
      Xdo("key --window " + w + " space");
      std::this_thread::sleep_for(250ms);
    }
  }
  void SetUp() override {
    ASSERT_FALSE(display_.name().empty()) << "Xvfb did not start";
    g_display = display_.name();
  }
  PrivateDisplay display_;
};

TEST_F(DesktopKeys, SpaceStartsHoldingRightMovesTheHoopAndEscapePauses) {
  hf::test::TempFolder dir("hoopfall-keys-desktop");
  KeyedGame game(dir.path(), kUntilPaused);
  std::string w = game.Window();
  ASSERT_FALSE(w.empty()) << "no window on " << g_display << ": " << game.Log();
  StartRun(w);
  Xdo("key --window " + w + " Escape");
  Xdo("keyup --window " + w + " Right");
  nlohmann::json s = game.Finish();
  ASSERT_TRUE(s.is_object()) << "the session did not end with a state";
  EXPECT_EQ(s["screen"], "pause");
  EXPECT_EQ(s["paused"], true);
  EXPECT_EQ(s["playing"], true);
  // On its way to the edge (a slow machine may pause it before the blend is done).
  EXPECT_LT(float(s["hoopX"]), -3.0f) << "Right moves the hoop as a drag to the right does";
  EXPECT_EQ(s["score"], 0);
}

TEST_F(DesktopKeys, AWindowThatLosesTheFocusPausesTheRun) {
  hf::test::TempFolder dir("hoopfall-keys-focus");
  KeyedGame game(dir.path(), kUntilPaused);
  std::string w = game.Window();
  ASSERT_FALSE(w.empty()) << "no window on " << g_display << ": " << game.Log();
  StartRun(w);
  std::string root = Xdo("search --maxdepth 0 --name ''");
  Xdo("windowfocus " + root.substr(0, root.find('\n')));  // the focus goes to the desktop
  nlohmann::json s = game.Finish();
  ASSERT_TRUE(s.is_object()) << "the session did not end with a state";
  EXPECT_EQ(s["screen"], "pause");
  EXPECT_EQ(s["paused"], true);
}

TEST_F(DesktopKeys, F11FillsTheScreenAndGivesTheWindowBack) {
  hf::test::TempFolder dir("hoopfall-keys-f11");
  KeyedGame game(dir.path(), "until menu 3000\nwait 400\n");
  std::string w = game.Window();
  ASSERT_FALSE(w.empty()) << "no window on " << g_display << ": " << game.Log();
  auto size = [&] {
    std::string g = Xdo("getwindowgeometry " + w);
    return g.substr(g.find("Geometry:") + 10,
                    g.find('\n', g.find("Geometry:")) - g.find("Geometry:") - 10);
  };
  std::this_thread::sleep_for(500ms);
  const std::string windowed = size();
  Xdo("key --window " + w + " F11");
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(size(), "1280x1920") << "the whole screen";
  Xdo("key --window " + w + " F11");
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(size(), windowed);
  nlohmann::json s = game.Finish();
  ASSERT_TRUE(s.is_object()) << "the session did not end with a state";
  EXPECT_EQ(s["screen"], "menu");
}

}  // namespace

// A run the bot steers on real time, its window grown and shrunk 1.5 s apart as a player drags
// its corner: the run goes on, drawn at the last size. (Where the loop draws faster than the
// game's 60 frames a second, the bot's lift at a resize and its new press used to reach the rig
// in one frame and the run ended within a few throws.)
TEST_F(DesktopKeys, ARunSteeredOnRealTimeGoesOnThroughTwoWindowResizes) {
  hf::test::TempFolder dir("hoopfall-resize-desktop");
  KeyedGame game(
      dir.path(), "",
      {"--autoplay", "--seed", "4", "--ads=never", "--screenshot", dir.path() + "/shot.png"});
  std::string w = game.Window();
  ASSERT_FALSE(w.empty()) << "no window on " << g_display << ": " << game.Log();
  for (int i = 0; i < 8; ++i) {  // Space starts the run once the menu takes it
    Xdo("key --window " + w + " space");
    std::this_thread::sleep_for(250ms);
  }
  std::this_thread::sleep_for(3s);
  Xdo("windowsize " + w + " 720 1280");
  std::this_thread::sleep_for(1500ms);
  Xdo("windowsize " + w + " 480 860");
  std::this_thread::sleep_for(10s);
  game.Stop();
  nlohmann::json s = game.Finish();
  ASSERT_TRUE(s.is_object()) << "the session did not end with a state: " << game.Log();
  EXPECT_EQ(s["screen"], "run") << s.dump();
  EXPECT_EQ(s["playing"], true) << s.dump();
  EXPECT_EQ(s["lastRun"]["gameoverFrame"], -1) << s.dump();
  EXPECT_GT(s["score"].get<int>(), 10) << s.dump();
  // The screenshot's size, from its PNG header (width and height, big-endian, at byte 16).
  std::ifstream png(dir.path() + "/shot.png", std::ios::binary);
  unsigned char head[24] = {};
  png.read(reinterpret_cast<char*>(head), sizeof head);
  auto word = [&](int at) {
    return head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3];
  };
  EXPECT_EQ(word(16), 480);
  EXPECT_EQ(word(20), 860);
}
