#pragma once
// A small UI scene for the toolkit's tests: an engine with a portrait screen, canvases and
// boxes (a node with a RectTransform and, unless asked otherwise, an Image).
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_input_system.h"
#include "platform/ui/widgets.h"

namespace hf::test {

struct UiScene {
  Engine engine;
  UiInputSystem ui;

  UiScene(int w = 1080, int h = 1920) {
    engine.input.SetScreenSize(w, h);
    engine.AddSystem(&ui);
  }
  Node* AddCanvas(const std::string& name, float planeDistance = 100, int sortingOrder = 0) {
    Node* n = engine.scene.CreateNode(name);
    Canvas& c = n->AddComponent<Canvas>();
    c.planeDistance = planeDistance;
    c.sortingOrder = sortingOrder;
    return n;
  }
  Node* AddBox(const std::string& name, Node* parent, Vec2 pos, Vec2 size, bool image = true) {
    Node* n = engine.scene.CreateNode(name, parent);
    RectTransform& rt = n->AddComponent<RectTransform>();
    rt.SetAnchoredPosition(pos);
    rt.sizeDelta = size;
    if (image) n->AddComponent<Image>();
    return n;
  }
  // One frame with the pointer going down, moving or up at a pixel position.
  void Down(Vec2 px) { engine.input.PushDown(px), engine.RunFrame(); }
  void Move(Vec2 px) { engine.input.PushMove(px), engine.RunFrame(); }
  void Up(Vec2 px) { engine.input.PushUp(px), engine.RunFrame(); }
  void Tap(Vec2 px) { Down(px), Up(px); }
};

// A button that records its hooks and clicks.
class RecordingButton : public Button {
 public:
  HF_COMPONENT_CLONE(RecordingButton)
  RecordingButton() {
    onClick = [this] { ++clicks; };
  }
  void OnPointerDown() override { ++downs; }
  void OnPointerUp() override { ++ups; }
  int downs = 0, ups = 0, clicks = 0;
};

}  // namespace hf::test
