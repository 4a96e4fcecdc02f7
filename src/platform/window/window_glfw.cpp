// Desktop window: GLFW with an OpenGL ES 3.0 context (native, else through EGL).
#include <GLFW/glfw3.h>

#include <cstdio>

#include "platform/window/window.h"

namespace hf {

// Exists only between a successful Create and Destroy; a null impl_ is how the other methods know
// there is no window.
struct Window::Impl {
  GLFWwindow* window = nullptr;
  double startTime = 0;
  int winWidth = 1, winHeight = 1;
  bool iconified = false;
};

namespace {

std::string g_glfwError;  // the last error text GLFW reported, for the one message we print

// Each error replaces the one before, so a failed Create reports the text of the latest one. The
// text is copied and therefore outlives glfwTerminate.
void OnGlfwError(int code, const char* text) { g_glfwError = text ? text : "unknown error"; }

Window* Owner(GLFWwindow* w) { return static_cast<Window*>(glfwGetWindowUserPointer(w)); }

// Cursor positions come in window units from the top-left; the framebuffer may be denser.
void ToFramebuffer(GLFWwindow* w, double& x, double& y) {
  int ww, wh, fw, fh;
  glfwGetWindowSize(w, &ww, &wh);
  glfwGetFramebufferSize(w, &fw, &fh);
  if (ww > 0 && wh > 0) {
    // With a 540 wide window and a 1080 wide framebuffer, x = 100 becomes 200. A window of zero
    // size leaves the position as it is.
    x *= double(fw) / ww;
    y *= double(fh) / wh;
  }
}

GLFWwindow* TryCreate(const WindowOptions& o, bool egl, int samples) {
  // Hints persist between window creations, so each attempt starts again from the defaults.
  glfwDefaultWindowHints();
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_CONTEXT_CREATION_API, egl ? GLFW_EGL_CONTEXT_API : GLFW_NATIVE_CONTEXT_API);
  glfwWindowHint(GLFW_RESIZABLE, o.resizable ? GLFW_TRUE : GLFW_FALSE);
  glfwWindowHint(GLFW_DEPTH_BITS, 24);
  glfwWindowHint(GLFW_STENCIL_BITS, 8);
  glfwWindowHint(GLFW_SAMPLES, samples);
  return glfwCreateWindow(o.width, o.height, o.title.c_str(), nullptr, nullptr);
}

}  // namespace

Window::Window() = default;
Window::~Window() { Destroy(); }

bool Window::Create(const WindowOptions& o, std::string* error) {
  Destroy();
  auto fail = [&](const std::string& what) {
    if (error) *error = what + (g_glfwError.empty() ? "" : " (" + g_glfwError + ")");
    return false;
  };
  g_glfwError.clear();
  glfwSetErrorCallback(OnGlfwError);
  if (!glfwInit()) return fail("Cannot open a window: no display is available");
  // Native context first, then EGL; smooth edges if the driver has them, plain otherwise.
  GLFWwindow* w = nullptr;
  // With 4 samples the order is native with 4, EGL with 4, native with 0, EGL with 0. Once w is
  // set the remaining attempts are skipped.
  for (int samples : {o.samples, 0})
    for (bool egl : {false, true})
      if (!w && (samples == o.samples || o.samples > 0)) w = TryCreate(o, egl, samples);
  if (!w) {
    glfwTerminate();
    return fail("Cannot open a window with OpenGL ES 3.0");
  }
  impl_ = new Impl;
  impl_->window = w;
  // The callbacks below find their Window through this pointer, so it is set before they are
  // installed.
  glfwSetWindowUserPointer(w, this);
  glfwMakeContextCurrent(w);
  glfwSwapInterval(o.vsync ? 1 : 0);
  glfwSetMouseButtonCallback(w, [](GLFWwindow* win, int button, int action, int) {
    if (button != GLFW_MOUSE_BUTTON_LEFT) return;
    double x, y;
    glfwGetCursorPos(win, &x, &y);
    ToFramebuffer(win, x, y);
    // A release anywhere is passed on; OnPointer drops it if no press came first.
    Owner(win)->OnPointer(action == GLFW_PRESS ? 0 : 2, x, y);
  });
  glfwSetCursorPosCallback(w, [](GLFWwindow* win, double x, double y) {
    ToFramebuffer(win, x, y);
    Owner(win)->OnPointer(1, x, y);
  });
  glfwSetFramebufferSizeCallback(
      w, [](GLFWwindow* win, int fw, int fh) { Owner(win)->OnFramebufferSize(fw, fh); });
  // Only records the state. PollEvents combines it with visibility once the events are handled, so
  // one poll reports at most one change.
  glfwSetWindowIconifyCallback(
      w, [](GLFWwindow* win, int iconified) { Owner(win)->impl_->iconified = iconified != 0; });
  int fw, fh;
  glfwGetFramebufferSize(w, &fw, &fh);
  // The size callback covers later changes only, so the opening size is passed on here. Clearing
  // resized_ afterwards keeps TakeResized from reporting it as a change.
  OnFramebufferSize(fw, fh);
  resized_ = false;
  impl_->startTime = glfwGetTime();
  open_ = true;
  return true;
}

void Window::Destroy() {
  if (!impl_) return;
  // The window goes before the library that owns it. glfwTerminate ends GLFW for the whole
  // process, so a second open Window would lose its window too.
  glfwDestroyWindow(impl_->window);
  glfwTerminate();
  delete impl_;
  impl_ = nullptr;
  open_ = false;
}

void Window::PollEvents() {
  if (!impl_) return;
  glfwPollEvents();
  // Hiding has no event of its own: the window's state after the events says it.
  bool hidden = !glfwGetWindowAttrib(impl_->window, GLFW_VISIBLE);
  OnBackground(impl_->iconified || hidden);
}

void Window::SwapBuffers() {
  if (impl_) glfwSwapBuffers(impl_->window);
}

// True without a window, so a loop that waits for closing also ends when Create failed.
bool Window::ShouldClose() const { return !impl_ || glfwWindowShouldClose(impl_->window); }

void Window::RequestClose() {
  if (impl_) glfwSetWindowShouldClose(impl_->window, GLFW_TRUE);
}

double Window::Time() const { return impl_ ? glfwGetTime() - impl_->startTime : 0; }

}  // namespace hf
