#pragma once
// ClothMeshes: keeps the net's mesh in step with its cloth. The node that carries a Cloth and
// a MeshRenderer gets a mesh of its own (a tube of rings by segments, the seam duplicated for
// texture wrap), rewritten in the node's local space whenever the cloth moved.
#include <memory>
#include <vector>

namespace hf {

class Cloth;
class Engine;
class Mesh;
class MeshRenderer;

class ClothMeshes {
 public:
  ClothMeshes() { entries_.reserve(8); }
  void Update(Engine& engine);
  bool IsClothMesh(const Mesh* mesh) const;

 private:
  struct Entry {
    const Cloth* cloth = nullptr;
    std::shared_ptr<Mesh> mesh;
    uint64_t clothVersion = ~0ull;
    bool seen = false;
  };
  void Rebuild(const Cloth& cloth, Mesh& mesh, bool topology);
  std::vector<Entry> entries_;
};

}  // namespace hf
