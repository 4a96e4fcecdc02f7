/*
 * Keeps GL copies of meshes, textures and font atlases and hands out the GL object a draw needs.
 * For a mesh or texture, the handle stored in the resource leads to its slot, or a slot is
 * claimed; the data is sent again when the resource's version differs from the one last sent.
 * Unusable input gives nullptr for a mesh and the white texture otherwise, so a draw can bind the
 * texture result without a check. The GL context must be current from construction to destruction,
 * and uploads change the texture and vertex array bindings.
 */
#include "platform/render/gpu_cache.h"

#include <cstddef>

#include "platform/text/font.h"

namespace hf {

namespace {

// Acts on the texture bound at the moment. A mipmap filter is chosen only when t.mipmaps is set,
// which is also when Texture generates the levels; without them GL would treat the texture as
// incomplete.
void ApplySampling(const hf::Texture& t) {
  GLint wrap = t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  GLint mag = t.linearFilter ? GL_LINEAR : GL_NEAREST;
  GLint min =
      t.mipmaps ? (t.linearFilter ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : mag;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
}

}  // namespace

GpuCache::GpuCache() {
  meshes_.reserve(256);
  textures_.reserve(128);
  fonts_.reserve(4);
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  const uint8_t px[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  // GL's default minifying filter expects mipmaps, and this texture has a single level, so the
  // filter has to be set for it to be usable.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GpuCache::~GpuCache() { ReleaseAll(); }

// Zeroing white_ and clearing the lists makes a second call harmless. The destructor relies on
// this when the cache was already released by hand.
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
  freeTextures_.clear();
  for (auto& f : fonts_)
    if (f.id) glDeleteTextures(1, &f.id);
  fonts_.clear();
  if (white_) glDeleteTextures(1, &white_);
  white_ = 0;
}

// The attribute layout is recorded in the vertex array once, when the buffers are made. Later
// uploads keep the same buffer names, even when the storage grows, so the layout stays valid.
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
    // The vertex array brings back its index buffer binding but not GL_ARRAY_BUFFER, which is
    // global state and must be bound by hand.
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  }
  // Indices past the vertices would read outside the buffer: such a mesh draws nothing.
  size_t n = mesh.vertices.size();
  bool valid = mesh.indices.size() % 3 == 0;
  // One bad index rejects the whole mesh: ib becomes 0, so indexCount does too and Mesh returns
  // nullptr. With 24 vertices, index 23 is the last one allowed.
  for (uint32_t i : mesh.indices) valid = valid && i < n;
  size_t vb = n * sizeof(Vertex), ib = valid ? mesh.indices.size() * sizeof(uint32_t) : 0;
  // Same size or smaller: update in place (the net changes every frame, never its size).
  if (vb > gpu.vertexBytes) {
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vb), mesh.vertices.data(), GL_DYNAMIC_DRAW);
    // This is the capacity, not the current size. After 100 vertices, an update with 80 rewrites
    // the front and leaves the capacity at 100, so going back to 100 needs no new storage.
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
  // Counted from this upload and not from the capacity, so leftover indices of a larger, earlier
  // mesh are not drawn.
  gpu.indexCount = GLsizei(ib / sizeof(uint32_t));
  glBindVertexArray(0);
  ++uploadsThisFrame;
}

// Returns the slot of p, keeping the current one if the handle still leads to p, else reusing a
// freed slot or adding one. The handle is the index plus one: slot 0 gives handle 1, and 0 means
// none. The reference lasts only until the next Claim on the same list, which may move the slots.
template <class S, class T>
S& GpuCache::Claim(std::vector<S>& slots, std::vector<uint32_t>& freeList, const T* p,
                   uint32_t& handle) {
  if (handle > 0 && handle <= slots.size() && slots[handle - 1].Holds(p)) return slots[handle - 1];
  if (!freeList.empty()) {
    handle = freeList.back();
    freeList.pop_back();
  } else {
    slots.emplace_back();
    handle = uint32_t(slots.size());
  }
  S& s = slots[handle - 1];
  s.raw = p;
  s.owner = p->weak_from_this();
  // An object not held by a shared_ptr has an expired owner from the start. Recording that here
  // keeps Dead from taking it for a destroyed one, so Sweep leaves its slot alone.
  s.owned = !s.owner.expired();
  return s;
}

