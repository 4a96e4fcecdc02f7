#pragma once
// 3D text in the world (the floating score): drawn with a MeshRenderer's material colour on
// the same node, as signed-distance-field glyphs of a font.
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace hf {

class Font;

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class TextMesh : public Component {
 public:
  HF_COMPONENT_CLONE(TextMesh)
  std::string text;
  std::shared_ptr<Font> font;
  float characterSize = 0.1f;  // world units per font pixel unit
  int fontSize = 64;
  TextAnchor anchor = TextAnchor::MiddleCenter;
  // A dark edge around the letters keeps them legible over any background (alpha 0: none);
  // it fades with the text.
  Color outlineColor{0, 0, 0, 0};

 protected:
  void OnAttach() override;
  void OnDetach() override;
};

}  // namespace hf
