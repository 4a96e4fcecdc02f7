// A screen that turns or a window that is resized after launch: every screen is laid out as a
// launch at the new size lays it out (buttons, canvas scaling, field of view), the square
// follows its place, and a run played by the bot through the resize goes on. On the smallest
// phone every button is a fingertip wide, and on a notched one none sits in the inset bands.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

#include "app/game_app.h"
#include "app/sim/session_driver.h"
#include "app/sim/sim_options.h"
#include "gameplay/game_controller.h"
#include "persistence/storage.h"
#include "platform/graphics/camera.h"
#include "platform/local_publisher/local_publisher.h"
#include "platform/ui/button_list.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_layout.h"
#include "services/custom_utils.h"
#include "support/held_throws.h"
#include "support/temp_folder.h"
#include "ui/challenges_screen.h"
#include "ui/info_panel.h"
#include "ui/menu_screen.h"
#include "ui/prize_screen.h"
#include "ui/run_screens.h"
#include "ui/shop_screen.h"
#include "ui/ui_controller.h"

using namespace hf;
using namespace hf::app;

namespace {

struct Size {
  int w, h;
  ScreenRect safe;  // empty: the whole screen
};

class Session {
 public:
  explicit Session(const Size& size, const char* ads = "always") {
    GameAppOptions o;
    o.settingsDir = dir_.path();
    o.ads = ads;
    o.videoSeconds = 600;
    o.screenWidth = size.w;
    o.screenHeight = size.h;
    app_ = std::make_unique<GameApp>(o);
    CustomUtils::Reset();  // no square of an earlier session
    if (size.safe.width > 0) app_->engine().input.SetSafeArea(size.safe);
    std::string err;
    EXPECT_TRUE(app_->Start(&err)) << err;
    Frames(600, "menu");
    Frames(120);
  }
  ~Session() { app_.reset(); }
  void Frames(int n, const char* until = nullptr) {
    for (int i = 0; i < n && !(until && app_->ScreenName() == until); ++i) app_->RunFrame();
  }
  // Leads from the menu to `screen` and lets its pop-ins finish.
  void GoTo(const std::string& screen) {
    UIController* ui = app_->scene().ui;
    GameController* gc = GameController::instance;
    if (screen == "shop") ui->MenuToShop();
    if (screen == "challenges") ui->MenuToChallenges();
    if (screen == "prize") ui->MenuToPrize();
    if (screen == "run" || screen == "revive" || screen == "gameover") {
      ui->MenuToGameplay();
      test::HoldThrows(*gc);  // no throws: the run ends by hand
      Frames(60);
    }
    if (screen == "revive" || screen == "gameover") {
      Storage::Save("bestScore", 20);  // a run near the best is offered a revive
      gc->score = 15;
      gc->Miss(Vec3(-3, 0, 0), true);
      Frames(70, "revive");
    }
    if (screen == "gameover") gc->SkipRevive();
    Frames(120);
    EXPECT_EQ(app_->ScreenName(), screen);
  }
  void Resize(const Size& size) {
    if (size.safe.width > 0) app_->engine().input.SetSafeArea(size.safe);
    app_->OnScreenResized(size.w, size.h);
    Frames(2);
  }
  // What a player sees of the layout: every pressable button's place, the canvases' scaling
  // and the field of view.
  std::string Layout() {
    std::vector<ButtonInfo> buttons;
    ListPressableButtons(app_->engine(), buttons);
    std::map<std::string, std::string> byPath;
    for (const ButtonInfo& b : buttons) {
      std::ostringstream r;
      r << std::lround(b.pixels.x) << "," << std::lround(b.pixels.y) << " "
        << std::lround(b.pixels.width) << "x" << std::lround(b.pixels.height);
      byPath[b.path] = r.str();
    }
    std::ostringstream out;
    for (const auto& [path, rect] : byPath) out << path << " " << rect << "\n";
    UIController* ui = app_->scene().ui;
    for (Canvas* c : {ui->node()->GetComponent<Canvas>(), ui->runScreens->parts().gameplay,
                      ui->shopScreen->canvas(), ui->prizeScreen->canvas()})
      out << c->node()->name() << " match " << c->matchWidthOrHeight << "\n";
    out << "fov " << std::lround(app_->scene().camera->fieldOfView * 100) << "\n";
    return out.str();
  }
  GameApp& app() { return *app_; }

