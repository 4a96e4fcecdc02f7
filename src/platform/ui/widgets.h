#pragma once
// UI elements: images (rounded, coloured), texts, drop shadows and buttons. Images, texts
// and buttons draw and take pointer hits in the rectangle of their node (ui_layout.h).
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/small_function.h"
#include "platform/text/text_layout.h"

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

// TextAlign and TextVAlign come from text_layout.h.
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
  bool wrap = true;  // break lines at the rectangle's width
  // Every digit in a cell of the widest one's width: for figures that change in place (a
  // score, a clock), so they do not jitter; read texts keep the font's own spacing.
  bool tabularDigits = false;
  // An edge around the letters for texts over the 3D scene (alpha 0: none); fades with them.
  Color outlineColor{0, 0, 0, 0};
  void SetText(std::string t) { text = std::move(t); }

  // The glyphs for a rectangle of this size (box units: the node's local units, origin at
  // the rectangle's lower-left corner); laid out again only when something changed.
  const TextLayout& Layout(Vec2 box) const;

 private:
  struct LayoutKey {
    const Font* font = nullptr;
    TextLayoutParams params;
    size_t faces = 0;  // a fallback face added since may give missing characters shapes
  };
  mutable TextLayout layout_;
  mutable LayoutKey key_;
  mutable std::string laidOut_;
  mutable bool valid_ = false;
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

  // Called by the UI input system: a press on the button; its release, over the button or
  // not (a click only when over). Neither does anything while not interactable.
  void HandleDown();
  void HandleUp(bool over);
  // The press ends without a release (the button was hidden or a drag took the pointer).
  void CancelPress() { pressed_ = false; }

 protected:
  void OnAttach() override;
  void OnDetach() override;

 private:
  bool pressed_ = false;
};

}  // namespace hf
