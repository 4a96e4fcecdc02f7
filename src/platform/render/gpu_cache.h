#pragma once
// GpuCache: the GL buffers and textures behind Mesh, Texture and font atlases. A resource is
// uploaded on first use and again when its version changes. Its handle (gpuHandle) is the slot
// index plus one, checked against the slot's owner, so a handle left over from another
// renderer is never mistaken for ours; slots of meshes and textures that are gone are freed
// at the next sweep.
#include <memory>
#include <vector>

#include "platform/graphics/mesh.h"
#include "platform/graphics/texture.h"
#include "platform/render/gl.h"

namespace hf {

class Font;

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  size_t vertexBytes = 0, indexBytes = 0;  // buffer capacities
};

class GpuCache {
 public:
  GpuCache();
  ~GpuCache();
  GpuCache(const GpuCache&) = delete;
  GpuCache& operator=(const GpuCache&) = delete;

  // Null or empty meshes give nullptr.
  const GpuMesh* Mesh(const hf::Mesh* mesh);
  // Null or malformed textures give the white texture.
  GLuint Texture(const hf::Texture* texture);
  GLuint FontAtlas(const Font* font);
  GLuint White() const { return white_; }
  // Frees the GL objects of meshes and textures that no longer exist.
  void Sweep();
  void ReleaseAll();
  size_t uploadsThisFrame = 0;

 private:
  template <class T>
  struct Slot {
    const T* raw = nullptr;
    std::weak_ptr<const T> owner;
    bool owned = false;  // made through shared_ptr: it can be watched
    bool Holds(const T* p) const { return raw == p && (!owned || !owner.expired()); }
    bool Dead() const { return raw && owned && owner.expired(); }
  };
  struct MeshSlot : Slot<hf::Mesh> {
    GpuMesh gpu;
  };
  struct TextureSlot : Slot<hf::Texture> {
    GLuint id = 0;
  };
  struct FontSlot {
    const Font* font = nullptr;
    GLuint id = 0;
    uint64_t version = 0;
  };
  template <class S, class T>
  S& Claim(std::vector<S>& slots, std::vector<uint32_t>& freeList, const T* p, uint32_t& handle);
  void Upload(const hf::Mesh& mesh, GpuMesh& gpu);

  std::vector<MeshSlot> meshes_;
  std::vector<uint32_t> freeMeshes_;
  std::vector<TextureSlot> textures_;
  std::vector<uint32_t> freeTextures_;
  std::vector<FontSlot> fonts_;
  GLuint white_ = 0;
};

}  // namespace hf
