/*
 * Keeps a text's glyph layout until something it depends on changes, and carries a button's press
 * from down to release. A button counts as pressed only between an accepted HandleDown and the
 * HandleUp or CancelPress that ends it.
 */
#include "platform/ui/widgets.h"

#include "platform/core/scene.h"
#include "platform/text/font.h"

namespace hf {

namespace {
bool SameParams(const TextLayoutParams& a, const TextLayoutParams& b) {
  return a.fontSize == b.fontSize && a.box == b.box && a.align == b.align && a.valign == b.valign &&
         a.lineSpacing == b.lineSpacing && a.wrap == b.wrap && a.tabularDigits == b.tabularDigits;
}
}  // namespace

const TextLayout& Text::Layout(Vec2 box) const {
  if (!font) {
    layout_.Clear();
    valid_ = false;
    return layout_;
  }
  TextLayoutParams p;
  p.fontSize = float(fontSize);
  p.box = box;
  p.align = align;
  p.valign = valign;
  p.lineSpacing = lineSpacing;
  p.wrap = wrap;
  p.tabularDigits = tabularDigits;
  // Colours are not compared, so recolouring keeps the glyphs, while a box going from 300 to 280
  // wide lays them out again.
  if (valid_ && key_.font == font.get() && key_.faces == font->faceCount() &&
      SameParams(key_.params, p) && laidOut_ == text)
    return layout_;
  LayoutText(*font, text, p, layout_);
  key_ = {font.get(), p, font->faceCount()};
  laidOut_ = text;
  valid_ = true;
  return layout_;
}

void Button::HandleDown() {
  if (!interactable) return;
  pressed_ = true;
  OnPointerDown();
}

void Button::HandleUp(bool over) {
  if (!pressed_) return;
  // Cleared before the hooks run, so a release made from inside one finds nothing pressed.
  pressed_ = false;
  OnPointerUp();
  // The click may hide or destroy things; it runs last.
  if (over && interactable && onClick) onClick();
}

void Button::OnAttach() { scene()->Register(this); }
void Button::OnDetach() { scene()->Unregister(this); }

}  // namespace hf
