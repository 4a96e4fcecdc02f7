// InfoPanel: the skin pages of the info panel. A locked skin shows how it is won and offers
// a try; a skin just won offers to be put on and calls attention to its tab. The showcase
// model wears the skin's own material and mesh, placed by kind.
#include <algorithm>

#include "customization/custom_skin_info.h"
#include "customization/shop_controller.h"
#include "customization/skin_names.h"
#include "gameplay/ball_controller.h"
#include "persistence/settings_keys.h"
#include "persistence/storage.h"
#include "platform/core/log.h"
#include "platform/core/node.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/ui/widgets.h"
#include "ui/info_panel.h"
#include "ui/screen_effects.h"
#include "ui/widgets/custom_progress_bar_controller.h"
#include "ui/widgets/video_ads_button.h"

namespace hf {

namespace {
constexpr float kPunchDelay = 0.4f;
const Vec3 kModelAt{0, 160, 0};

struct Placement {
  Vec3 rotation;
  float scale;
  Vec3 position;
};

Placement PlacementOf(ItemType kind, const Node& skin) {
  switch (kind) {
    case ItemType::HOOP:
      return {{-25, 0, 0}, 90, {0, 160, -80}};
    case ItemType::NET:
      return {{0, 90, 0}, 70, {0, 140, -80}};
    case ItemType::BALL:
      break;
  }
  const auto* ball = skin.GetComponent<BallController>();
  return {ball ? ball->idleRotation : Vec3(0), 150, kModelAt};
}
}  // namespace

bool InfoPanel::FillSkinPage(InfoType type) {
  ShopController* sc = shop;
  Node* skin = nullptr;
  ItemType kind = ItemType::BALL;
  if (type == InfoType::LOCKED_ITEM) {
    skin = sc->tryCandidate;
    kind = sc->tryCandidateType;
  } else if (type == InfoType::UNLOCKED_ITEM) {
    skin = WonSkin(&kind);
  }
  const MeshRenderer* look = skin ? skin->GetComponent<MeshRenderer>() : nullptr;
  if (!look) {
    HF_LOG("info panel: no skin to show");
    return false;
  }
  SetShown(p_.shopInfoProgressBar, false);
  if (type == InfoType::LOCKED_ITEM) {
    SetShown(p_.shopInfoButtonTry, true);
    SetShown(p_.shopInfoButtonEquip, false);
    if (p_.shopInfoButtonTry->GetComponent<VideoAdsButton>()->readyForAds)
      FeatureUIElement(p_.shopInfoButtonTry, kPunchDelay, sounds, this);
    const auto* info = skin->GetComponent<CustomSkinInfo>();
    SkinUnlockType unlock = info ? info->unlockType : SkinUnlockType::REGULAR;
    if (unlock == SkinUnlockType::REGULAR) {
      p_.shopInfoText->SetText("\navailable in slot machine");
    } else if (unlock == SkinUnlockType::CHALLENGE) {
      SetShown(p_.shopInfoProgressBar, true);
      // The best streak the player has made, towards the ten that win every such skin.
      int best = std::min(Storage::GetInt(keys::kBestStreak), ShopController::kStreakToWin);
      p_.shopInfoProgressBar->GetComponent<CustomProgressBarController>()->Refresh(
          std::max(best, 0), ShopController::kStreakToWin);
      p_.shopInfoText->SetText("make 10 perfects in a row");
    }
  } else {
    p_.shopInfoText->SetText(SkinDisplayName(skin->name()) + "\nunlocked!");  // what was won
    SetShown(p_.shopInfoButtonTry, false);
    SetShown(p_.shopInfoButtonEquip, true);
    if (showWonMarks) showWonMarks(kind);
    FeatureUIElement(p_.shopInfoButtonEquip, kPunchDelay, sounds, this);
  }
  p_.shopInfoModel->SetSharedMaterial(look->sharedMaterial());
  p_.shopInfoModel->mesh = look->mesh;
  p_.shopInfoModel->sortingOrder = 1;
  Node* model = p_.shopInfoModel->node();
  model->SetLocalPosition(kModelAt);
  Placement p = PlacementOf(kind, *skin);
  model->SetLocalEulerAngles(p.rotation);
  model->SetLocalScale(Vec3(p.scale));
  model->SetLocalPosition(p.position);
  return true;
}

}  // namespace hf
