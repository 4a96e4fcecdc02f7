/*
 * Builds a JSON snapshot of the skins and picks the name a skin page shows. The worn hoop and net
 * are found backwards, from the material on the live renderer to the shop list entry that carries
 * the same one, while the ball is named straight from its node. In the snapshot a missing game or
 * rig turns into nulls.
 */
#include "app/skins_state.h"

#include <nlohmann/json.hpp>

#include "customization/shop_controller.h"
#include "gameplay/ball_controller.h"
#include "gameplay/game_controller.h"
#include "platform/graphics/mesh_renderer.h"
#include "rig/player_controller.h"
#include "ui/info_panel.h"

namespace hf::app {

namespace {

// A null node becomes JSON null, so its key stays in the object.
nlohmann::json NameOf(const Node* n) { return n ? nlohmann::json(n->name()) : nlohmann::json(); }

// The skin of a list whose material a play object's renderer carries now.
const Node* WornOf(const std::vector<Node*>& skins, const MeshRenderer* worn) {
  if (!worn) return nullptr;
  for (const Node* skin : skins) {
    const auto* r = skin ? skin->GetComponent<MeshRenderer>() : nullptr;
    // The first match in list order wins when two skins share a material.
    if (r && r->sharedMaterial() == worn->sharedMaterial()) return skin;
  }
  return nullptr;
}

const char* TryStateName(TryAttemptState s) {
  switch (s) {
    case TryAttemptState::STARTED:
      return "STARTED";
    case TryAttemptState::FINISHED:
      return "FINISHED";
    case TryAttemptState::NONE:
      break;
  }
  return "NONE";
}

}  // namespace

std::string SkinsStateJson(const ShopController* shop, const GameController* game) {
  nlohmann::json j = nlohmann::json::object();
  // Without a shop the text is "{}", with no keys at all.
  if (!shop) return j.dump();
  const PlayerController* rig = game ? game->player : nullptr;
  // Only the front ball is reported, however many are in play.
  const Node* ball = game && !game->balls.empty() ? game->balls.front()->node() : nullptr;
  const MeshRenderer* hoop = rig && rig->hoop ? rig->hoop->GetComponent<MeshRenderer>() : nullptr;
  j["worn"] = {{"ball", NameOf(ball)},
               {"hoop", NameOf(WornOf(shop->hoops, hoop))},
               {"net", NameOf(WornOf(shop->nets, rig ? rig->net : nullptr))}};
  j["selected"] = {{"ball", NameOf(shop->selectedBall)},
                   {"hoop", NameOf(shop->selectedHoop)},
                   {"net", NameOf(shop->selectedNet)}};
  j["unlocked"] = shop->GetUnlockedSkinsCount();
  j["total"] = shop->GetTotalSkinsCount();
  j["tryState"] = TryStateName(shop->tryState);
  return j.dump();
}

std::string SkinPageTitle(const InfoPanel& info, bool locked) {
  ItemType kind = ItemType::BALL;
  const Node* skin = locked ? info.shop->tryCandidate : info.WonSkin(&kind);
  return skin ? skin->name() : std::string();
}

}  // namespace hf::app
