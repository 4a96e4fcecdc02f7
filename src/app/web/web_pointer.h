#pragma once
// WebPointer: the browser's first touch and left mouse button as the engine's one pointer.
// Emscripten's GLFW reports touches without their position, so the web host listens to the
// page's touch and mouse events itself and queues them into hf::Input, in drawing-buffer
// pixels with the origin at the bottom-left, as every host does. Touch events are consumed
// (no scrolling, no synthesised mouse clicks); a second finger is ignored.
namespace hf {
class Input;
}

namespace hf::web {

class WebCanvas;

class WebPointer {
 public:
  WebPointer(Input& input, const WebCanvas& canvas);
  ~WebPointer();
  WebPointer(const WebPointer&) = delete;
  WebPointer& operator=(const WebPointer&) = delete;

  // Host side of the callbacks; public so the C callbacks can reach them.
  void Down(double cssX, double cssY);
  void Move(double cssX, double cssY);
  void Up(double cssX, double cssY);

  long touchId = -1;  // the finger being followed, -1 when none
  bool mouseHeld = false;

 private:
  struct Px {
    float x, y;
  };
  Px ToPixels(double cssX, double cssY) const;

  Input& input_;
  const WebCanvas& canvas_;
};

}  // namespace hf::web
