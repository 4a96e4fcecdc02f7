#pragma once
// Which screen the player sees: the name of the state() contract ("loading", "menu", "run",
// "revive", "countdown", "gameover", "shop", "challenges", "prize", "info", "pause"), read off
// what the screens show. The keys act on it, tests and the headless program report it.
namespace hf {

class Node;
class PauseScreen;
class UIController;

// `rig`: the hoop rig's node (the menu shows once the rig is up); `pause` may be none.
const char* ScreenOf(const UIController* ui, const PauseScreen* pause, const Node* rig);

}  // namespace hf
