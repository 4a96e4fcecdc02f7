#pragma once
// Window: the host's screen, finger, keyboard and game pads. On the desktop a GLFW window
// (portrait, resizable) with an OpenGL ES 3.0 context, the left mouse button as the finger and
// GLFW's game pad mapping; on the web the page's canvas with a WebGL2 context, mouse, the first
// touch, the page's key events and the browser's game pads. Either way it feeds hf::Input in
// framebuffer pixels with the origin at the bottom-left, and keeps the screen size current.
// The fullscreen key is the window's own (F11 on the desktop, F on the web, where only a key
// handler may ask for it); the key still reaches Input.
#include <functional>
#include <string>
#include <vector>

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
  std::string appName = "hoopfall";        // the desktop's window class (X11)
};

// One size of the window's icon: rows from the top, RGBA.
struct IconImage {
  int width = 0, height = 0;
  const unsigned char* rgba = nullptr;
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

  // Handles pending events: pointer, keys, resize, close; samples the game pads (a pad
  // plugged in mid-game drives the next frame).
  void PollEvents();
  void ToggleFullscreen();
  // The title bar's and task switcher's icon, in a few sizes (desktop; nothing on the web).
  void SetIcon(const std::vector<IconImage>& images);
  bool fullscreen() const { return fullscreen_; }
  // The window gained (true) or lost (false) the keyboard focus; called once per change.
  std::function<void(bool focused)> onFocus;
  void SwapBuffers();
  bool ShouldClose() const;
  void RequestClose();

  // The drawable size in pixels (what the renderer's viewport and Input use).
  int framebufferWidth() const { return fbWidth_; }
  int framebufferHeight() const { return fbHeight_; }
  // True once after the framebuffer size changed.
  bool TakeResized();
  bool pointerHeld() const { return pointerDown_; }  // the real finger or mouse button is down
  // The web canvas's drawing buffer is the screen size (its CSS size times the capped device
  // pixel ratio, ResolutionGovernor::CappedPixelRatio) times this scale, in (0, 1]; lowered
  // when drawing cannot keep up. The game's screen, its layout and the pointer keep the full
  // size: only the pixels drawn change. The desktop window draws at its full size.
  void SetResolutionScale(float scale);
  float resolutionScale() const { return resolutionScale_; }
  // What the renderer draws into: the framebuffer, or fewer pixels at a lowered scale.
  int drawableWidth() const { return drawWidth_ > 0 ? drawWidth_ : fbWidth_; }
  int drawableHeight() const { return drawHeight_ > 0 ? drawHeight_ : fbHeight_; }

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
  void OnKey(int key, bool down);  // an hf::Key, as a number
  void OnFocus(bool focused);
  // The merged state of every connected pad this poll; changes go to Input.
  struct PadSample {
    bool buttons[16] = {};  // by hf::PadButton
    float stickX = 0, stickY = 0;
  };
  void OnPads(const PadSample& sample);

 private:
  struct Impl;
  Impl* impl_ = nullptr;
  Input* input_ = nullptr;
  bool open_ = false;
  bool resized_ = false;
  bool pointerDown_ = false;
  bool background_ = false;
  bool focused_ = true;
  bool fullscreen_ = false;
  PadSample pads_;
  int fbWidth_ = 0, fbHeight_ = 0;
  float resolutionScale_ = 1;
  int drawWidth_ = 0, drawHeight_ = 0;  // 0: the framebuffer's size
};

}  // namespace hf
