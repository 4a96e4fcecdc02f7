/*
 * Builds materials, translates shader kinds to and from their names through one table, and reaches
 * colours by property name. Three names lead to public fields and any other name to a private
 * list. HasProperty, GetColor and SetColor each test those names themselves, so a new field-backed
 * name has to be added to all three.
 */
#include "platform/graphics/material.h"

#include "platform/graphics/texture.h"

namespace hf {

std::shared_ptr<Material> Material::Make(ShaderKind shader, Color color,
                                         std::shared_ptr<Texture> texture) {
  auto m = std::make_shared<Material>();
  m->shader = shader;
  m->color = color;
  m->mainTexture = std::move(texture);
  return m;
}

namespace {
struct ShaderEntry {
  ShaderKind kind;
  const char* name;
};
constexpr ShaderEntry kShaders[] = {
    {ShaderKind::Lit, "Lit"},
    {ShaderKind::Unlit, "Unlit"},
    {ShaderKind::Transparent, "Transparent"},
    {ShaderKind::Additive, "Additive"},
    {ShaderKind::LockedDiffuse, "Locked"},
    {ShaderKind::ParticlesBlended, "ParticlesBlended"},
};
constexpr const char* kMainColor = "_Color";
constexpr const char* kEmission = "_EmisColor";
constexpr const char* kSpecular = "_SpecColor";
}  // namespace

const char* ShaderName(ShaderKind k) {
  for (auto& e : kShaders)
    if (e.kind == k) return e.name;
  // A kind without a table entry is reported as "Lit".
  return "Lit";
}

bool ShaderFromName(const std::string& name, ShaderKind& out) {
  for (auto& e : kShaders)
    if (name == e.name) {
      out = e.kind;
      return true;
    }
  // On failure `out` keeps the value the caller gave it.
  return false;
}

// A copy has its own colours but shares the texture through the shared_ptr.
Material::Material(const Material& o) = default;
Material& Material::operator=(const Material& o) = default;
Material::~Material() = default;

bool Material::HasProperty(const std::string& prop) const {
  // The flag decides this answer alone; GetColor and SetColor reach the main colour regardless.
  if (prop == kMainColor) return hasColorProperty;
  if (prop == kEmission || prop == kSpecular) return true;
  for (auto& [k, v] : colors_)
    if (k == prop) return true;
  return false;
}

Color Material::GetColor(const std::string& prop) const {
  if (prop == kMainColor) return color;
  if (prop == kEmission) return emission;
  if (prop == kSpecular) return specular;
  for (auto& [k, v] : colors_)
    if (k == prop) return v;
  // Black may also be a stored value; HasProperty tells the two apart.
  return Color::Black();
}

void Material::SetColor(const std::string& prop, Color c) {
  if (prop == kMainColor) {
    color = c;
    return;
  }
  if (prop == kEmission) {
    emission = c;
    return;
  }
  if (prop == kSpecular) {
    specular = c;
    return;
  }
  for (auto& [k, v] : colors_)
    if (k == prop) {
      v = c;
      return;
    }
  // Reached only when the name is new, so each name has one entry.
  colors_.emplace_back(prop, c);
}

}  // namespace hf
