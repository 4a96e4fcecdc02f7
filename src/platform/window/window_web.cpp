// Web window: the page's canvas with a WebGL2 context made through Emscripten's GLFW. Mouse
// and touch come from the html5 callbacks (the first touch only) and their default actions
// are prevented, so dragging never scrolls or zooms the page. The game's keys come from the
// page's key events (their default actions prevented too: Space and the arrows must not
// scroll, Backspace must not go back a page); keys with Ctrl, Alt or Meta stay the
// browser's. Game pads with the standard mapping are sampled every poll.
#include <GLFW/glfw3.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>

#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/resolution_governor.h"
#include "platform/window/window.h"

namespace hf {

struct Window::Impl {
  Window* owner = nullptr;
  GLFWwindow* window = nullptr;
  std::string selector;
  double startTime = 0;
  // The finger being followed, or -1 when there is none.
  long touchId = -1;
  bool closeRequested = false;

  // CSS pixels of the canvas to the game's screen pixels (the drawing buffer may have fewer).
  void CssToPixels(double& x, double& y) const {
    double cw = 0, ch = 0;
    emscripten_get_element_css_size(selector.c_str(), &cw, &ch);
    if (cw > 0 && ch > 0) {
      x *= owner->framebufferWidth() / cw;
      y *= owner->framebufferHeight() / ch;
    }
  }

  // The drawing buffer follows the screen size times the resolution scale.
  void FitBuffer() {
    float s = owner->resolutionScale();
    int w = std::max(1, int(std::lround(owner->framebufferWidth() * s)));
    int h = std::max(1, int(std::lround(owner->framebufferHeight() * s)));
    if (w == bufferW && h == bufferH) return;
    bufferW = w;
    bufferH = h;
    emscripten_set_canvas_element_size(selector.c_str(), w, h);
  }
  int bufferW = 0, bufferH = 0;

  static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    auto* self = static_cast<Impl*>(user);
    // The button is checked for presses and releases only, since a move is not caused by a button.
    if (type != EMSCRIPTEN_EVENT_MOUSEMOVE && e->button != 0) return EM_FALSE;
    double x = e->targetX, y = e->targetY;
    self->CssToPixels(x, y);
    int kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? 0 : type == EMSCRIPTEN_EVENT_MOUSEMOVE ? 1 : 2;
    self->owner->OnPointer(kind, x, y);
    // Only the press is consumed. Moves and releases are listened for on the whole document, and
    // consuming them would also block their default actions elsewhere on the page.
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
  }

