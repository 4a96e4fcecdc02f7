#pragma once
// The skins part of the game's state: what the play objects wear, the stored selection, the
// unlocked and total counts and the try-before-unlock step, as one JSON object.
#include <string>

namespace hf {
class ShopController;
class GameController;
class InfoPanel;
}  // namespace hf

namespace hf::app {

// {"worn":{"ball","hoop","net"},"selected":{...},"unlocked":N,"total":M,"tryState":"NONE"};
// a kind with no skin shows null.
std::string SkinsStateJson(const ShopController* shop, const GameController* game);

// The id of the skin a skin page of the info panel shows: the try candidate on the locked
// page, the prize on the won one; empty when there is none.
std::string SkinPageTitle(const InfoPanel& info, bool locked);

}  // namespace hf::app
