#pragma once
// Window: the host's screen and finger. On the desktop a GLFW window (portrait, resizable)
// with an OpenGL ES 3.0 context and the left mouse button as the finger; on the web the page's
// canvas with a WebGL2 context, mouse and the first touch. Either way it feeds hf::Input in
// framebuffer pixels with the origin at the bottom-left, and keeps the screen size current.
#include <functional>
#include <string>

namespace hf {

class Input;

struct WindowOptions {
  int width = 540;  // window size in screen units (desktop)
  int height = 960;
  std::string title = "Hoopfall";
  bool resizable = true;
  bool vsync = true;
  int samples = 4;  // multisampling of the drawable; 0 turns it off (tried again without it)
  const char* canvasSelector = "#canvas";  // web
};

class Window {
 public:
  Window();
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Opens the window and makes its GL context current. False with one clear sentence in
  // `error` when there is no display or no usable GL ES 3.0 / WebGL2.
  bool Create(const WindowOptions& options, std::string* error);
  void Destroy();
  bool isOpen() const { return open_; }

  // Pointer events go to `input` (nullptr: nowhere); the screen size is set at once.
  void AttachInput(Input* input);

  // Handles pending events: pointer, resize, close.
  void PollEvents();
  void SwapBuffers();
  bool ShouldClose() const;
  void RequestClose();

  // The drawable size in pixels (what the renderer's viewport and Input use).
  int framebufferWidth() const { return fbWidth_; }
  int framebufferHeight() const { return fbHeight_; }
  // True once after the framebuffer size changed.
  bool TakeResized();
  bool pointerHeld() const { return pointerDown_; }  // the real finger or mouse button is down
  // Seconds since Create, from the host's monotonic clock.
  double Time() const;

  // Going to the background and coming back to the foreground: on the desktop iconifying or
  // hiding the window and restoring it, on the web the page's visibility. Called once per
  // change, from PollEvents on the desktop and from the page's event on the web (a hidden tab
  // draws no frames, so it cannot wait for the next poll).
  std::function<void(bool background)> onBackground;
  bool inBackground() const { return background_; }

  // Host side, used by the backends' callbacks.
  void OnPointer(int kind, double xPixels, double yPixelsFromTop);  // 0 down, 1 move, 2 up
  void OnFramebufferSize(int width, int height);
  void OnBackground(bool background);

 private:
  struct Impl;
  Impl* impl_ = nullptr;
  Input* input_ = nullptr;
  bool open_ = false;
  bool resized_ = false;
  bool pointerDown_ = false;
  bool background_ = false;
  int fbWidth_ = 0, fbHeight_ = 0;
};

}  // namespace hf