 private:
  test::TempFolder dir_{"hoopfall-resize"};
  std::unique_ptr<GameApp> app_;
};

const Size kPhone{1080, 2340, {0, 102, 1080, 2340 - 102 - 141}};  // with notch and home bands
const Size kLandscape{2340, 1080, {141, 0, 2340 - 282, 1080}};
const Size kTablet{1536, 2048, {}};
const Size kDesktop{540, 960, {}};

TEST(ScreenResize, EveryScreenIsLaidOutAsALaunchAtTheNewSize) {
  struct Case {
    Size from, to;
  } cases[] = {{kPhone, kLandscape}, {kLandscape, kPhone}, {kDesktop, kTablet}};
  for (const char* screen : {"menu", "run", "revive", "gameover", "shop", "challenges", "prize"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(screen) + " " + std::to_string(c.from.w) + "x" +
                   std::to_string(c.from.h) + " -> " + std::to_string(c.to.w) + "x" +
                   std::to_string(c.to.h));
      std::string launched, resized;  // one game at a time: the engine is the process's
      {
        Session fresh(c.to);
        fresh.GoTo(screen);
        fresh.Frames(2);  // as many as the resize runs: the revive button pulses
        launched = fresh.Layout();
      }
      {
        Session turned(c.from);
        turned.GoTo(screen);
        turned.Resize(c.to);
        resized = turned.Layout();
      }
      EXPECT_EQ(resized, launched);
    }
  }
}

TEST(ScreenResize, EveryButtonIsAFingerWideAndClearOfTheInsetBands) {
  struct Case {
    Size size;
    float cssPixel;  // device pixels per CSS pixel
  } cases[] = {{{320, 568, {}}, 1}, {{1170, 2532, {0, 102, 1170, 2532 - 102 - 141}}, 3}};
  for (const Case& c : cases) {
    for (const char* screen : {"menu", "revive", "gameover", "shop", "challenges", "prize"}) {
      SCOPED_TRACE(std::string(screen) + " at " + std::to_string(c.size.w));
      Session s(c.size);
      if (std::string(screen) == "menu") s.app().scene().ui->menu->ToggleSettings();
      s.GoTo(screen);
      if (std::string(screen) == "gameover") s.Frames(180);  // the square too
      std::vector<ButtonInfo> buttons;
      ListPressableButtons(s.app().engine(), buttons);
      ScreenRect safe = s.app().engine().input.safeArea();
      for (const ButtonInfo& b : buttons) {
        EXPECT_GE(b.pixels.width / c.cssPixel, 44 - 0.01f) << b.path;
        // A row a scrolled list shows only in part is cut by the list's edge, not small.
        bool inList = b.path.find("List/") != std::string::npos;
        if (!inList) {
          EXPECT_GE(b.pixels.height / c.cssPixel, 44 - 0.01f) << b.path;
        }
        EXPECT_GE(b.pixels.y, safe.y - 0.5f) << b.path << " in the home-indicator band";
        EXPECT_LE(b.pixels.y + b.pixels.height, safe.y + safe.height + 0.5f)
            << b.path << " in the notch band";
      }
    }
  }
}

