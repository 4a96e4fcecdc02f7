/*
 * Flattens a scene's UI into back-to-front lists. SortCanvases picks and orders the root canvases;
 * CollectElements then walks one canvas, handing each node's frame and clip rectangle down to its
 * children. The remaining queries start from a single node and decide whether it stops a hit, or
 * which button or scroll view above it should respond.
 */
#include "platform/ui/ui_traversal.h"

#include "platform/core/node.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/widgets.h"

namespace hf::ui {

namespace {

// Full ties return false, which stops the insertion sort's swapping and so keeps the registry's
// order.
bool Behind(const Canvas* a, const Canvas* b) {
  if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
  return a->planeDistance > b->planeDistance;
}

// The element is stored before its own mask is applied, so a mask cuts descendants but not its own
// node. clip and clipped are passed by value, which keeps siblings unaffected.
void Visit(Node& n, const UiFrame& f, Rect clip, bool clipped, std::vector<UiElement>& out) {
  out.push_back({&n, f, clip, clipped});
  if (RectMask* m = n.GetComponent<RectMask>(); m && m->enabled()) {
    Rect mine = Bounds(f.toCanvas, f.rect);
    clip = clipped ? Intersect(clip, mine) : mine;
    clipped = true;
  }
  for (size_t i = 0; i < n.childCount(); ++i) {
    Node* c = n.child(i);
    if (!c->activeSelf()) continue;
    UiFrame cf;
    ChildFrame(f, *c, cf);
    Visit(*c, cf, clip, clipped, out);
  }
}

template <class T>
T* NearestActive(Node* n) {
  for (; n; n = n->parent())
    if (T* t = n->GetComponent<T>(); t && t->isActiveAndEnabled()) return t;
  return nullptr;
}

}  // namespace

Rect Intersect(const Rect& a, const Rect& b) {
  Vec2 lo = glm::max(a.min(), b.min()), hi = glm::min(a.max(), b.max());
  // Spans 0 to 10 and 20 to 30 give lo 20 and hi 10; the clamp turns -10 into width 0.
  Vec2 size = glm::max(hi - lo, Vec2(0));
  return {lo.x, lo.y, size.x, size.y};
}

void SortCanvases(Scene& scene, std::vector<Canvas*>& out) {
  out.clear();
  for (Canvas* c : scene.Registry<Canvas>())
    if (c->isActiveAndEnabled() && RootCanvas(*c->node()) == c) out.push_back(c);
  // Insertion sort: stable, and no scratch memory for the handful of canvases.
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && Behind(out[j], out[j - 1]); --j) std::swap(out[j], out[j - 1]);
}

void CollectElements(Canvas& canvas, int sw, int sh, std::vector<UiElement>& out) {
  out.clear();
  UiFrame root;
  CanvasFrame(canvas, sw, sh, root);
  Visit(*canvas.node(), root, Rect{}, false, out);
}

bool IsRaycastTarget(const Node& n) {
  if (Image* i = n.GetComponent<Image>(); i && i->enabled() && i->raycastTarget) return true;
  if (Text* t = n.GetComponent<Text>(); t && t->enabled() && t->raycastTarget) return true;
  if (Button* b = n.GetComponent<Button>(); b && b->enabled()) return true;
  // A scroll view takes drags on the gaps between its items too.
  if (ScrollRect* s = n.GetComponent<ScrollRect>(); s && s->enabled()) return true;
  return false;
}

Button* ButtonFor(Node* n) { return NearestActive<Button>(n); }
ScrollRect* ScrollRectFor(Node* n) { return NearestActive<ScrollRect>(n); }

}  // namespace hf::ui
