// Web window: the page's canvas with a WebGL2 context made through Emscripten's GLFW. Mouse
// and touch come from the html5 callbacks (the first touch only) and their default actions
// are prevented, so dragging never scrolls or zooms the page.
#include <GLFW/glfw3.h>
#include <emscripten/html5.h>

#include <cmath>
#include <string>

#include "platform/window/window.h"

namespace hf {

// The html5 callbacks receive this object's address as their user data, so it has to stay alive
// until Listen(false) has removed them.
struct Window::Impl {
  Window* owner = nullptr;
  GLFWwindow* window = nullptr;
  std::string selector;
  double startTime = 0;
  // The finger being followed, or -1 when there is none.
  long touchId = -1;
  bool closeRequested = false;

  // CSS pixels of the canvas to drawing-buffer pixels.
  void CssToPixels(double& x, double& y) const {
    double cw = 0, ch = 0;
    int pw = 0, ph = 0;
    emscripten_get_element_css_size(selector.c_str(), &cw, &ch);
    emscripten_get_canvas_element_size(selector.c_str(), &pw, &ph);
    // A canvas 400 CSS pixels wide with an 800 pixel buffer turns x = 100 into 200. The check
    // avoids dividing by zero when the canvas has no laid-out size.
    if (cw > 0 && ch > 0) {
      x *= pw / cw;
      y *= ph / ch;
    }
  }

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

  static EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    static_cast<Impl*>(user)->owner->OnBackground(e->hidden);
    return EM_FALSE;
  }

  // Passing null callbacks removes the handlers, so the same list of calls serves both directions
  // and the targets always match.
  void Listen(bool on) {
    emscripten_set_visibilitychange_callback(on ? this : nullptr, EM_FALSE,
                                             on ? &Impl::OnVisibility : nullptr);
    const char* sel = selector.c_str();
    void* user = on ? this : nullptr;
    auto mouse = on ? &Impl::OnMouse : nullptr;
    auto touch = on ? &Impl::OnTouch : nullptr;
    emscripten_set_mousedown_callback(sel, user, EM_TRUE, mouse);
    // Listening on the document lets a drag continue outside the canvas and still delivers the
    // release there; otherwise the press could stay held.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, user, EM_TRUE, mouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, user, EM_TRUE, mouse);
    emscripten_set_touchstart_callback(sel, user, EM_TRUE, touch);
    emscripten_set_touchmove_callback(sel, user, EM_TRUE, touch);
    emscripten_set_touchend_callback(sel, user, EM_TRUE, touch);
    emscripten_set_touchcancel_callback(sel, user, EM_TRUE, touch);
  }

  // The canvas follows its CSS box (the page lays it out), at the device's pixel density.
  bool CanvasSize(int fallbackW, int fallbackH, int& w, int& h) const {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(selector.c_str(), &cssW, &cssH);
    double ratio = emscripten_get_device_pixel_ratio();
    // A box 360 CSS pixels wide at a ratio of 2.5 gives 900. Each side falls back separately, and
    // both are written even when the result is false.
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
  // The result is not needed: a side without a CSS size takes the one from the options.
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
  // The drawing buffer gets the same size that is reported next, so the viewport and the pointer
  // positions agree with it.
  emscripten_set_canvas_element_size(impl_->selector.c_str(), w, h);
  OnFramebufferSize(w, h);
  // The opening size is not a change for TakeResized to report.
  resized_ = false;
  // Comes after the size is known, because OnPointer flips y using the framebuffer height.
  impl_->Listen(true);
  // emscripten_get_now counts milliseconds; Time works in seconds.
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
  int w, h;
  // The size is compared on every poll, as no resize event is listened for here. With fallbacks of
  // 0, a canvas without a laid-out box returns false and the last size is kept.
  if (impl_->CanvasSize(0, 0, w, h) && (w != fbWidth_ || h != fbHeight_)) {
    emscripten_set_canvas_element_size(impl_->selector.c_str(), w, h);
    OnFramebufferSize(w, h);
  }
}

void Window::SwapBuffers() {}  // the browser presents when the frame callback returns

// While a window exists, only RequestClose makes this true.
bool Window::ShouldClose() const { return !impl_ || impl_->closeRequested; }

void Window::RequestClose() {
  if (impl_) impl_->closeRequested = true;
}

double Window::Time() const { return impl_ ? emscripten_get_now() / 1000.0 - impl_->startTime : 0; }

}  // namespace hf
