/*
 * Gathers quads as vertices in CPU memory, copies them to one vertex buffer and draws ranges of
 * them through a shared index buffer. Init comes first; after that the order is Clear, Quad,
 * Upload, Draw, because Draw sees only what the last Upload sent. The indices depend on the number
 * of quads alone, so they are rebuilt only to grow.
 */
#include "platform/render/sprite_batch.h"

#include <algorithm>
#include <cstddef>

namespace hf {

SpriteBatch::~SpriteBatch() { Release(); }

void SpriteBatch::Init() {
  if (vao_) return;
  vertices_.reserve(4096 * 4);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The vertex array remembers this binding and, through each attribute pointer, vbo_; that is why
  // Draw binds only vao_.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  const GLsizei stride = sizeof(SpriteVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(SpriteVertex, position));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(SpriteVertex, uv));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(SpriteVertex, color));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(SpriteVertex, shape));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(SpriteVertex, kind));
  glBindVertexArray(0);
  EnsureIndices(4096);
}

void SpriteBatch::Release() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  vao_ = vbo_ = ibo_ = 0;
  // Both counts describe the deleted buffers. Left standing, indexQuads_ would make EnsureIndices
  // skip filling the new buffer after another Init.
  indexQuads_ = 0;
  vertexCapacity_ = 0;
}

void SpriteBatch::Quad(const Vec3 corners[4], const Vec2 uvs[4], const Color& c, SpriteKind kind,
                       Vec4 shape) {
  Vec4 col = c.ToVec4();
  // Quad n owns vertices 4n to 4n + 3, which the index pattern relies on.
  for (int i = 0; i < 4; ++i) vertices_.push_back({corners[i], uvs[i], col, shape, float(kind)});
}

void SpriteBatch::EnsureIndices(uint32_t quads) {
  if (quads <= indexQuads_) return;
  // Doubling keeps rebuilds rare: from 4096, a request for 5000 quads gives 8192.
  uint32_t n = indexQuads_ ? indexQuads_ : 1024;
  while (n < quads) n *= 2;
  std::vector<uint32_t> idx(size_t(n) * 6);  // grows during warm-up only
  for (uint32_t q = 0; q < n; ++q) {
    // Counter-clockwise corners on screen; sprites are drawn without culling anyway.
    uint32_t b = q * 4;
    uint32_t* p = &idx[size_t(q) * 6];
    // Two triangles share the first and third corner: quad 2 gets 8, 9, 10 and 8, 10, 11.
    p[0] = b;
    p[1] = b + 1;
    p[2] = b + 2;
    p[3] = b;
    p[4] = b + 2;
    p[5] = b + 3;
  }
  // Bound first, or the index buffer would attach to whichever vertex array was current.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(uint32_t)), idx.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
  indexQuads_ = n;
}

void SpriteBatch::Upload() {
  if (vertices_.empty()) return;
  EnsureIndices(quadCount());
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  size_t bytes = vertices_.size() * sizeof(SpriteVertex);
  // A fresh store each time (orphaning), so the driver never waits for the previous pass.
  vertexCapacity_ = std::max(vertexCapacity_, vertices_.capacity());
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexCapacity_ * sizeof(SpriteVertex)), nullptr,
               GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices_.data());
}

void SpriteBatch::Draw(uint32_t firstQuad, uint32_t count) {
  if (!count) return;
  glBindVertexArray(vao_);
  // The offset is in bytes: firstQuad 10 starts at 10 * 6 * 4 = 240.
  glDrawElements(GL_TRIANGLES, GLsizei(count * 6), GL_UNSIGNED_INT,
                 (void*)(size_t(firstQuad) * 6 * sizeof(uint32_t)));
}

}  // namespace hf
