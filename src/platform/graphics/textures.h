#pragma once
// Textures painted in code: a ball's shadow, particle sprites, the court floor, the sky, a
// ring and a net pattern. Each is deterministic (the same pixels every run), small, and meant
// to read well on a phone in daylight: a dark soft shadow, a pale wooden floor. The brushes
// are in texture_painter.h; the game paints its skins with them.
#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/graphics/texture.h"

namespace hf::textures {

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

// The names of these: "shadow", "puff", "spark", "confetti", "ring", "court", "mesh" (the
// net). nullptr for any other name. Each call paints a new texture.
std::shared_ptr<Texture> ByName(const std::string& name);
// Whether ByName paints `name`.
bool Known(const std::string& name);
// The painter of a name ByName knows, without painting; nullptr for any other name.
TextureMaker MakerOf(const std::string& name);

}  // namespace hf::textures