TEST(ScreenResize, TheSquareFollowsItsPlaceOnTheGameOverScreen) {
  Session s(kPhone, "always");
  s.GoTo("gameover");
  s.Frames(180);  // the square's delay and load
  auto* publisher = dynamic_cast<LocalPublisher*>(&s.app().publisher());
  ASSERT_NE(publisher, nullptr);
  ASSERT_EQ(std::string(publisher->overlayName()), "square");
  for (const Size& size : {kLandscape, kDesktop}) {
    s.Resize(size);
    const Input& in = s.app().engine().input;
    ScreenRect want =
        CustomUtils::ScreenRectOf(s.app().scene().ui->runScreens->parts().quorvaleSquarePic);
    ScreenRect got =
        ui::PixelRect(*publisher->view().square(), in.screenWidth(), in.screenHeight());
    EXPECT_NEAR(got.x, want.x, 1);
    EXPECT_NEAR(got.y, want.y, 1);
    EXPECT_NEAR(got.width, want.width, 1);
    EXPECT_NEAR(got.height, want.height, 1);
  }
}

// Three of three desktop runs resized in play used to end within two throws.
TEST(ScreenResize, ARunSteeredThroughAResizeGoesOn) {
  test::TempFolder dir("hoopfall-resize-run");
  std::string script = HF_SOURCE_DIR "/tests/app/scripts/resize_run.txt";
  SimOptions o;
  std::string err;
  ASSERT_TRUE(ParseSimOptions(
      {"--settings=" + dir.path(), "--script=" + script, "--autoplay=1", "--ads=never"}, &o, &err))
      << err;
  GameApp app(ToGameAppOptions(o, HostKind::Headless));
  ASSERT_TRUE(app.Start(&err)) << err;
  SessionDriver runner(o, app, nullptr);
  ASSERT_TRUE(runner.Run(&err)) << err;
  EXPECT_TRUE(GameController::instance->playing) << app.StateJson();
  EXPECT_GT(GameController::instance->score, 40);
}

// A host on real time steers before each drawn frame, and a fast or caught-up display draws
// frames that run no game frame: the bot's lift at a resize and its new press then reach the
// rig in one frame. Each row: frames per steer after each resize, and the sizes, as a desktop
// window grown and shrunk 1.5 s apart.
TEST(ScreenResize, ARunSteeredOnRealTimeGoesOnThroughTwoResizes) {
  struct Case {
    int steersPerFrame;
    int gapFrames;
  } cases[] = {{1, 90}, {2, 90}, {3, 90}, {2, 240}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.steersPerFrame) + " steers a frame, " +
                 std::to_string(c.gapFrames) + " frames apart");
    test::TempFolder dir("hoopfall-resize-steer");
    SimOptions o;
    std::string err;
    ASSERT_TRUE(ParseSimOptions(
        {"--settings=" + dir.path(), "--autoplay=1", "--seed=4", "--ads=never"}, &o, &err))
        << err;
    GameAppOptions ao = ToGameAppOptions(o, HostKind::Desktop);
    ao.screenWidth = 540;
    ao.screenHeight = 960;
    GameApp app(ao);
    ASSERT_TRUE(app.Start(&err)) << err;
    SessionDriver runner(o, app, nullptr);
    runner.botStartsRuns = false;
    ASSERT_TRUE(runner.Run(&err)) << err;  // sets up the steering bot
    for (int i = 0; i < 600 && app.ScreenName() != "menu"; ++i) app.RunFrame();
    app.scene().ui->MenuToGameplay();
    auto play = [&](int frames, int steers) {
      for (int i = 0; i < frames; ++i) {
        for (int s = 0; s < steers; ++s) runner.SteerDuringRuns();
        app.RunFrame();
      }
    };
    play(300, 1);
    app.OnScreenResized(720, 1280);
    play(2, c.steersPerFrame);
    play(c.gapFrames, 1);
    app.OnScreenResized(480, 860);
    play(2, c.steersPerFrame);
    play(1800, 1);
    EXPECT_TRUE(GameController::instance->playing) << app.StateJson();
    EXPECT_GT(GameController::instance->score, 60) << app.StateJson();
  }
}

}  // namespace
