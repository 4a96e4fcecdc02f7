/*
 * Works out where a node lies on its canvas as a UiFrame: a rectangle in the node's local units
 * and a matrix from those to canvas units. Resolve climbs to the root canvas, where CanvasFrame
 * starts the chain, and ChildFrame derives each frame from its parent's on the way back down.
 * Resolving also syncs each RectTransform it passes, so it can write to nodes taken as const.
 */
#include "platform/ui/ui_layout.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/ui/canvas.h"

namespace hf::ui {

namespace {
void ScreenSize(int& w, int& h) {
  if (Engine* e = Engine::TryGet()) {
    w = e->input.screenWidth();
    h = e->input.screenHeight();
  } else {
    w = 1080, h = 1920;
  }
}
}  // namespace

Canvas* RootCanvas(const Node& node) {
  Canvas* found = nullptr;
  // The walk goes on to the top and the last canvas found wins, so a nested canvas is laid out as
  // an ordinary child of the outermost one.
  for (const Node* n = &node; n; n = n->parent())
    if (Canvas* c = n->GetComponent<Canvas>()) found = c;
  return found;
}

void CanvasFrame(Canvas& canvas, int sw, int sh, UiFrame& out) {
  out.canvas = &canvas;
  out.scaleFactor = canvas.ScaleFactor(sw, sh);
  out.canvasSize = canvas.Size(sw, sh);
  // The rectangle is centred on the origin and the matrix shifts it back: a width of 1080 runs
  // from -540 to 540 locally and from 0 to 1080 on the canvas.
  out.rect = {-out.canvasSize.x * 0.5f, -out.canvasSize.y * 0.5f, out.canvasSize.x,
              out.canvasSize.y};
  out.toCanvas = glm::translate(Mat4(1.0f), Vec3(out.canvasSize * 0.5f, 0));
}

void ChildFrame(const UiFrame& parent, Node& child, UiFrame& out) {
  out.canvas = parent.canvas;
  out.canvasSize = parent.canvasSize;
  out.scaleFactor = parent.scaleFactor;
  Vec3 at;
  if (RectTransform* rt = child.GetComponent<RectTransform>()) {
    // Must come before LocalRectIn, which reads the position; from here on both copies agree.
    Vec3 pos = rt->SyncPosition();
    Rect r = rt->LocalRectIn(parent.rect);
    // Scale and rotation act around the pivot, so the matrix is placed there and the rectangle is
    // restated from it: width 200 with pivot 0.25 starts at -50.
    Vec2 pivotAt = r.min() + rt->pivot * Vec2(r.width, r.height);
    at = Vec3(pivotAt, pos.z);
    out.rect = {-rt->pivot.x * r.width, -rt->pivot.y * r.height, r.width, r.height};
  } else {
    at = child.localPosition();
    // A plain node hands its parent's rectangle on, so RectTransforms below it still have a size
    // to anchor to.
    out.rect = parent.rect;
  }
  out.toCanvas = parent.toCanvas * ComposeTRS(at, child.localRotation(), child.localScale());
}

bool Resolve(const Node& node, int sw, int sh, UiFrame& out) {
  Canvas* root = RootCanvas(node);
  if (!root) return false;
  // The root canvas's own position, rotation and scale are not applied. On a false return, out is
  // left as it was.
  if (root->node() == &node) {
    CanvasFrame(*root, sw, sh, out);
    return true;
  }
  UiFrame parent;
  if (!node.parent() || !Resolve(*node.parent(), sw, sh, parent)) return false;
  ChildFrame(parent, const_cast<Node&>(node), out);
  return true;
}

bool Resolve(const Node& node, UiFrame& out) {
  int w, h;
  ScreenSize(w, h);
  return Resolve(node, w, h, out);
}

Rect Bounds(const Mat4& m, const Rect& r) {
  // A turned rectangle can have any corner outermost: a square of 100 turned by 45 degrees gets
  // bounds about 141 wide.
  Vec2 lo(INFINITY), hi(-INFINITY);
  const Vec2 corners[4] = {r.min(), {r.x + r.width, r.y}, r.max(), {r.x, r.y + r.height}};
  for (Vec2 c : corners) {
    Vec2 p(m * Vec4(c, 0, 1));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool LocalPoint(const Mat4& m, Vec2 p, Vec2& local) {
  // The node's plane drawn flat on the canvas: the x and y columns and the translation.
  float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
  // Close to 0 when the node is scaled to nothing or seen edge-on; no single local point exists
  // then, and local is not written.
  float det = a * d - b * c;
  if (std::fabs(det) < 1e-9f) return false;
  Vec2 q = p - Vec2(m[3][0], m[3][1]);
  // The inverse of the 2 by 2 part: with scale 2 and a translation of 100, x = 120 gives 10
  // locally.
  local = Vec2(d * q.x - b * q.y, -c * q.x + a * q.y) / det;
  return true;
}

Rect CanvasRect(const Node& node, int sw, int sh) {
  UiFrame f;
  if (!Resolve(node, sw, sh, f)) return {};
  return Bounds(f.toCanvas, f.rect);
}

ScreenRect PixelRect(const Node& node, int sw, int sh) {
  UiFrame f;
  if (!Resolve(node, sw, sh, f)) return {};
  Rect r = Bounds(f.toCanvas, f.rect);
  float s = f.scaleFactor;
  return {r.x * s, r.y * s, r.width * s, r.height * s};
}

ScreenRect TopLeftOrigin(const ScreenRect& r, int screenHeight) {
  // On a screen 1920 high, a rectangle at y = 100 with height 50 gets y = 1770, measured down to
  // its top edge.
  return {r.x, float(screenHeight) - (r.y + r.height), r.width, r.height};
}

void SafeAreaAnchors(const Input& input, Vec2& anchorMin, Vec2& anchorMax) {
  ScreenRect safe = input.safeArea();
  // The floor of 1 avoids dividing by zero while the screen has no size.
  Vec2 screen(float(std::max(input.screenWidth(), 1)), float(std::max(input.screenHeight(), 1)));
  anchorMin = Vec2(safe.x, safe.y) / screen;
  anchorMax = Vec2(safe.x + safe.width, safe.y + safe.height) / screen;
}

}  // namespace hf::ui
