#pragma once
// The looks of the skins, painted in code with the engine's brushes: the ball leathers, rim
// finishes and net threads of the catalogue, by the names the scene file gives them.
#include <memory>
#include <string>

#include "platform/graphics/textures.h"

namespace hf::looks {

// Equirectangular (width = 2 * height) orange ball with black seams, for meshes::Sphere.
std::shared_ptr<Texture> Basketball(int height = 128);
// The same ball in flame colours (the fire skin), and the other first balls.
std::shared_ptr<Texture> FireBall(int height = 128);
std::shared_ptr<Texture> FireBlue(int height = 128);
std::shared_ptr<Texture> BasketballNight(int height = 128);
std::shared_ptr<Texture> Gold(int height = 128);
std::shared_ptr<Texture> Beach(int height = 128);
std::shared_ptr<Texture> Stripes(int height = 128);

// The painter of a look by name: balls "basketball", "fire", "fireBlue", "basketballNight",
// "beach", "stripes", "gold", "mint", "bubblegum", "camo", "melon", "tiger", "checker",
// "marble", "ice", "earth", "galaxy", "chrome", "lava", "neon"; rims "candy", "wood", "rope",
// "beads"; nets "gridNet", "thickNet", "rainbowNet", "chainNet", "flameNet"; and the engine's
// painted textures (textures::MakerOf). nullptr for any other name.
textures::TextureMaker MakerOf(const std::string& name);
// A new texture of the look, or nullptr for a name MakerOf does not know.
std::shared_ptr<Texture> ByName(const std::string& name);
bool Known(const std::string& name);

}  // namespace hf::looks
