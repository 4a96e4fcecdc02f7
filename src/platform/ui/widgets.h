#pragma once
// UI elements: images (rounded, coloured), texts, drop shadows and buttons.
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/small_function.h"

namespace hf {

class Font;
class Texture;

class Image : public Component {
 public:
  HF_COMPONENT_CLONE(Image)
  Color color;
  std::shared_ptr<Texture> sprite;  // none: a plain (rounded) rectangle
  float cornerRadius = 0;           // canvas units
  bool raycastTarget = true;
};

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

class Text : public Component {
 public:
  HF_COMPONENT_CLONE(Text)
  std::string text;
  std::shared_ptr<Font> font;
  int fontSize = 40;
  Color color;
  TextAlign align = TextAlign::Center;
  TextVAlign valign = TextVAlign::Middle;
  float lineSpacing = 1;
  bool raycastTarget = false;
  void SetText(std::string t) { text = std::move(t); }
};

// A drop shadow drawn under the node's image or text.
class Shadow : public Component {
 public:
  HF_COMPONENT_CLONE(Shadow)
  Color effectColor{0, 0, 0, 0.5f};
  Vec2 effectDistance{0, -8};
};

// Press, release and click (release over the button) while interactable. Subclasses replace
// the press feedback by overriding the hooks.
class Button : public Component {
 public:
  HF_COMPONENT_CLONE(Button)
  bool interactable = true;
  SmallFunction<void()> onClick;  // not copied by Instantiate: copies bind their own
  Button() = default;
  Button(const Button& o) : Component(o), interactable(o.interactable) {}

  virtual void OnPointerDown() {}
  virtual void OnPointerUp() {}
  bool pressed() const { return pressed_; }

  // Called by the UI input system.
  void HandleDown();
  void HandleUp(bool over);

 private:
  bool pressed_ = false;
};

}  // namespace hf
