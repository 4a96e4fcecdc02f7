#pragma once
// PrizeMachineLampController: one lamp of the prize machine, a frame-counted cycle between
// its default and highlighted colours with its own start offset. The machine restarts it with
// other timings to make its patterns; delays of -1 hold it still. The colour goes to the
// lamp's own material instance (its node's MeshRenderer).
//
// Scene wiring: defaultColor, highlightedColor, and a MeshRenderer with a material on the
// lamp's node, checked at assembly (CheckWiring) and trusted after.
#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace hf {

class MeshRenderer;

class PrizeMachineLampController : public Behaviour {
 public:
  HF_COMPONENT_NEVER_CLONED(PrizeMachineLampController)

  int waitDelay = 0;
  int flashDelay = 60;
  int startDelay = 0;
  int elapsed = 0;  // frames left in the current state; -1 holds it
  Color defaultColor;
  Color highlightedColor;
  int currentState = 0;  // 0 starting, 1 waiting (default colour), 2 flashing (highlighted)

  void Reset(int flash, int start, int wait);
  // One lamp step (every frame, and once inside Reset).
  void Step();
  // Lights the lamp's material directly (the machine's matched stops).
  void SetColor(const Color& c);
  Color color() const;

  void Update() override { Step(); }
  void CheckWiring(WiringReport& report) const override;

 private:
  MeshRenderer* renderer();
  MeshRenderer* renderer_ = nullptr;
};

}  // namespace hf
