// Desktop window: GLFW with an OpenGL ES 3.0 context (native, else through EGL), its keys,
// and GLFW's game pad mapping (the SDL controller database it ships) for every joystick that
// has one.
#include <GLFW/glfw3.h>

#include <bitset>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/window/window.h"

namespace hf {

struct Window::Impl {
  GLFWwindow* window = nullptr;
  double startTime = 0;
  int winWidth = 1, winHeight = 1;
  bool iconified = false;
  int windowedX = 0, windowedY = 0, windowedW = 0, windowedH = 0;  // before fullscreen
};

namespace {

std::string g_glfwError;  // the last error text GLFW reported, for the one message we print

// Each error replaces the one before, so a failed Create reports the text of the latest one. The
// text is copied and therefore outlives glfwTerminate.
void OnGlfwError(int code, const char* text) { g_glfwError = text ? text : "unknown error"; }

Window* Owner(GLFWwindow* w) { return static_cast<Window*>(glfwGetWindowUserPointer(w)); }

// The joysticks present, kept by GLFW's connect callback (which has no user pointer): a pad
// plugged in mid-game is sampled from the next poll on.
std::bitset<GLFW_JOYSTICK_LAST + 1> g_joysticks;

void OnJoystick(int jid, int event) {
  if (jid < 0 || jid > GLFW_JOYSTICK_LAST) return;
  bool connected = event == GLFW_CONNECTED;
  g_joysticks[size_t(jid)] = connected;
  const char* name = connected ? glfwGetGamepadName(jid) : nullptr;
  if (connected && !name) name = glfwGetJoystickName(jid);
  HF_LOG("game pad %d %s%s%s", jid, connected ? "connected" : "disconnected", name ? ": " : "",
         name ? name : "");
}

int ToKey(int glfwKey) {
  switch (glfwKey) {
    case GLFW_KEY_LEFT:
      return int(Key::Left);
    case GLFW_KEY_RIGHT:
      return int(Key::Right);
    case GLFW_KEY_UP:
      return int(Key::Up);
    case GLFW_KEY_DOWN:
      return int(Key::Down);
    case GLFW_KEY_A:
      return int(Key::A);
    case GLFW_KEY_D:
      return int(Key::D);
    case GLFW_KEY_SPACE:
      return int(Key::Space);
    case GLFW_KEY_ENTER:
    case GLFW_KEY_KP_ENTER:
      return int(Key::Enter);
    case GLFW_KEY_ESCAPE:
      return int(Key::Escape);
    case GLFW_KEY_BACKSPACE:
      return int(Key::Backspace);
    case GLFW_KEY_P:
      return int(Key::P);
    case GLFW_KEY_TAB:
      return int(Key::Tab);
    case GLFW_KEY_M:
      return int(Key::M);
    case GLFW_KEY_F11:
      return int(Key::F11);
    case GLFW_KEY_F:
      return int(Key::F);
    default:
      return -1;
  }
}

// Every connected pad merged: any pad's button is pressed, the stick pushed furthest wins.
Window::PadSample SamplePads() {
  Window::PadSample s;
  constexpr int kMap[] = {GLFW_GAMEPAD_BUTTON_A,         GLFW_GAMEPAD_BUTTON_B,
                          GLFW_GAMEPAD_BUTTON_X,         GLFW_GAMEPAD_BUTTON_Y,
                          GLFW_GAMEPAD_BUTTON_BACK,      GLFW_GAMEPAD_BUTTON_START,
                          GLFW_GAMEPAD_BUTTON_DPAD_LEFT, GLFW_GAMEPAD_BUTTON_DPAD_RIGHT,
                          GLFW_GAMEPAD_BUTTON_DPAD_UP,   GLFW_GAMEPAD_BUTTON_DPAD_DOWN};
  static_assert(std::size(kMap) == size_t(PadButton::Count));
  for (int jid = 0; jid <= GLFW_JOYSTICK_LAST; ++jid) {
    GLFWgamepadstate state;
    if (!g_joysticks[size_t(jid)] || !glfwGetGamepadState(jid, &state)) continue;
    for (size_t i = 0; i < std::size(kMap); ++i)
      s.buttons[i] = s.buttons[i] || state.buttons[kMap[i]] == GLFW_PRESS;
    float x = state.axes[GLFW_GAMEPAD_AXIS_LEFT_X], y = -state.axes[GLFW_GAMEPAD_AXIS_LEFT_Y];
    if (std::fabs(x) > std::fabs(s.stickX)) s.stickX = x;
    if (std::fabs(y) > std::fabs(s.stickY)) s.stickY = y;
  }
  return s;
}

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
  glfwDefaultWindowHints();
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_CONTEXT_CREATION_API, egl ? GLFW_EGL_CONTEXT_API : GLFW_NATIVE_CONTEXT_API);
  glfwWindowHint(GLFW_RESIZABLE, o.resizable ? GLFW_TRUE : GLFW_FALSE);
  glfwWindowHint(GLFW_DEPTH_BITS, 24);
  glfwWindowHint(GLFW_STENCIL_BITS, 8);
  glfwWindowHint(GLFW_SAMPLES, samples);
  // The class the launcher entry's StartupWMClass names, so the desktop ties the window to it.
  glfwWindowHintString(GLFW_X11_CLASS_NAME, o.appName.c_str());
  glfwWindowHintString(GLFW_X11_INSTANCE_NAME, o.appName.c_str());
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
  for (int samples : {o.samples, 0})
    for (bool egl : {false, true})
      if (!w && (samples == o.samples || o.samples > 0)) w = TryCreate(o, egl, samples);
  if (!w) {
    glfwTerminate();
    return fail("Cannot open a window with OpenGL ES 3.0");
  }
  impl_ = new Impl;
  impl_->window = w;
  glfwSetWindowUserPointer(w, this);
  glfwMakeContextCurrent(w);
  glfwSwapInterval(o.vsync ? 1 : 0);
  glfwSetMouseButtonCallback(w, [](GLFWwindow* win, int button, int action, int) {
    if (button != GLFW_MOUSE_BUTTON_LEFT) return;
    double x, y;
    glfwGetCursorPos(win, &x, &y);
    ToFramebuffer(win, x, y);
    Owner(win)->OnPointer(action == GLFW_PRESS ? 0 : 2, x, y);
  });
  glfwSetCursorPosCallback(w, [](GLFWwindow* win, double x, double y) {
    ToFramebuffer(win, x, y);
    Owner(win)->OnPointer(1, x, y);
  });
  glfwSetFramebufferSizeCallback(
      w, [](GLFWwindow* win, int fw, int fh) { Owner(win)->OnFramebufferSize(fw, fh); });
  glfwSetKeyCallback(w, [](GLFWwindow* win, int key, int, int action, int) {
    if (action == GLFW_REPEAT) return;  // a held key is held, not pressed again
    int k = ToKey(key);
    if (k == int(Key::F11) && action == GLFW_PRESS) Owner(win)->ToggleFullscreen();
    Owner(win)->OnKey(k, action == GLFW_PRESS);
  });
  // Losing the focus releases the held keys (GLFW sends their releases first).
  glfwSetWindowFocusCallback(
      w, [](GLFWwindow* win, int focused) { Owner(win)->OnFocus(focused == GLFW_TRUE); });
  g_joysticks.reset();
  for (int jid = 0; jid <= GLFW_JOYSTICK_LAST; ++jid)
    if (glfwJoystickPresent(jid)) g_joysticks[size_t(jid)] = true;
  glfwSetJoystickCallback(OnJoystick);
  glfwSetWindowIconifyCallback(
      w, [](GLFWwindow* win, int iconified) { Owner(win)->impl_->iconified = iconified != 0; });
  int fw, fh;
  glfwGetFramebufferSize(w, &fw, &fh);
  OnFramebufferSize(fw, fh);
  resized_ = false;
  impl_->startTime = glfwGetTime();
  open_ = true;
  return true;
}

