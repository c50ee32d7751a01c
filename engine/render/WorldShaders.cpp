/*
 * Holds the GLSL sources of four programs, each a vertex and fragment pair: lit surfaces, depth
 * from the sun, the sky and particle quads. The lit pair compares its sunSpace position with a
 * shadow map, so it needs the same sunViewProjection that the depth pair was drawn with. Lit and
 * sky colours both go through a Tone function with an exposure uniform; the function is written
 * out in each source, so a change to one curve must be made in the other or fog and sky stop
 * matching. Attribute locations are fixed in the text, and vertex layouts must follow them.
 */
#include "engine/render/WorldShaders.h"

namespace engine::shaders {

const char* const kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 colour;
layout(location = 3) in vec2 uv;
layout(location = 4) in float painted;
layout(location = 5) in vec3 emissive;
uniform mat4 model;
uniform mat3 normalMatrix;
uniform mat4 viewProjection;
uniform mat4 sunViewProjection;
uniform vec4 paint;
out vec3 worldNormal;
out vec3 worldPosition;
out vec4 vertexColour;
out vec3 vertexGlow;
out vec2 texCoord;
out vec4 sunSpace;
void main() {
  vec4 world = model * vec4(position, 1.0);
  worldPosition = world.xyz;
  worldNormal = normalMatrix * normal;
  vertexColour = colour * mix(vec4(1.0), paint, painted);
  vertexGlow = emissive;
  texCoord = uv;
  // Looked up a little off the surface, along its normal, so it does not shadow itself.
  sunSpace = sunViewProjection * (world + vec4(normalize(worldNormal) * 0.04, 0.0));
  gl_Position = viewProjection * world;
}
)";

// Shadow coordinates go from -1..1 to 0..1, and points outside the map count as lit. Up to 4 taps
// average four lookups; more add a double-weighted centre and two side lookups, 4 + 2 + 2 = 8,
// hence the division. The shadow bias uses the surface's own normal, while facing uses the mapped
// one. Fog is mixed in before Tone, so it gets the same exposure as the surface. At exposure 1 an
// input of 1.0 comes out as 2.54 / 3.16, about 0.80. The toSun vector must have unit length.
const char* const kLitFragment = R"(#version 330 core
in vec3 worldNormal;
in vec3 worldPosition;
in vec4 vertexColour;
in vec3 vertexGlow;
in vec2 texCoord;
in vec4 sunSpace;
uniform bool textured;
uniform sampler2D albedo;
uniform sampler2DShadow shadowMap;
uniform bool shadows;
uniform int shadowTaps;
uniform float shadowTexel;
uniform bool surfaced;
uniform bool normalMaps;
uniform sampler2D surfaceAlbedo;
uniform sampler2D surfaceNormal;
uniform float tileMetres;
uniform vec3 toSun;
uniform vec3 sunColour;
uniform vec3 skyAmbient;
uniform vec3 groundAmbient;
uniform vec3 fogColour;
uniform vec2 fogRange;
uniform vec3 cameraPosition;
uniform float exposure;
out vec4 fragment;
float Sunlit(float facing) {
  if (!shadows) return 1.0;
  vec3 p = sunSpace.xyz / sunSpace.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // Slopes turned from the sun need more bias against acne.
  p.z -= mix(0.003, 0.0006, facing);
  if (shadowTaps <= 1) return texture(shadowMap, p);
  // Percentage-closer filtering: each lookup already blends four texels.
  float d = shadowTexel * 1.2;
  float lit = texture(shadowMap, p + vec3(-d, -d * 0.4, 0.0)) + texture(shadowMap, p + vec3(d, d * 0.4, 0.0)) +
              texture(shadowMap, p + vec3(-d * 0.4, d, 0.0)) + texture(shadowMap, p + vec3(d * 0.4, -d, 0.0));
  if (shadowTaps <= 4) return lit * 0.25;
  lit += texture(shadowMap, p) * 2.0 + texture(shadowMap, p + vec3(-d * 2.0, 0.0, 0.0)) +
         texture(shadowMap, p + vec3(d * 2.0, 0.0, 0.0));
  return lit / 8.0;
}
// Filmic curve (after Narkowicz's fit of ACES): bright snow and sand roll off instead of
// clipping to white.
vec3 Tone(vec3 c) {
  c *= exposure;
  return clamp(c * (2.51 * c + 0.03) / (c * (2.43 * c + 0.59) + 0.14), 0.0, 1.0);
}
void main() {
  vec4 base = vertexColour;
  if (textured) base *= texture(albedo, texCoord);
  vec3 n = normalize(worldNormal);
  if (surfaced) {
    // Projected from the axis the face looks along: our pieces are flat-faced.
    vec3 a = abs(n);
    vec2 uv;
    vec3 t, b;
    if (a.y >= a.x && a.y >= a.z) {
      uv = worldPosition.xz; t = vec3(1.0, 0.0, 0.0); b = vec3(0.0, 0.0, 1.0);
    } else if (a.x >= a.z) {
      uv = worldPosition.zy; t = vec3(0.0, 0.0, 1.0); b = vec3(0.0, 1.0, 0.0);
    } else {
      uv = worldPosition.xy; t = vec3(1.0, 0.0, 0.0); b = vec3(0.0, 1.0, 0.0);
    }
    uv /= tileMetres;
    vec4 detail = texture(surfaceAlbedo, uv);
    // The same picture's slow pattern, turned and stretched off the grid, hides the repeat.
    float macro = texture(surfaceAlbedo, mat2(0.8, -0.6, 0.6, 0.8) * uv * 0.217).a;
    base.rgb *= detail.rgb * (0.7 + 0.6 * macro) * (0.85 + 0.3 * detail.a);
    if (normalMaps) {
      vec3 m = texture(surfaceNormal, uv).xyz * 2.0 - 1.0;
      n = normalize(t * m.x + b * m.y + n * m.z);
    }
  }
  float facing = max(dot(n, toSun), 0.0);
  vec3 ambient = mix(groundAmbient, skyAmbient, n.y * 0.5 + 0.5);
  // A lamp's own light comes on top of what falls on it, in shade too.
  vec3 lit = base.rgb * (ambient + sunColour * facing * Sunlit(max(dot(normalize(worldNormal), toSun), 0.0))) + vertexGlow;
  float fog = smoothstep(fogRange.x, fogRange.y, length(worldPosition - cameraPosition));
  fragment = vec4(Tone(mix(lit, fogColour, fog)), base.a);
}
)";

