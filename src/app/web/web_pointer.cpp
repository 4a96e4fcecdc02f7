/*
 * Turns browser mouse and touch events into one stream of presses, moves and releases for Input.
 * The constructor registers the callbacks with this object as their user data, and the destructor
 * takes them off again. Each callback decides whether its event belongs to the followed finger or
 * the left button, then calls Down, Move or Up, which convert the position with the canvas's
 * current size. The input and the canvas must outlive this object, which keeps references to both.
 */
#include "app/web/web_pointer.h"

#include <emscripten/html5.h>

#include "app/web/web_canvas.h"
#include "platform/core/input.h"

namespace hf::web {

namespace {

// The page keeps the canvas at the viewport's origin, so client coordinates are canvas
// coordinates; the window gets the mouse's moves and release even outside the canvas.
EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
  auto* p = static_cast<WebPointer*>(user);
  // Moves are let through because the browser reports button 0 for them whatever is held. For a
  // press or release, 0 means the left button, so a right click (2) stops here.
  if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      p->mouseHeld = true;
      p->Down(e->clientX, e->clientY);
      return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
      p->Move(e->clientX, e->clientY);
      // Moves are passed on even with no button held, and are left unconsumed so the page still
      // gets its default handling.
      return EM_FALSE;
    case EMSCRIPTEN_EVENT_MOUSEUP:
      // A release can reach the window for a press that began outside the canvas; without this
      // check the game would get an Up with no Down.
      if (!p->mouseHeld) return EM_FALSE;
      p->mouseHeld = false;
      p->Up(e->clientX, e->clientY);
      return EM_TRUE;
  }
  return EM_FALSE;
}

// The event also lists fingers that did not change, so isChanged has to be checked. A negative id
// accepts whichever changed finger comes first.
const EmscriptenTouchPoint* Changed(const EmscriptenTouchEvent* e, long id) {
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (t.isChanged && (id < 0 || t.identifier == id)) return &t;
  }
  return nullptr;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
  auto* p = static_cast<WebPointer*>(user);
  if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
    // A finger already being followed keeps the pointer; later ones are not adopted even after it
    // lifts, until a new touch starts.
    if (p->touchId < 0) {
      if (const EmscriptenTouchPoint* t = Changed(e, -1)) {
        p->touchId = t->identifier;
        p->Down(t->clientX, t->clientY);
      }
    }
  } else if (p->touchId >= 0) {
    if (const EmscriptenTouchPoint* t = Changed(e, p->touchId)) {
      if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
        p->Move(t->clientX, t->clientY);
      } else {  // end or cancel
        // Frees the slot so that the next touchstart can be followed. A cancelled touch also ends
        // in Up, so the pointer doesn't stay held.
        p->touchId = -1;
        p->Up(t->clientX, t->clientY);
      }
    }
  }
  return EM_TRUE;  // no scrolling, zooming or synthesised mouse events
}

}  // namespace

WebPointer::WebPointer(Input& input, const WebCanvas& canvas) : input_(input), canvas_(canvas) {
  const char* c = canvas.selector();
  emscripten_set_mousedown_callback(c, this, true, OnMouse);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, OnMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, OnMouse);
  emscripten_set_touchstart_callback(c, this, true, OnTouch);
  emscripten_set_touchmove_callback(c, this, true, OnTouch);
  emscripten_set_touchend_callback(c, this, true, OnTouch);
  emscripten_set_touchcancel_callback(c, this, true, OnTouch);
}

WebPointer::~WebPointer() {
  const char* c = canvas_.selector();
  // A null callback removes the registration. Left in place, it would call into a destroyed
  // object.
  emscripten_set_mousedown_callback(c, nullptr, true, nullptr);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
  emscripten_set_touchstart_callback(c, nullptr, true, nullptr);
  emscripten_set_touchmove_callback(c, nullptr, true, nullptr);
  emscripten_set_touchend_callback(c, nullptr, true, nullptr);
  emscripten_set_touchcancel_callback(c, nullptr, true, nullptr);
}

// Scales each axis, then flips y, since the browser measures down from the top. With a 390 x 844
// canvas and a 1170 x 2532 buffer, (100, 200) becomes (300, 2532 - 600 = 1932). A CSS size of
// zero, as before the first Sync, uses a scale of 1.
WebPointer::Px WebPointer::ToPixels(double cssX, double cssY) const {
  double sx = canvas_.cssWidth() > 0 ? canvas_.width() / canvas_.cssWidth() : 1.0;
  double sy = canvas_.cssHeight() > 0 ? canvas_.height() / canvas_.cssHeight() : 1.0;
  return {float(cssX * sx), float(canvas_.height() - cssY * sy)};
}

void WebPointer::Down(double x, double y) {
  Px p = ToPixels(x, y);
  input_.PushDown({p.x, p.y});
}
void WebPointer::Move(double x, double y) {
  Px p = ToPixels(x, y);
  input_.PushMove({p.x, p.y});
}
void WebPointer::Up(double x, double y) {
  Px p = ToPixels(x, y);
  input_.PushUp({p.x, p.y});
}

}  // namespace hf::web
