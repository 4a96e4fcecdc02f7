// The first minute's tips: their text on the gameplay screen's hud, below the score, and the
// component that shows them, on the run controller's node.
#include "app/scene/scene_assembler.h"
#include "app/scene/ui_builder.h"
#include "gameplay/first_minute_tips.h"
#include "gameplay/game_controller.h"
#include "ui/run_screens.h"
#include "ui/ui_controller.h"

namespace hf::app {

void BuildFirstMinuteTips(Engine& e, const SceneConfig& c, AssembledScene& out) {
  if (!out.game || !out.ui || !out.ui->runScreens) return;
  UiBuilder b{e, c, out.iconFont};
  Node* hud = out.ui->runScreens->parts().gameplayScoreField->node()->parent();
  // Under the score, clear of the challenge texts' line; a caption, never a control.
  Text* t = Outlined(
      b.Label("FirstMinuteTip", hud, Vec2(0.5f, 1), Vec2(0, -560), Vec2(960, 220), 62, ""));
  t->wrap = true;
  t->node()->SetActive(false);
  auto& tips = out.game->node()->AddComponent<FirstMinuteTips>();
  tips.tipText = t;
  out.game->tips = &tips;
}

}  // namespace hf::app