  static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    auto* self = static_cast<Impl*>(user);
    for (int i = 0; i < e->numTouches; ++i) {
      const EmscriptenTouchPoint& t = e->touches[i];
      // The event lists all current touches, including fingers that did nothing this time.
      if (!t.isChanged) continue;
      double x = t.targetX, y = t.targetY;
      self->CssToPixels(x, y);
      if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
        if (self->touchId >= 0) continue;  // only the first finger drives the game
        self->touchId = t.identifier;
        self->owner->OnPointer(0, x, y);
      } else if (t.identifier == self->touchId) {
        bool move = type == EMSCRIPTEN_EVENT_TOUCHMOVE;
        // An end and a cancel both count as a release. Forgetting the finger here lets the next
        // touchstart begin a new press; other fingers already down are not promoted.
        if (!move) self->touchId = -1;
        self->owner->OnPointer(move ? 1 : 2, x, y);
      }
    }
    return EM_TRUE;  // no scrolling, no zooming, no emulated mouse events
  }

  static int ToKey(const char* code) {
    static constexpr std::pair<const char*, Key> kCodes[] = {{"ArrowLeft", Key::Left},
                                                             {"ArrowRight", Key::Right},
                                                             {"ArrowUp", Key::Up},
                                                             {"ArrowDown", Key::Down},
                                                             {"KeyA", Key::A},
                                                             {"KeyD", Key::D},
                                                             {"Space", Key::Space},
                                                             {"Enter", Key::Enter},
                                                             {"NumpadEnter", Key::Enter},
                                                             {"Escape", Key::Escape},
                                                             {"Backspace", Key::Backspace},
                                                             {"KeyP", Key::P},
                                                             {"Tab", Key::Tab},
                                                             {"KeyM", Key::M},
                                                             {"F11", Key::F11},
                                                             {"KeyF", Key::F}};
    for (const auto& [name, key] : kCodes)
      if (std::strcmp(code, name) == 0) return int(key);
    return -1;
  }

  static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
    auto* self = static_cast<Impl*>(user);
    if (e->ctrlKey || e->altKey || e->metaKey) return EM_FALSE;
    int key = ToKey(e->code);
    if (key < 0) return EM_FALSE;
    bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    if (down && e->repeat) return EM_TRUE;  // a held key is held, not pressed again
    // Only a key handler may ask the browser for fullscreen, so F is answered here.
    if (down && key == int(Key::F)) self->owner->ToggleFullscreen();
    self->owner->OnKey(key, down);
    return key == int(Key::F11) ? EM_FALSE : EM_TRUE;  // F11 stays the browser's fullscreen
  }

  // A page that loses the focus hears no key releases: whatever was held is let go.
  static EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* user) {
    auto* self = static_cast<Impl*>(user);
    for (int k = 0; k < int(Key::Count); ++k) self->owner->OnKey(k, false);
    self->owner->OnFocus(false);
    return EM_FALSE;
  }
  static EM_BOOL OnFocusIn(int, const EmscriptenFocusEvent*, void* user) {
    static_cast<Impl*>(user)->owner->OnFocus(true);
    return EM_FALSE;
  }

  static EM_BOOL OnGamepad(int type, const EmscriptenGamepadEvent* e, void*) {
    HF_LOG("game pad %ld %s: %s (%s mapping)", e->index,
           type == EMSCRIPTEN_EVENT_GAMEPADCONNECTED ? "connected" : "disconnected", e->id,
           e->mapping[0] ? e->mapping : "no");
    return EM_FALSE;
  }

  // Every pad with the standard mapping, merged: any pad's button is pressed, the stick
  // pushed furthest wins. The browser hands out fresh pad states only when sampled.
  void SamplePads() {
    Window::PadSample s;
    if (emscripten_sample_gamepad_data() == EMSCRIPTEN_RESULT_SUCCESS) {
      // Standard mapping: A B X Y, then Back 8, Start 9, the d-pad 12 up 13 down 14 left 15 right.
      static constexpr int kMap[] = {0, 1, 2, 3, 8, 9, 14, 15, 12, 13};
      static_assert(std::size(kMap) == size_t(PadButton::Count));
      int n = emscripten_get_num_gamepads();
      for (int i = 0; i < n; ++i) {
        EmscriptenGamepadEvent g;
        if (emscripten_get_gamepad_status(i, &g) != EMSCRIPTEN_RESULT_SUCCESS || !g.connected ||
            std::strcmp(g.mapping, "standard") != 0)
          continue;
        for (size_t b = 0; b < std::size(kMap); ++b)
          if (kMap[b] < g.numButtons) s.buttons[b] = s.buttons[b] || g.digitalButton[kMap[b]];
        float x = g.numAxes > 0 ? float(g.axis[0]) : 0, y = g.numAxes > 1 ? -float(g.axis[1]) : 0;
        if (std::fabs(x) > std::fabs(s.stickX)) s.stickX = x;
        if (std::fabs(y) > std::fabs(s.stickY)) s.stickY = y;
      }
    }
    owner->OnPads(s);
  }

  static EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    static_cast<Impl*>(user)->owner->OnBackground(e->hidden);
    return EM_FALSE;
  }

  void Listen(bool on) {
    emscripten_set_visibilitychange_callback(on ? this : nullptr, EM_FALSE,
                                             on ? &Impl::OnVisibility : nullptr);
    const char* sel = selector.c_str();
    void* user = on ? this : nullptr;
    auto mouse = on ? &Impl::OnMouse : nullptr;
    auto touch = on ? &Impl::OnTouch : nullptr;
    emscripten_set_mousedown_callback(sel, user, EM_TRUE, mouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, user, EM_TRUE, mouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, user, EM_TRUE, mouse);
    emscripten_set_touchstart_callback(sel, user, EM_TRUE, touch);
    emscripten_set_touchmove_callback(sel, user, EM_TRUE, touch);
    emscripten_set_touchend_callback(sel, user, EM_TRUE, touch);
    emscripten_set_touchcancel_callback(sel, user, EM_TRUE, touch);
    auto key = on ? &Impl::OnKey : nullptr;
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_TRUE, key);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_TRUE, key);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_TRUE,
                                 on ? &Impl::OnBlur : nullptr);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_TRUE,
                                  on ? &Impl::OnFocusIn : nullptr);
    auto pad = on ? &Impl::OnGamepad : nullptr;
    emscripten_set_gamepadconnected_callback(user, EM_TRUE, pad);
    emscripten_set_gamepaddisconnected_callback(user, EM_TRUE, pad);
  }

  // The game's screen follows the canvas's CSS box (the page lays it out), at the device's
  // pixel density up to the cap.
  bool CanvasSize(int fallbackW, int fallbackH, int& w, int& h) const {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(selector.c_str(), &cssW, &cssH);
    double ratio = ResolutionGovernor::CappedPixelRatio(emscripten_get_device_pixel_ratio());
    w = cssW > 0 ? int(std::lround(cssW * ratio)) : fallbackW;
    h = cssH > 0 ? int(std::lround(cssH * ratio)) : fallbackH;
    return w > 0 && h > 0;
  }
};