const GpuMesh* GpuCache::Mesh(const hf::Mesh* mesh) {
  if (!mesh || mesh->vertices.empty() || mesh->indices.empty()) return nullptr;
  uint32_t before = mesh->gpuHandle;
  MeshSlot& slot = Claim(meshes_, freeMeshes_, mesh, mesh->gpuHandle);
  if (mesh->gpuHandle != before) mesh->gpuVersion = 0;
  // Sent only when the versions differ, so a change to the vertices reaches the GPU only if the
  // mesh's version changes too.
  if (mesh->gpuVersion != mesh->version) {
    Upload(*mesh, slot.gpu);
    mesh->gpuVersion = mesh->version;
  }
  return slot.gpu.indexCount > 0 ? &slot.gpu : nullptr;
}

GLuint GpuCache::Texture(const hf::Texture* texture) {
  // A texture painted on first use fills in its pixels now; the scene owns it mutably.
  if (texture && texture->painter) const_cast<hf::Texture*>(texture)->Realise();
  // Pixels are four bytes each, so a 64 by 32 texture needs at least 8192 bytes; with fewer,
  // glTexImage2D would read past the end.
  if (!texture || texture->width <= 0 || texture->height <= 0 ||
      texture->pixels.size() < size_t(texture->width) * size_t(texture->height) * 4)
    return white_;
  uint32_t before = texture->gpuHandle;
  TextureSlot& slot = Claim(textures_, freeTextures_, texture, texture->gpuHandle);
  // The handle alone can mislead: a texture arriving with handle 1 from another cache may be given
  // slot 1 here, leaving the number unchanged. The missing id shows that nothing was sent yet.
  if (texture->gpuHandle != before || !slot.id) texture->gpuVersion = 0;
  if (!slot.id) glGenTextures(1, &slot.id);
  if (texture->gpuVersion != texture->version) {
    glBindTexture(GL_TEXTURE_2D, slot.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture->pixels.data());
    ApplySampling(*texture);
    if (texture->mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    texture->gpuVersion = texture->version;
    ++uploadsThisFrame;
  }
  return slot.id;
}

// Fonts are loaded once and live as long as the game; they are found by address.
GLuint GpuCache::FontAtlas(const Font* font) {
  if (!font || font->atlasWidth() <= 0 || font->atlasHeight() <= 0) return white_;
  FontSlot* slot = nullptr;
  for (auto& f : fonts_)
    if (f.font == font) slot = &f;
  if (!slot) {
    fonts_.push_back({font, 0, 0});
    slot = &fonts_.back();
  }
  if (!slot->id) glGenTextures(1, &slot->id);
  if (slot->version != font->atlasVersion()) {
    glBindTexture(GL_TEXTURE_2D, slot->id);
    // The atlas has one byte per pixel with no padding between rows. With the usual alignment of
    // 4, a row of 510 bytes would be read as 512 and the glyphs would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font->atlasWidth(), font->atlasHeight(), 0, GL_RED,
                 GL_UNSIGNED_BYTE, font->atlasPixels());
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

// Freed slots are reset in place, not erased, because handles are positions and erasing would
// shift the others. The reset also clears raw, so Dead is false afterwards and a slot enters the
// free list only once.
void GpuCache::Sweep() {
  for (uint32_t i = 0; i < meshes_.size(); ++i) {
    MeshSlot& s = meshes_[i];
    if (!s.Dead()) continue;
    if (s.gpu.vao) {
      glDeleteVertexArrays(1, &s.gpu.vao);
      glDeleteBuffers(1, &s.gpu.vbo);
      glDeleteBuffers(1, &s.gpu.ibo);
    }
    s = MeshSlot{};
    freeMeshes_.push_back(i + 1);
  }
  for (uint32_t i = 0; i < textures_.size(); ++i) {
    TextureSlot& t = textures_[i];
    if (!t.Dead()) continue;
    if (t.id) glDeleteTextures(1, &t.id);
    t = TextureSlot{};
    freeTextures_.push_back(i + 1);
  }
}

}  // namespace hf
