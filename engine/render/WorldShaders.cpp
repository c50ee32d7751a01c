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
  sunSpace = sunViewProjection * world;
  gl_Position = viewProjection * world;
}
)";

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
uniform vec3 toSun;
uniform vec3 sunColour;
uniform vec3 skyAmbient;
uniform vec3 groundAmbient;
uniform vec3 fogColour;
uniform vec2 fogRange;
uniform vec3 cameraPosition;
out vec4 fragment;
float Sunlit(float facing) {
  if (!shadows) return 1.0;
  vec3 p = sunSpace.xyz / sunSpace.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // Slopes turned from the sun need more bias against acne.
  p.z -= mix(0.004, 0.0008, facing);
  return texture(shadowMap, p);
}
void main() {
  vec4 base = vertexColour;
  if (textured) base *= texture(albedo, texCoord);
  vec3 n = normalize(worldNormal);
  float facing = max(dot(n, toSun), 0.0);
  vec3 ambient = mix(groundAmbient, skyAmbient, n.y * 0.5 + 0.5);
  // A lamp's own light comes on top of what falls on it, in shade too.
  vec3 lit = base.rgb * (ambient + sunColour * facing * Sunlit(facing)) + vertexGlow;
  float fog = smoothstep(fogRange.x, fogRange.y, length(worldPosition - cameraPosition));
  fragment = vec4(mix(lit, fogColour, fog), base.a);
}
)";

const char* const kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
uniform mat4 model;
uniform mat4 sunViewProjection;
void main() { gl_Position = sunViewProjection * model * vec4(position, 1.0); }
)";

const char* const kDepthFragment = R"(#version 330 core
void main() {}
)";

const char* const kSkyVertex = R"(#version 330 core
out vec2 ndc;
void main() {
  ndc = vec2(float(gl_VertexID & 1) * 4.0 - 1.0, float(gl_VertexID & 2) * 2.0 - 1.0);
  gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 330 core
in vec2 ndc;
uniform mat4 inverseViewRotationProjection;
uniform vec3 zenith;
uniform vec3 horizon;
out vec4 fragment;
void main() {
  vec4 far = inverseViewRotationProjection * vec4(ndc, 1.0, 1.0);
  float up = clamp(normalize(far.xyz / far.w).y, 0.0, 1.0);
  fragment = vec4(mix(horizon, zenith, sqrt(up)), 1.0);
}
)";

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
