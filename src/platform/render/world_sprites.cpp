/*
 * Turns particles and 3D text into world-space quads and appends them to a SpriteBatch. Particle
 * quads take their axes from the camera, the horizontal plane or their velocity; glyph quads come
 * from LayoutText and are placed by the node's matrix. Nothing is drawn here, and the scratch
 * order and layout are overwritten by each call that uses them.
 */
#include "platform/render/world_sprites.h"

#include <algorithm>

#include "platform/core/node.h"
#include "platform/graphics/text_mesh.h"
#include "platform/particles/particle_system.h"
#include "platform/render/sprite_batch.h"
#include "platform/text/font.h"
#include "platform/text/text_layout.h"

namespace hf {

namespace {

const Vec2 kUnitUvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};  // bottom-left first; rows from the top

// Reads the anchor as a cell of a 3 by 3 grid, so the enum's order matters: 5 gives 5 % 3 = 2,
// Right, and 5 / 3 = 1, Middle.
void Anchor(TextAnchor a, TextAlign& h, TextVAlign& v) {
  int i = int(a);
  h = i % 3 == 0 ? TextAlign::Left : i % 3 == 1 ? TextAlign::Center : TextAlign::Right;
  v = i / 3 == 0 ? TextVAlign::Top : i / 3 == 1 ? TextVAlign::Middle : TextVAlign::Bottom;
}

}  // namespace

void AppendParticleQuads(SpriteBatch& batch, const ParticleSystem& ps, const Vec3& camRight,
                         const Vec3& camUp, const Vec3& eye,
                         std::vector<std::pair<float, uint32_t>>& order) {
  const bool local = ps.simulationSpace == ParticleSpace::Local;
  const Mat4& toWorld = ps.node()->localToWorld();
  const Particle* p = ps.particles();
  auto centreOf = [&](const Particle& q) {
    return local ? Vec3(toWorld * Vec4(q.position, 1)) : q.position;
  };
  order.clear();
  for (uint32_t i = 0; i < uint32_t(ps.particleCount()); ++i) {
    Vec3 d = centreOf(p[i]) - eye;
    // Negated so that an ascending sort puts far particles first: distances 3 and 5 give -9 and
    // -25. Equal keys fall back to the index.
    order.emplace_back(-glm::dot(d, d), i);
  }
  // Additive particles look the same in any order; blended ones need the far ones first.
  if (ps.blend == ParticleBlend::Alpha) std::sort(order.begin(), order.end());
  for (const auto& [key, index] : order) {
    const Particle& q = p[index];
    Vec3 centre = centreOf(q);
    // The node's scale moves a local particle's centre but does not change its size.
    float half = q.size * 0.5f;
    float a = q.rotation * kDeg2Rad, c = std::cos(a), s = std::sin(a);
    Vec3 right, up;
    if (ps.faceUp) {
      // Flat in the XZ plane, whatever the camera does; rotation turns the quad about the y axis.
      right = Vec3(c, 0, -s);
      up = Vec3(s, 0, c);
    } else {
      right = camRight * c + camUp * s;
      up = camUp * c - camRight * s;
    }
    right *= half;
    up *= half;
    if (ps.stretchWithVelocity) {
      // A w of 0 keeps the node's translation out of a velocity.
      Vec3 v = local ? Vec3(toWorld * Vec4(q.velocity, 0)) : q.velocity;
      // Along the velocity as the camera sees it, longer the faster the particle goes.
      Vec3 flat = v - glm::cross(camRight, camUp) * glm::dot(v, glm::cross(camRight, camUp));
      float len = glm::length(flat);
      // A particle at rest, or moving straight along the view, has no direction to divide by and
      // keeps the axes from above.
      if (len > 1e-4f) {
        // Replaces the rotated axes. With half 0.5 and speed 10 across the view, up is 0.5 + 0.5 =
        // 1 long while right stays 0.5.
        up = flat / len * (half + len * 0.05f);
        right = glm::normalize(glm::cross(up, glm::cross(camRight, camUp))) * half;
      }
    }
    const Vec3 corners[4] = {centre - right - up, centre + right - up, centre + right + up,
                             centre - right + up};
    batch.Quad(corners, kUnitUvs, q.color, SpriteKind::Textured);
  }
}

void AppendTextQuads(SpriteBatch& batch, TextMesh& text, const Color& color, TextLayout& layout) {
  if (!text.font || text.text.empty()) return;
  Font& font = *text.font;
  TextLayoutParams params;
  params.fontSize = float(text.fontSize > 0 ? text.fontSize : 1);
  params.wrap = false;
  Anchor(text.anchor, params.align, params.valign);
  LayoutText(font, text.text, params, layout);
  // Lay-out may have grown the atlas: normalise with its size now.
  const Vec2 atlas(float(std::max(font.atlasWidth(), 1)), float(std::max(font.atlasHeight(), 1)));
  const Mat4& toWorld = text.node()->localToWorld();
  const float k = text.characterSize;
  Color edge = text.outlineColor;
  // The edge fades with the text: 0.5 times 0.5 gives 0.25, and at 0 the plain glyph kind is used.
  edge.a *= color.a;
  auto W = [&](float x, float y) { return Vec3(toWorld * Vec4(x * k, y * k, 0, 1)); };
  for (const GlyphQuad& g : layout.quads) {
    const Vec3 corners[4] = {W(g.min.x, g.min.y), W(g.max.x, g.min.y), W(g.max.x, g.max.y),
                             W(g.min.x, g.max.y)};
    Vec2 tl = g.uvMin / atlas, br = g.uvMax / atlas;
    // Atlas rows run from the top, so the bottom corners take the larger v.
    const Vec2 uvs[4] = {{tl.x, br.y}, {br.x, br.y}, {br.x, tl.y}, {tl.x, tl.y}};
    if (edge.a > 0)
      batch.Quad(corners, uvs, color, SpriteKind::OutlinedGlyph,
                 Vec4(edge.r, edge.g, edge.b, edge.a));
    else
      batch.Quad(corners, uvs, color, SpriteKind::Glyph);
  }
}

}  // namespace hf
