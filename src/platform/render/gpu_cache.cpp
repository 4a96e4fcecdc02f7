#include "platform/render/gpu_cache.h"

#include <cstddef>

#include "platform/text/font.h"

namespace hf {

namespace {

bool SameOwner(const std::weak_ptr<void>& w, const void* raw, const void* slotRaw) {
  return slotRaw == raw && !w.expired();
}

void ApplySampling(const hf::Texture& t) {
  GLint wrap = t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  GLint mag = t.linearFilter ? GL_LINEAR : GL_NEAREST;
  GLint min = t.mipmaps ? (t.linearFilter ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : mag;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
}

}  // namespace

GpuCache::GpuCache() {
  meshes_.reserve(256);
  textures_.reserve(128);
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  const uint8_t px[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GpuCache::~GpuCache() { ReleaseAll(); }

void GpuCache::ReleaseAll() {
  for (auto& s : meshes_) {
    if (s.gpu.vao) glDeleteVertexArrays(1, &s.gpu.vao);
    if (s.gpu.vbo) glDeleteBuffers(1, &s.gpu.vbo);
    if (s.gpu.ibo) glDeleteBuffers(1, &s.gpu.ibo);
  }
  meshes_.clear();
  freeMeshes_.clear();
  for (auto& t : textures_)
    if (t.id) glDeleteTextures(1, &t.id);
  textures_.clear();
  if (white_) glDeleteTextures(1, &white_);
  white_ = 0;
}

void GpuCache::Upload(const hf::Mesh& mesh, GpuMesh& gpu) {
  if (!gpu.vao) {
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ibo);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, normal));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, uv));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, color));
  } else {
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  }
  // Indices past the vertices would read outside the buffer: such a mesh draws nothing.
  size_t n = mesh.vertices.size();
  bool valid = mesh.indices.size() % 3 == 0;
  for (uint32_t i : mesh.indices) valid = valid && i < n;
  size_t vb = n * sizeof(Vertex), ib = valid ? mesh.indices.size() * sizeof(uint32_t) : 0;
  // Same size or smaller: update in place (the net changes every frame, never its size).
  if (vb > gpu.vertexBytes) {
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vb), mesh.vertices.data(), GL_DYNAMIC_DRAW);
    gpu.vertexBytes = vb;
  } else if (vb) {
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vb), mesh.vertices.data());
  }
  if (ib > gpu.indexBytes) {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(ib), mesh.indices.data(), GL_STATIC_DRAW);
    gpu.indexBytes = ib;
  } else if (ib) {
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(ib), mesh.indices.data());
  }
  gpu.indexCount = GLsizei(ib / sizeof(uint32_t));
  glBindVertexArray(0);
  ++uploadsThisFrame;
}

const GpuMesh* GpuCache::Mesh(const std::shared_ptr<hf::Mesh>& mesh) {
  if (!mesh || mesh->vertices.empty() || mesh->indices.empty()) return nullptr;
  uint32_t h = mesh->gpuHandle;
  MeshSlot* slot = nullptr;
  if (h > 0 && h <= meshes_.size() && meshes_[h - 1].owner.lock() == mesh) slot = &meshes_[h - 1];
  if (!slot) {
    if (!freeMeshes_.empty()) {
      h = freeMeshes_.back();
      freeMeshes_.pop_back();
    } else {
      meshes_.emplace_back();
      h = uint32_t(meshes_.size());
    }
    slot = &meshes_[h - 1];
    slot->owner = mesh;
    mesh->gpuHandle = h;
    mesh->gpuVersion = 0;
  }
  if (mesh->gpuVersion != mesh->version) {
    Upload(*mesh, slot->gpu);
    mesh->gpuVersion = mesh->version;
  }
  return slot->gpu.indexCount > 0 ? &slot->gpu : nullptr;
}

GpuCache::TextureSlot* GpuCache::FindTexture(const void* raw) {
  for (auto& t : textures_)
    if (SameOwner(t.owner, raw, t.raw)) return &t;
  return nullptr;
}

GpuCache::TextureSlot& GpuCache::NewTexture(std::weak_ptr<void> owner, const void* raw) {
  for (auto& t : textures_)
    if (!t.raw) {
      t.owner = std::move(owner);
      t.raw = raw;
      t.version = 0;
      return t;
    }
  textures_.push_back({std::move(owner), raw, 0, 0});
  TextureSlot& t = textures_.back();
  return t;
}

GLuint GpuCache::Texture(const std::shared_ptr<hf::Texture>& texture) {
  if (!texture || texture->width <= 0 || texture->height <= 0 ||
      texture->pixels.size() < size_t(texture->width) * size_t(texture->height) * 4)
    return white_;
  // The handle is a hint: the slot index plus one, checked against the owner.
  uint32_t h = texture->gpuHandle;
  TextureSlot* slot = nullptr;
  if (h > 0 && h <= textures_.size() && SameOwner(textures_[h - 1].owner, texture.get(), textures_[h - 1].raw))
    slot = &textures_[h - 1];
  if (!slot) slot = FindTexture(texture.get());
  if (!slot) slot = &NewTexture(texture, texture.get());
  texture->gpuHandle = uint32_t(slot - textures_.data()) + 1;
  if (!slot->id) glGenTextures(1, &slot->id);
  if (slot->version != texture->version) {
    glBindTexture(GL_TEXTURE_2D, slot->id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->pixels.data());
    ApplySampling(*texture);
    if (texture->mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    slot->version = texture->version;
    texture->gpuVersion = texture->version;
    ++uploadsThisFrame;
  }
  return slot->id;
}

GLuint GpuCache::FontAtlas(const std::shared_ptr<Font>& font) {
  if (!font || font->atlasWidth() <= 0 || font->atlasHeight() <= 0) return white_;
  TextureSlot* slot = FindTexture(font.get());
  if (!slot) slot = &NewTexture(font, font.get());
  if (!slot->id) glGenTextures(1, &slot->id);
  if (slot->version != font->atlasVersion()) {
    glBindTexture(GL_TEXTURE_2D, slot->id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font->atlasWidth(), font->atlasHeight(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 font->atlasPixels());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    slot->version = font->atlasVersion();
    ++uploadsThisFrame;
  }
  return slot->id;
}

void GpuCache::Sweep() {
  for (uint32_t i = 0; i < meshes_.size(); ++i) {
    MeshSlot& s = meshes_[i];
    if (s.gpu.vao && s.owner.expired()) {
      glDeleteVertexArrays(1, &s.gpu.vao);
      glDeleteBuffers(1, &s.gpu.vbo);
      glDeleteBuffers(1, &s.gpu.ibo);
      s.gpu = GpuMesh{};
      s.owner.reset();
      freeMeshes_.push_back(i + 1);
    }
  }
  for (auto& t : textures_)
    if (t.raw && t.owner.expired()) {
      if (t.id) glDeleteTextures(1, &t.id);
      t = TextureSlot{};
    }
}

}  // namespace hf