void Window::Destroy() {
  if (!impl_) return;
  glfwSetJoystickCallback(nullptr);
  glfwDestroyWindow(impl_->window);
  glfwTerminate();
  delete impl_;
  impl_ = nullptr;
  open_ = false;
}

void Window::PollEvents() {
  if (!impl_) return;
  glfwPollEvents();
  OnPads(SamplePads());
  // Hiding has no event of its own: the window's state after the events says it.
  bool hidden = !glfwGetWindowAttrib(impl_->window, GLFW_VISIBLE);
  OnBackground(impl_->iconified || hidden);
}

void Window::SetIcon(const std::vector<IconImage>& images) {
  if (!impl_ || images.empty()) return;  // Wayland has no window icons: GLFW says so and goes on
  std::vector<GLFWimage> list;
  for (const IconImage& i : images)
    list.push_back({i.width, i.height, const_cast<unsigned char*>(i.rgba)});
  glfwSetWindowIcon(impl_->window, int(list.size()), list.data());
}

void Window::ToggleFullscreen() {
  if (!impl_) return;
  GLFWwindow* w = impl_->window;
  if (!fullscreen_) {
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    if (!mode) return;  // no monitor to fill
    glfwGetWindowPos(w, &impl_->windowedX, &impl_->windowedY);
    glfwGetWindowSize(w, &impl_->windowedW, &impl_->windowedH);
    glfwSetWindowMonitor(w, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
  } else {
    glfwSetWindowMonitor(w, nullptr, impl_->windowedX, impl_->windowedY, impl_->windowedW,
                         impl_->windowedH, GLFW_DONT_CARE);
  }
  fullscreen_ = !fullscreen_;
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
