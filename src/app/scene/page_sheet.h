#pragma once
// The look of the pages over the game-over screen (the boards, the name page): `panel` gets a
// dimmed backdrop that takes every press, and on it an opaque sheet of `size` with its title
// and a close button named `closeName` in its corner. Returns the sheet.
//
// A page of kPageSheetWidth x kPageSheetHeight fits every shape: a height-matched canvas (a
// tablet, a wide window, a 320 x 568 phone) is 1920 units tall and at least 1080 wide, and a
// notched phone's width-matched canvas is taller still, so the sheet stays clear of the notch.
#include <functional>
#include <utility>

#include "app/scene/ui_builder.h"

namespace hf::app {

inline constexpr float kPageSheetWidth = 1040;
inline constexpr float kPageSheetHeight = 1860;

inline Node* PageSheet(UiBuilder& b, Node* panel, Vec2 size, const char* title,
                       const char* closeName, std::function<void()> onClose) {
  b.Fill(panel, Color(0.03f, 0.05f, 0.12f, 0.78f), 0, true);
  Node* sheet = b.At("Sheet", panel, Vec2(0.5f), Vec2(0), size);
  b.Fill(sheet, Color(0.13f, 0.15f, 0.22f, 1), 70, true);  // opaque: the screen stays under
  b.Label("Title", sheet, Vec2(0.5f, 1), Vec2(-40, -100), Vec2(760, 110), 64, title);
  Node* close =
      b.ButtonNode(closeName, sheet, Vec2(1, 1), Vec2(-90, -90), Vec2(kFingerButton), kWhite, 75);
  b.Glyph("Icon", close, Vec2(0), 70, kClose, kNavy);
  b.ButtonOf(close)->onClick = std::move(onClose);
  return sheet;
}

}  // namespace hf::app