Window::Window() = default;
Window::~Window() { Destroy(); }

bool Window::Create(const WindowOptions& o, std::string* error) {
  Destroy();
  if (!glfwInit()) {
    if (error) *error = "Cannot start the page's window layer";
    return false;
  }
  impl_ = new Impl;
  impl_->owner = this;
  impl_->selector = o.canvasSelector;
  int w = o.width, h = o.height;
  impl_->CanvasSize(o.width, o.height, w, h);
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_SAMPLES, o.samples);  // the canvas's antialias attribute
  impl_->window = glfwCreateWindow(w, h, o.title.c_str(), nullptr, nullptr);
  if (!impl_->window) {
    if (error) *error = "This browser cannot draw the game: WebGL2 is not available";
    delete impl_;
    impl_ = nullptr;
    glfwTerminate();
    return false;
  }
  glfwMakeContextCurrent(impl_->window);
  OnFramebufferSize(w, h);
  impl_->FitBuffer();
  drawWidth_ = impl_->bufferW;
  drawHeight_ = impl_->bufferH;
  resized_ = false;
  impl_->Listen(true);
  impl_->startTime = emscripten_get_now() / 1000.0;
  open_ = true;
  return true;
}

void Window::Destroy() {
  if (!impl_) return;
  // Handlers are removed first, while the selector they were registered with still exists and
  // before their user data is deleted.
  impl_->Listen(false);
  glfwDestroyWindow(impl_->window);
  glfwTerminate();
  delete impl_;
  impl_ = nullptr;
  open_ = false;
}

void Window::PollEvents() {
  if (!impl_) return;
  impl_->SamplePads();
  int w, h;
  if (impl_->CanvasSize(0, 0, w, h)) OnFramebufferSize(w, h);
  impl_->FitBuffer();
  drawWidth_ = impl_->bufferW;
  drawHeight_ = impl_->bufferH;
}

// The whole page goes fullscreen (its layout keeps the portrait canvas centred); called from
// the key's handler, where the browser allows it.
void Window::ToggleFullscreen() {
  fullscreen_ = EM_ASM_INT({
    var d = document;
    if (d.fullscreenElement) {
      d.exitFullscreen();
      return 0;
    }
    var e = d.documentElement;
    if (e.requestFullscreen) e.requestFullscreen().catch(function(){});
    return 1;
  });
}

void Window::SetIcon(const std::vector<IconImage>&) {}  // the page's icons are its own

void Window::SwapBuffers() {}  // the browser presents when the frame callback returns

// While a window exists, only RequestClose makes this true.
bool Window::ShouldClose() const { return !impl_ || impl_->closeRequested; }

void Window::RequestClose() {
  if (impl_) impl_->closeRequested = true;
}

double Window::Time() const { return impl_ ? emscripten_get_now() / 1000.0 - impl_->startTime : 0; }

}  // namespace hf
