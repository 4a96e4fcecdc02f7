#pragma once
// GLSL ES 3.00 sources, valid for both OpenGL ES 3.0 and WebGL2.
namespace hf::shaders {

// Meshes: lit (one directional light plus ambient) or unlit, colour times main texture times
// vertex colour, linear fog. Double-sided meshes light their back faces with the flipped normal.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;

// Sprites: particles, 3D text glyphs and canvas shapes share one vertex format and one
// program; the vertex's kind picks texture, signed-distance glyph, rounded rectangle, or a
// rounded shadow that takes only the texture's alpha.
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;

}  // namespace hf::shaders
