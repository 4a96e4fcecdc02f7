#pragma once
// Quads for the things of the 3D world that are not meshes: particles (facing the camera, or
// lying flat facing up) and 3D text glyphs.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/math.h"

namespace hf {

class ParticleSystem;
class SpriteBatch;
class TextMesh;
struct TextLayout;

// Appends one quad per live particle; camRight and camUp are the camera's world axes. Alpha
// blended systems are drawn back to front from the eye (`order` is scratch space).
void AppendParticleQuads(SpriteBatch& batch, const ParticleSystem& ps, const Vec3& camRight,
                         const Vec3& camUp, const Vec3& eye,
                         std::vector<std::pair<float, uint32_t>>& order);

// Appends the glyphs of a 3D text in its node's plane, readable from in front of the node
// (looking along its +z). `layout` is scratch space, reused between calls.
void AppendTextQuads(SpriteBatch& batch, TextMesh& text, const Color& color, TextLayout& layout);

}  // namespace hf
