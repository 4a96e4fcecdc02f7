#pragma once
// GpuCache: the GL buffers and textures behind Mesh, Texture and font atlases. A resource is
// uploaded on first use and again when its version changes; its slot remembers the owner
// through a weak pointer, so a mesh or texture that is gone frees its GL objects at the next
// sweep, and a handle left over from another renderer is never mistaken for ours.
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
  const GpuMesh* Mesh(const std::shared_ptr<hf::Mesh>& mesh);
  // Null textures give the white texture.
  GLuint Texture(const std::shared_ptr<hf::Texture>& texture);
  GLuint FontAtlas(const std::shared_ptr<Font>& font);
  GLuint White() const { return white_; }
  // Frees the GL objects of resources that no longer exist.
  void Sweep();
  void ReleaseAll();
  size_t uploadsThisFrame = 0;

 private:
  struct MeshSlot {
    std::weak_ptr<hf::Mesh> owner;
    GpuMesh gpu;
  };
  struct TextureSlot {
    std::weak_ptr<void> owner;
    const void* raw = nullptr;
    GLuint id = 0;
    uint64_t version = 0;
  };
  void Upload(const hf::Mesh& mesh, GpuMesh& gpu);
  TextureSlot* FindTexture(const void* raw);
  TextureSlot& NewTexture(std::weak_ptr<void> owner, const void* raw);

  std::vector<MeshSlot> meshes_;
  std::vector<uint32_t> freeMeshes_;
  std::vector<TextureSlot> textures_;  // textures and font atlases
  GLuint white_ = 0;
};

}  // namespace hf
