/*
 * Holds the GLSL text of two programs, one for meshes and one for sprite quads. In both, the
 * vertex stage hands on vDepth and the fragment stage turns it into linear fog once the surface
 * colour is made. Attribute locations are fixed in the text, so the vertex buffers must use the
 * same numbers.
 */
#include "platform/render/shader_sources.h"

namespace hf::shaders {

// vDepth is measured along uForward, not as straight distance, so fog lies in flat layers facing
// the camera. With the eye at z 2 looking along +z, a point at z 12 has depth 10 whatever its x
// and y.
const char* const kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uEye;  // xyz: camera position; w unused
uniform vec3 uForward;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out float vDepth;
void main() {
  vec4 world = uModel * vec4(aPos, 1.0);
  vNormal = uNormalMatrix * aNormal;
  vUv = vec2(aUv.x, 1.0 - aUv.y);  // texture rows are stored from the top
  vColor = aColor;
  vDepth = dot(world.xyz - uEye.xyz, uForward);
  gl_Position = uViewProj * world;
}
)";

// The order matters: light scales the base colour, then highlight and emission are added undimmed,
// and fog covers the sum. With a fog range of 10 to 30, depth 15 gives f = 15 / 20 = 0.75, so
// three quarters of the surface colour stay. The 0.001 floor avoids a division by zero when start
// equals end.
const char* const kMeshFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform int uLit;
uniform vec3 uLightDir;    // towards which the light shines
uniform vec3 uLightColor;  // colour times intensity
uniform vec3 uAmbient;
uniform vec3 uEmission;    // light of the surface's own, times the texture
uniform vec4 uSpecular;    // rgb: highlight strength; a: shininess
uniform vec3 uViewDir;     // towards the viewer
uniform int uFogMode;      // 0 none, 1 towards the fog colour, 2 towards black (additive)
uniform vec3 uFogColor;
uniform vec2 uFogRange;    // start, end
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in float vDepth;
out vec4 fragColor;
void main() {
  vec4 t = texture(uTex, vUv);
  vec4 c = t * uColor * vColor;
  if (uLit == 1) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, -uLightDir), 0.0);
    c.rgb *= uAmbient + uLightColor * diffuse;
    if (uSpecular.a > 0.0) {
      vec3 h = normalize(uViewDir - uLightDir);
      c.rgb += uSpecular.rgb * uLightColor * pow(max(dot(n, h), 0.0), uSpecular.a);
    }
  }
  c.rgb += t.rgb * uEmission;
  if (uFogMode != 0) {
    float f = clamp((uFogRange.y - vDepth) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    c.rgb = uFogMode == 1 ? mix(uFogColor, c.rgb, f) : c.rgb * f;
  }
  fragColor = c;
}
)";

// There is no model matrix: positions must already be in world space. Shape and kind have to be
// equal on all four corners, since they are interpolated across the quad.
const char* const kSpriteVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;  // half width, half height, corner radius, softness
layout(location = 4) in float aKind;
uniform mat4 uViewProj;
uniform vec4 uEye;
uniform vec3 uForward;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
out float vKind;
out float vDepth;
void main() {
  vUv = aUv;
  vColor = aColor;
  vShape = aShape;
  vKind = aKind;
  vDepth = dot(aPos - uEye.xyz, uForward);
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// A glyph's outline sits at 0.5 in its distance field, and fwidth keeps the soft edge narrow on
// screen at any scale. For kind 4, d = 0.4 with w = 0.05 gives fill 0 and edge 1, so the edge
// colour shows. Rounded kinds need uvs running from 0 to 1 over the quad, as p is derived from
// them: for half size (4, 2) and radius 1 the centre gets dist -2, which is inside.
const char* const kSpriteFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTex;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
in float vKind;
in float vDepth;
out vec4 fragColor;
void main() {
  vec4 c = vColor;
  int kind = int(vKind + 0.5);
  if (kind == 1 || kind == 4) {
    float d = texture(uTex, vUv).r;
    float w = max(fwidth(d) * 0.7, 0.004);
    float fill = smoothstep(0.5 - w, 0.5 + w, d);
    if (kind == 4) {
      // The edge: the field's outer 3 of its 8 atlas pixels, in the colour carried as shape.
      float edge = smoothstep(0.31 - w, 0.31 + w, d) * vShape.a;
      c = vec4(mix(vShape.rgb, c.rgb, fill), mix(edge, c.a, fill));
    } else {
      c.a *= fill;
    }
  } else {
    vec4 t = texture(uTex, vUv);
    if (kind == 3) c.a *= t.a; else c *= t;  // a shadow takes the texture's alpha only
    if (kind >= 2) {
      // Signed distance to a rounded rectangle, in the quad's local units.
      vec2 p = (vUv - 0.5) * 2.0 * vShape.xy;
      vec2 q = abs(p) - vShape.xy + vShape.z;
      float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
      float soft = max(fwidth(dist), 0.001);
      c.a *= 1.0 - smoothstep(-soft * 0.5, soft * 0.5, dist);
    }
  }
  if (uFogMode != 0) {
    float f = clamp((uFogRange.y - vDepth) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    c.rgb = uFogMode == 1 ? mix(uFogColor, c.rgb, f) : c.rgb * f;
  }
  if (c.a <= 0.002) discard;
  fragColor = c;
}
)";

}  // namespace hf::shaders