// Takes position from location 0 and applies model before the sun's matrix, as the lit vertex
// shader does; if the two differed, shadows would come away from their objects.
const char* const kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
uniform mat4 model;
uniform mat4 sunViewProjection;
void main() { gl_Position = sunViewProjection * model * vec4(position, 1.0); }
)";

// Depth is written from gl_Position without any help from the shader, so no colour output is
// needed.
const char* const kDepthFragment = R"(#version 330 core
void main() {}
)";

// Needs no vertex attributes: vertex ids 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3), one triangle
// that covers the whole screen. Its depth is 1.0, the far plane, so a depth test against a buffer
// cleared to 1.0 must accept equal values.
const char* const kSkyVertex = R"(#version 330 core
out vec2 ndc;
void main() {
  ndc = vec2(float(gl_VertexID & 1) * 4.0 - 1.0, float(gl_VertexID & 2) * 2.0 - 1.0);
  gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

// The inverse matrix must leave out the camera's translation, so that an unprojected far-plane
// point is itself a view direction. The square root lifts the gradient quickly: a direction with y
// of 0.25 is already halfway to the zenith colour. Below the horizon the gradient stays at the
// horizon colour.
const char* const kSkyFragment = R"(#version 330 core
in vec2 ndc;
uniform mat4 inverseViewRotationProjection;
uniform vec3 zenith;
uniform vec3 horizon;
uniform vec3 toSun;
uniform vec3 sunColour;
uniform float exposure;
out vec4 fragment;
vec3 Tone(vec3 c) {
  c *= exposure;
  return clamp(c * (2.51 * c + 0.03) / (c * (2.43 * c + 0.59) + 0.14), 0.0, 1.0);
}
void main() {
  vec4 far = inverseViewRotationProjection * vec4(ndc, 1.0, 1.0);
  vec3 direction = normalize(far.xyz / far.w);
  float up = clamp(direction.y, 0.0, 1.0);
  // The sun's disc and the glow round it.
  float sun = max(dot(direction, toSun), 0.0);
  vec3 sky = mix(horizon, zenith, sqrt(up)) + sunColour * (pow(sun, 900.0) * 3.0 + pow(sun, 12.0) * 0.3);
  fragment = vec4(Tone(sky), 1.0);
}
)";

// Positions are taken as world space and are not turned here, so the quads must already face the
// camera. Corners run from -1 to 1 and become texture coordinates from 0 to 1.
const char* const kBillboardVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 corner;
layout(location = 2) in vec4 colour;
uniform mat4 viewProjection;
out vec2 texCoord;
out vec4 particleColour;
void main() {
  texCoord = corner * 0.5 + 0.5;
  particleColour = colour;
  gl_Position = viewProjection * vec4(position, 1.0);
}
)";

// Colour and alpha are both multiplied by the puff texture. No light, fog or Tone is applied, so
// the particle colour must come in ready for display.
const char* const kBillboardFragment = R"(#version 330 core
in vec2 texCoord;
in vec4 particleColour;
uniform sampler2D puff;
out vec4 fragment;
void main() {
  fragment = particleColour * texture(puff, texCoord);
}
)";

}  // namespace engine::shaders
