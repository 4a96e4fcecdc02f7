#pragma once
// The prize machine's part of the scene assembly: the 3D cabinet with its drums, lamps and
// lever, the recharge timer, and the prize screen's buttons, status text and countdown.
#include <memory>
#include <string>

#include "app/scene/scene_assembler.h"

namespace hf {
class Texture;
}

namespace hf::app {

struct UiBuilder;

// The machine's pictures by name: the icons ("ball", "hoop", "net", and "...Fast" blurred)
// and "cabinet"; nullptr for any other name.
std::shared_ptr<Texture> PrizeTexture(const std::string& name);

// Fills the prize canvas (made by the screen factory) and builds the machine and its timer;
// the machine holds the screen's buttons, status text and countdown.
void BuildPrizeScreen(UiBuilder& b, Node* canvas, AssembledScene& out);
// Loads the machine's clips; false with one line naming the field on a missing file.
bool LoadPrizeSounds(const SceneConfig& config, const std::string& assetsDir, AssembledScene& out,
                     std::string* error);

}  // namespace hf::app
