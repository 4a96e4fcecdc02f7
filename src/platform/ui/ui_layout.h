#pragma once
// Resolving UI nodes to rectangles. Canvas units have their origin at the canvas's lower-left
// corner, y up, and span Canvas::Size; screen pixels = canvas units * Canvas::ScaleFactor,
// with the origin at the screen's lower-left corner like Input's pointer positions.
//
// A node's frame maps its local units (its pivot at the origin) to canvas units: its parent's
// frame, then the position the anchors and anchored position give its pivot, then its own
// rotation and scale about that pivot. A node without a RectTransform under a canvas shares
// its parent's rectangle, moved by its localPosition.
#include "platform/core/input.h"
#include "platform/core/math.h"
#include "platform/ui/rect_transform.h"

namespace hf {

class Canvas;
class Node;

struct UiFrame {
  Mat4 toCanvas{1.0f};  // local units -> canvas units
  Rect rect;            // the node's own rectangle in its local units
  Canvas* canvas = nullptr;
  Vec2 canvasSize{0};
  float scaleFactor = 1;  // screen pixels per canvas unit
};

namespace ui {

// The topmost canvas among the node and its ancestors; nullptr outside every canvas.
Canvas* RootCanvas(const Node& node);

// The frame of a canvas's own node.
void CanvasFrame(Canvas& canvas, int screenWidth, int screenHeight, UiFrame& out);
// A child's frame from its parent's.
void ChildFrame(const UiFrame& parent, Node& child, UiFrame& out);
// Any node's frame, for a screen size or the engine's; false outside every canvas.
bool Resolve(const Node& node, int screenWidth, int screenHeight, UiFrame& out);
bool Resolve(const Node& node, UiFrame& out);

// Axis-aligned bounds of a local rectangle under a transform.
Rect Bounds(const Mat4& toCanvas, const Rect& local);
// The local point under a canvas point (the z = 0 plane of the node); false when the node is
// squashed to nothing (scale 0 along an axis).
bool LocalPoint(const Mat4& toCanvas, Vec2 canvasPoint, Vec2& local);

// A node's rectangle: in canvas units, and in screen pixels (origin lower-left, like Input).
// Empty when the node is outside every canvas.
Rect CanvasRect(const Node& node, int screenWidth, int screenHeight);
ScreenRect PixelRect(const Node& node, int screenWidth, int screenHeight);
// The same pixel rectangle measured from the top-left corner, y down (web pages, screenshots).
ScreenRect TopLeftOrigin(const ScreenRect& r, int screenHeight);

// Anchors that make a stretched rectangle cover exactly the safe area of the screen.
void SafeAreaAnchors(const Input& input, Vec2& anchorMin, Vec2& anchorMax);

}  // namespace ui
}  // namespace hf
