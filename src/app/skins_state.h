#pragma once
// The skins part of the game's state: what the play objects wear, the stored selection, the
// unlocked and total counts and the try-before-unlock step, as one JSON object.
#include <string>

namespace hf {
class ShopController;
class GameController;
class UIController;
}  // namespace hf

namespace hf::app {

// {"worn":{"ball","hoop","net"},"selected":{...},"unlocked":N,"total":M,"tryState":"NONE"};
// a kind with no skin shows null.
std::string SkinsStateJson(const ShopController* shop, const GameController* game);

// The open page of the info panel: {"type":"LOCKED_ITEM","title":SKIN_ID,"text":...} for a skin
// page, {"type":...} for the others, null while the panel is closed.
std::string InfoStateJson(const UIController* ui);

}  // namespace hf::app
