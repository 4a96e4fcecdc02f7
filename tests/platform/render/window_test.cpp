#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "gl_test_env.h"
#include "platform/core/input.h"

// Mesa's drivers keep allocations to the end of the process and are unloaded before the
// leak check runs, so their leaks cannot be told from ours by name. Leak checking of the same
// code runs in the headless suites; in this program it is off.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace hf {
namespace {

TEST(Window, NoDisplayGivesOneClearMessage) {
  const char* saved = std::getenv("DISPLAY");
  std::string keep = saved ? saved : "";
  unsetenv("DISPLAY");
  Window w;
  std::string error;
  EXPECT_FALSE(w.Create(WindowOptions{}, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(w.isOpen());
  EXPECT_TRUE(w.ShouldClose());
  w.PollEvents();  // harmless on a window that never opened
  w.SwapBuffers();
  if (saved) setenv("DISPLAY", keep.c_str(), 1);
}

TEST(Window, HidingIsTheBackgroundAndShowingTheForeground) {
  HF_REQUIRE_DISPLAY();
  Window w;
  std::string error;
  ASSERT_TRUE(test::CreateTestWindow(w, &error)) << error;
  std::vector<bool> changes;
  w.onBackground = [&](bool background) { changes.push_back(background); };
  w.PollEvents();
  EXPECT_TRUE(changes.empty()) << "a shown window is in the foreground";
  GLFWwindow* handle = glfwGetCurrentContext();  // the window's context is made current
  ASSERT_NE(handle, nullptr);
  glfwHideWindow(handle);
  w.PollEvents();
  w.PollEvents();  // reported once
  EXPECT_TRUE(w.inBackground());
  glfwShowWindow(handle);
  w.PollEvents();
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST(Window, OpensPortraitAndFeedsInputFromTheBottomLeft) {
  HF_REQUIRE_DISPLAY();
  Window w;
  std::string error;
  ASSERT_TRUE(test::CreateTestWindow(w, &error)) << error;
  EXPECT_GT(w.framebufferHeight(), w.framebufferWidth());
  Input input;
  w.AttachInput(&input);
  input.BeginFrame();
  EXPECT_EQ(input.screenWidth(), w.framebufferWidth());
  EXPECT_EQ(input.screenHeight(), w.framebufferHeight());
  // A press near the top of the window is near the top of the screen in Input's terms.
  w.OnPointer(0, 10, 20);
  w.OnPointer(1, 30, 40);
  w.OnPointer(2, 30, 40);
  w.OnPointer(1, 50, 50);  // a move with no button held is not the finger
  input.BeginFrame();
  EXPECT_TRUE(input.GetPointerDown());
  EXPECT_TRUE(input.GetPointerUp());
  EXPECT_EQ(input.pointerPosition(), Vec2(30, float(w.framebufferHeight() - 40)));
  EXPECT_GE(w.Time(), 0.0);
  w.OnFramebufferSize(600, 1000);
  EXPECT_TRUE(w.TakeResized());
  EXPECT_FALSE(w.TakeResized());
  EXPECT_EQ(input.screenWidth(), 600);
}

}  // namespace
}  // namespace hf
