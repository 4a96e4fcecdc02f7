// The skin page of the info panel: the showcase model over the card's middle, the skin's text,
// the progress bar of a challenge skin, and the Try (a rewarded video) and Equip buttons at
// the foot. The model's placements are in the units of its holder, scaled up to fill the card.
#include "app/scene/ui_builder.h"
#include "gameplay/game_controller.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh_renderer.h"
#include "ui/widgets/custom_progress_bar_controller.h"
#include "ui/widgets/video_ads_button.h"

namespace hf::app {

namespace {
constexpr float kModelHolderScale = 2.6f;
const Vec3 kModelHolderAt{0, -200, 0};

}  // namespace

void BuildSkinPage(UiBuilder& b, Node* card, ScreenSet& s) {
  InfoPanel* panel = s.info;
  InfoPanel::Parts& ui = s.infoParts;
  Node* holder = b.e.scene.CreateNode("ModelHolder", card);
  holder->SetLocalPosition(kModelHolderAt);
  holder->SetLocalScale(Vec3(kModelHolderScale));
  Node* model = b.e.scene.CreateNode("shopInfoModel", holder);
  ui.shopInfoModel = &model->AddComponent<MeshRenderer>();
  ui.shopInfoModel->SetSharedMaterial(Material::Make(ShaderKind::Lit, kWhite));
  ui.shopInfoModel->castShadows = false;

  Text* text = ui.shopInfoText =
      b.Label("shopInfoText", card, Vec2(0.5f), Vec2(0, -120), Vec2(860, 200), 62, "");
  text->wrap = true;

  ui.shopInfoProgressBar = b.ProgressBar("shopInfoProgressBar", card, Vec2(0.5f), Vec2(0, -245),
                                         Vec2(600, 64), 42, "best ")
                               ->node();

  ui.shopInfoButtonTry = b.FootButton("shopInfoButtonTry", card, kVideo, "TRY");
  ui.shopInfoButtonTry->AddComponent<VideoAdsButton>();
  b.ButtonOf(ui.shopInfoButtonTry)->onClick = [] {
    if (GameController* g = GameController::instance) g->TryTry();
  };
  ui.shopInfoButtonEquip = b.FootButton("shopInfoButtonEquip", card, kCheck, "EQUIP");
  b.ButtonOf(ui.shopInfoButtonEquip)->onClick = [panel] { panel->Equip(); };
}

}  // namespace hf::app
