#pragma once
// CustomProgressBarController: a labelled bar. Child 0 is the fill (a rectangle laid over the
// bar, shortened from the right), child 1 carries the label text. Any progress shows at least
// a square of the bar's own height; the bar's drop shadow turns from the default to the
// completed shadow colour as the share grows.
//
// Scene wiring: header (put in front of the counts), the two shadow colours.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace hf {

class CustomProgressBarController : public Behaviour {
 public:
  HF_COMPONENT_CLONE(CustomProgressBarController)
  std::string header;
  Color defaultShadowColor{0.48f, 0.23f, 0, 1};        // at share 0
  Color completedShadowColor{0.12f, 0.62f, 0.29f, 1};  // at share 1

  // total must be at least 1; a current above it overfills the bar.
  void Refresh(int current, int total);
};

}  // namespace hf
