#pragma once
// SpriteBatch: one streaming vertex buffer for every quad a frame draws that is not a mesh:
// particles, 3D text glyphs and canvas shapes. Quads are appended on the CPU, uploaded once
// per pass, and drawn as ranges (one draw per particle system, text or canvas batch). The
// buffers grow while the game warms up and are reused afterwards.
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/gl.h"

namespace hf {

// The kinds the sprite shader knows.
// OutlinedGlyph: a glyph with an edge of the colour passed as its shape.
enum class SpriteKind : uint8_t {
  Textured = 0,
  Glyph = 1,
  RoundedRect = 2,
  Shadow = 3,
  OutlinedGlyph = 4
};

struct SpriteVertex {
  Vec3 position;
  Vec2 uv;
  Vec4 color;
  Vec4 shape;  // half width, half height, corner radius (rounded shapes), unused
  float kind;
};

class SpriteBatch {
 public:
  SpriteBatch() = default;
  ~SpriteBatch();
  SpriteBatch(const SpriteBatch&) = delete;
  SpriteBatch& operator=(const SpriteBatch&) = delete;

  void Init();
  void Release();
  void Clear() { vertices_.clear(); }
  // Corners counter-clockwise from the bottom-left; uvs likewise.
  void Quad(const Vec3 corners[4], const Vec2 uvs[4], const Color& c, SpriteKind kind,
            Vec4 shape = Vec4(0));
  uint32_t quadCount() const { return uint32_t(vertices_.size() / 4); }
  const std::vector<SpriteVertex>& vertices() const { return vertices_; }
  void Upload();
  void Draw(uint32_t firstQuad, uint32_t count);  // after Upload, program bound

 private:
  void EnsureIndices(uint32_t quads);
  std::vector<SpriteVertex> vertices_;
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  uint32_t indexQuads_ = 0;    // quads the index buffer covers
  size_t vertexCapacity_ = 0;  // vertices the vertex buffer holds
};

}  // namespace hf
