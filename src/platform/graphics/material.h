#pragma once
// Materials: a shader kind, a main colour, a main texture and a few named colours. Shared
// between renderers unless a renderer takes its own instance (MeshRenderer::material()).
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/math.h"

namespace hf {

class Texture;

// The shader families the renderer draws. Names are the ones scene.json and the shop use.
enum class ShaderKind {
  Lit,               // "Lit": diffuse, the directional light plus ambient
  Unlit,             // "Unlit": colour times texture
  Transparent,       // "Transparent": unlit, alpha blended
  Additive,          // "Additive": unlit, added to what is behind
  LockedDiffuse,     // "Locked": lit, used for the locked look of shop showcases
  ParticlesBlended,  // "ParticlesBlended": vertex-lit blended, the locked look of nets
};
const char* ShaderName(ShaderKind k);
bool ShaderFromName(const std::string& name, ShaderKind& out);

class Material {
 public:
  Material() = default;
  static std::shared_ptr<Material> Make(ShaderKind shader, Color color,
                                        std::shared_ptr<Texture> texture = nullptr);
  Material(const Material& o);
  Material& operator=(const Material& o);
  ~Material();

  std::string name;
  ShaderKind shader = ShaderKind::Lit;
  Color color;  // the "_Color" property
  std::shared_ptr<Texture> mainTexture;
  int renderQueue = 0;  // draw order within a pass
  bool doubleSided = false;
  bool hasColorProperty = true;  // shaders without "_Color" (none of ours lack it)
  // Light of its own, times the texture ("_EmisColor"): glowing seams, lava, neon.
  Color emission{0, 0, 0, 1};
  // A lit shader's highlight ("_SpecColor"): rgb its strength, a the shininess / 128 (metal).
  Color specular{0, 0, 0, 0};

  // Other named colours; "_EmisColor" and "_SpecColor" are the two fields above.
  bool HasProperty(const std::string& prop) const;
  Color GetColor(const std::string& prop) const;
  void SetColor(const std::string& prop, Color c);

 private:
  std::vector<std::pair<std::string, Color>> colors_;
};

}  // namespace hf
