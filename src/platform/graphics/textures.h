#pragma once
// Textures painted in code: the balls, their shadow, particle sprites, the court floor and
// the sky. Each is deterministic (the same pixels every run), small, and meant to read well
// on a phone in daylight: a saturated ball, a dark soft shadow, a pale wooden floor.
#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/graphics/texture.h"

namespace hf::textures {

// Equirectangular (width = 2 * height) orange ball with black seams, for meshes::Sphere.
std::shared_ptr<Texture> Basketball(int height = 128);
// The same ball in flame colours (the fire skin), and the other ball skins.
std::shared_ptr<Texture> FireBall(int height = 128);
std::shared_ptr<Texture> FireBlue(int height = 128);
std::shared_ptr<Texture> BasketballNight(int height = 128);
std::shared_ptr<Texture> Gold(int height = 128);
std::shared_ptr<Texture> Beach(int height = 128);
std::shared_ptr<Texture> Stripes(int height = 128);
// Black disc with a soft edge, alpha only: the shadow a ball casts on the floor.
std::shared_ptr<Texture> ShadowDisc(int size = 64);
// White soft round puff (smoke, hard smoke, fire).
std::shared_ptr<Texture> Puff(int size = 64);
// White glow with a four-pointed star (launch sparks, additive).
std::shared_ptr<Texture> Spark(int size = 32);
// White square with a slightly darker rim (confetti, tinted by the particle colour).
std::shared_ptr<Texture> Confetti(int size = 16);
// Light wooden planks running along v with painted court lines; u across the court. The
// texture is twice as long (v) as wide, for a floor of those proportions.
std::shared_ptr<Texture> CourtFloor(int width = 256);
// Vertical gradient from bottom (v = 0) to top.
std::shared_ptr<Texture> SkyGradient(Color bottom, Color top, int height = 128);
// White ring with soft edges (the perfect ring, lying flat).
std::shared_ptr<Texture> Ring(int size = 64);
// White diamond mesh of threads on transparent (the net's "mesh" pattern), repeating.
std::shared_ptr<Texture> Net(int size = 64);

using TextureMaker = std::shared_ptr<Texture> (*)();

// The texture scene data names: "basketball", "fire", "fireBlue", "basketballNight", "beach",
// "stripes", "gold", "shadow", "puff", "spark", "confetti", "ring", "court", "mesh" (the
// net), and those of SkinTextureMaker. nullptr for any other name. Each call paints a new
// texture.
std::shared_ptr<Texture> ByName(const std::string& name);
// Whether ByName paints `name`.
bool Known(const std::string& name);
// The painter of a name ByName knows, without painting; nullptr for any other name.
TextureMaker MakerOf(const std::string& name);

// The skin catalogue's looks (skin_textures.cpp): balls "mint", "bubblegum", "camo", "melon",
// "tiger", "checker", "marble", "ice", "earth", "galaxy", "chrome", "lava", "neon"; rims
// "candy", "wood", "rope", "beads"; nets "gridNet", "thickNet", "rainbowNet", "chainNet",
// "flameNet". nullptr for any other name.
TextureMaker SkinTextureMaker(const std::string& name);

}  // namespace hf::textures
