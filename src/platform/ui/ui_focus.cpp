#include "platform/ui/ui_focus.h"

#include <algorithm>
#include <cmath>

#include "platform/core/node.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/widgets.h"

namespace hf {

namespace {

template <class T>
bool Alive(Engine& e, const T* c) {
  if (!c) return false;
  auto& all = e.scene.Registry<T>();
  return std::find(all.begin(), all.end(), c) != all.end();
}

// The scroll view whose mask clips `n`, if one of its ancestors is one.
ScrollRect* ScrollOf(const Node* n) {
  for (; n; n = n->parent())
    if (ScrollRect* s = n->GetComponent<ScrollRect>()) return s;
  return nullptr;
}

Vec2 Centre(const Rect& r) { return r.center(); }

}  // namespace

Button* UiFocus::focused(Engine& e) const { return Alive(e, focused_) ? focused_ : nullptr; }

void UiFocus::Collect(Engine& e) {
  candidates_.clear();
  const int sw = e.input.screenWidth(), sh = e.input.screenHeight();
  ui::SortCanvases(e.scene, canvases_);
  for (size_t c = canvases_.size(); c-- > 0;) {
    if (canvases_[c] == ring_) continue;
    ui::CollectElements(*canvases_[c], sw, sh, elements_);
    for (size_t i = elements_.size(); i-- > 0;) {
      const UiElement& el = elements_[i];
      Button* b = el.node->GetComponent<Button>();
      if (!b || !b->isActiveAndEnabled() || !b->interactable) continue;
      // A button that draws nothing (a tap area over part of a screen) is the pointer's, and
      // a ring around it would frame empty space.
      if (!el.node->GetComponent<Image>()) continue;
      Rect r = ui::Bounds(el.frame.toCanvas, el.frame.rect);
      if (r.width <= 0 || r.height <= 0) continue;  // popping in, or squashed away
      const float s = el.frame.scaleFactor;
      Rect px{r.x * s, r.y * s, r.width * s, r.height * s};
      ScrollRect* scroll = el.clipped ? ScrollOf(el.node) : nullptr;
      // What a tap could not reach (under a panel, behind another screen) is not focusable;
      // a list's button out of sight is, when a tap could reach its list.
      Rect seen = el.clipped ? ui::Intersect(r, el.clip) : r;
      UiHit hit;
      if (seen.width > 0 && seen.height > 0) {
        hit = tester_.HitTest(e, Centre(seen) * s);
        if (hit.button != b) continue;
      } else {
        hit = tester_.HitTest(e, Centre(el.clip) * s);
        if (!scroll || hit.scroll != scroll) continue;
      }
      candidates_.push_back({b, px, scroll});
    }
  }
  // Reading order: rows from the top (centres closer than half the shorter height share a
  // row), left to right within a row.
  std::stable_sort(candidates_.begin(), candidates_.end(),
                   [](const Candidate& a, const Candidate& b) {
                     float row = 0.5f * std::min(a.pixels.height, b.pixels.height);
                     float ay = Centre(a.pixels).y, by = Centre(b.pixels).y;
                     if (std::fabs(ay - by) > row) return ay > by;
                     return Centre(a.pixels).x < Centre(b.pixels).x;
                   });
}

int UiFocus::IndexOf(const Button* b) const {
  for (size_t i = 0; i < candidates_.size(); ++i)
    if (candidates_[i].button == b) return int(i);
  return -1;
}

void UiFocus::Take(const Candidate& c) {
  focused_ = c.button;
  visible_ = true;
  if (c.scroll) c.scroll->ScrollIntoView(*c.button->node());
}

bool UiFocus::Next(Engine& e, int step) {
  Collect(e);
  if (candidates_.empty()) return false;
  const int n = int(candidates_.size());
  int i = IndexOf(focused(e));
  if (i < 0)
    i = step >= 0 ? 0 : n - 1;
  else if (visible_)  // a hidden ring comes back where it was before it moves
    i = ((i + step) % n + n) % n;
  Take(candidates_[size_t(i)]);
  return true;
}

bool UiFocus::Move(Engine& e, Vec2 direction) {
  Collect(e);
  if (candidates_.empty()) return false;
  int from = IndexOf(focused(e));
  if (from < 0 || !visible_) {
    Take(candidates_[size_t(std::max(from, 0))]);
    return true;
  }
  const Vec2 d = glm::normalize(direction);
  const Rect& here = candidates_[size_t(from)].pixels;
  const Vec2 at = Centre(here);
  // A button beside this one (in its row, for a move down) is not that way.
  const float beyond = 0.5f * (std::fabs(d.x) * here.width + std::fabs(d.y) * here.height);
  int best = -1;
  float bestScore = 0;
  for (size_t i = 0; i < candidates_.size(); ++i) {
    if (int(i) == from) continue;
    Vec2 v = Centre(candidates_[i].pixels) - at;
    float along = glm::dot(v, d);
    if (along <= beyond) continue;
    // Straight ahead beats off to the side: the sideways distance weighs double.
    float score = along + 2 * std::fabs(v.x * d.y - v.y * d.x);
    if (best < 0 || score < bestScore) best = int(i), bestScore = score;
  }
  if (best < 0) return false;
  Take(candidates_[size_t(best)]);
  return true;
}

bool UiFocus::Focus(Engine& e, Button* button) {
  Collect(e);
  int i = IndexOf(button);
  if (i < 0) return false;
  Take(candidates_[size_t(i)]);
  return true;
}

bool UiFocus::PressFocused(Engine& e) {
  Button* b = focused(e);
  if (!b || !visible_) return false;
  Collect(e);
  if (IndexOf(b) < 0) return false;
  b->HandleDown();
  b->HandleUp(true);
  return true;
}

void UiFocus::OnPointer(Engine& e) {
  if (e.input.GetPointerDown()) visible_ = false;  // the mouse or a finger took over
}

void UiFocus::OnLateFrame(Engine& e, float) {
  if (!visible_) {
    ShowRing(e, false);
    return;
  }
  Collect(e);
  int i = IndexOf(focused(e));
  if (i < 0 && !candidates_.empty()) {
    // The focused button went with its screen: the new screen's first button takes it.
    i = 0;
    focused_ = candidates_[0].button;
  }
  if (i < 0) {
    ShowRing(e, false);
    return;
  }
  PlaceRing(e, candidates_[size_t(i)].pixels);
}

void UiFocus::ShowRing(Engine& e, bool shown) {
  if (!Alive(e, ring_)) {
    if (!shown) return;
    Node* root = e.scene.CreateNode("focusRing");
    ring_ = &root->AddComponent<Canvas>();
    ring_->sortingOrder = 32000;  // over every screen
    for (Node*& edge : edges_) {
      edge = e.scene.CreateNode("focusRingEdge", root);
      auto& rt = edge->AddComponent<RectTransform>();
      rt.anchorMin = rt.anchorMax = rt.pivot = Vec2(0);
      auto& img = edge->AddComponent<Image>();
      img.raycastTarget = false;  // taps go through to the button under it
    }
  }
  if (ring_->node()->activeSelf() != shown) ring_->node()->SetActive(shown);
}

void UiFocus::PlaceRing(Engine& e, const Rect& px) {
  ShowRing(e, true);
  const float s = ring_->ScaleFactor(e.input.screenWidth(), e.input.screenHeight());
  const float w = ringWidth / s, g = ringGap / s;
  const Rect r{px.x / s - g - w, px.y / s - g - w, px.width / s + 2 * (g + w),
               px.height / s + 2 * (g + w)};
  const Rect bars[4] = {{r.x, r.y + r.height - w, r.width, w},   // top
                        {r.x, r.y, r.width, w},                  // bottom
                        {r.x, r.y, w, r.height},                 // left
                        {r.x + r.width - w, r.y, w, r.height}};  // right
  for (int i = 0; i < 4; ++i) {
    auto* rt = edges_[i]->GetComponent<RectTransform>();
    rt->SetAnchoredPosition(Vec2(bars[i].x, bars[i].y));
    rt->sizeDelta = Vec2(bars[i].width, bars[i].height);
    auto* img = edges_[i]->GetComponent<Image>();
    img->color = ringColor;
    img->cornerRadius = w * 0.5f;
  }
}

}  // namespace hf
