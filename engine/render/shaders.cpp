// GLSL ES 3.00 sources. Colours are sRGB in and out; lighting happens in an approximate linear space
// (square in, square root out), which is cheap enough for software GL.
#include "engine/render/gl_program.h"

namespace eng::render_detail {

// Holds the GLSL text of the lit, depth, particle, sprite and contact-shadow programs. Attribute
// locations are a contract with the C++ side: lit and depth shaders read the instance matrix at 3
// to 6, while particles and sprites follow the layouts of InitParticles and InitSprites. Uniforms
// are found by name, and a renamed one fails silently as location -1. In this shader the inverse
// transpose keeps normals perpendicular under uneven scaling, and the shadow lookup point is
// pushed along the normal so that a surface does not shadow itself. BAKE_PASS places vertices by
// uv, so 0..1 fills the target.
const char* const kLitVS = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 i_m0;
layout(location = 4) in vec4 i_m1;
layout(location = 5) in vec4 i_m2;
layout(location = 6) in vec4 i_m3;
layout(location = 7) in vec4 i_tint;
uniform mat4 u_viewProj;
uniform mat4 u_lightViewProj;
uniform vec2 u_uvScale;
uniform float u_normalOffset;
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_tint;
#ifdef SHADOWED
out vec4 v_shadowPos;
#endif
void main() {
  mat4 m = mat4(i_m0, i_m1, i_m2, i_m3);
  vec4 wp = m * vec4(a_position, 1.0);
  vec3 n = normalize(transpose(inverse(mat3(m))) * a_normal);
  v_worldPos = wp.xyz;
  v_normal = n;
  v_uv = a_uv * u_uvScale;
  v_tint = i_tint;
#ifdef SHADOWED
  v_shadowPos = u_lightViewProj * vec4(wp.xyz + n * u_normalOffset, 1.0);
#endif
#ifdef BAKE_PASS
  gl_Position = vec4(v_uv * 2.0 - 1.0, 0.0, 1.0);  // the texel the point is lit into
#else
  gl_Position = u_viewProj * wp;
#endif
}
)";

const char* const kLitFS = R"(#version 300 es
// Variants by #define (software GL runs both sides of a branch, so features are compiled out):
// TEXTURED, SHADOWED, SOFT_SHADOW2 / SOFT_SHADOW4, UNLIT, RIM, POOL, SPECULAR; BAKE_PASS lights an
// item into its uv space with the key light at u_bakeLit; BAKED draws it from there (u_albedo lit,
// u_bakedDark in full shadow), so only the shadow map is read per pixel.
precision highp float;
precision highp sampler2DShadow;
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_tint;
#ifdef SHADOWED
in vec4 v_shadowPos;
#endif
uniform sampler2D u_albedo;
uniform sampler2DShadow u_shadowMap;
uniform vec4 u_baseColor;
uniform float u_specular;
uniform float u_shininess;
uniform float u_rim;
uniform vec3 u_cameraPos;
uniform vec3 u_keyDir;    // towards the light
uniform vec3 u_keyColor;
uniform vec3 u_fillDir;   // towards the light
uniform vec3 u_fillColor;
uniform vec3 u_ambient;
uniform vec4 u_pool;      // centre x, centre z, inner, outer
uniform float u_poolFloor;
uniform float u_shadowStrength;
uniform vec2 u_shadowSpread;  // PCF tap offset in shadow uv
uniform float u_shadowBias;
uniform float u_exposure;
uniform float u_shoulder;
#ifdef BAKED
uniform sampler2D u_bakedDark;
#endif
#ifdef BAKE_PASS
uniform float u_bakeLit;
#endif
out vec4 o_color;

#ifdef SHADOWED
float ShadowFactor() {
  vec3 p = v_shadowPos.xyz / v_shadowPos.w;
  float ref = p.z - u_shadowBias;
  // One bilinear comparison tap is 2x2 PCF; SOFT_SHADOW2 / SOFT_SHADOW4 take two or four spread
  // taps (8 or 16 depth samples) for a wider, smoother penumbra. Outside the map counts as lit.
#if defined(SOFT_SHADOW4)
  vec2 o = u_shadowSpread;
  float s = texture(u_shadowMap, vec3(p.xy + vec2(-0.5, -1.5) * o, ref));
  s += texture(u_shadowMap, vec3(p.xy + vec2(1.5, -0.5) * o, ref));
  s += texture(u_shadowMap, vec3(p.xy + vec2(0.5, 1.5) * o, ref));
  s += texture(u_shadowMap, vec3(p.xy + vec2(-1.5, 0.5) * o, ref));
  s *= 0.25;
#elif defined(SOFT_SHADOW2)
  vec2 o = u_shadowSpread;
  float s = 0.5 * (texture(u_shadowMap, vec3(p.xy + vec2(-0.75, -0.5) * o, ref)) +
                   texture(u_shadowMap, vec3(p.xy + vec2(0.75, 0.5) * o, ref)));
#else
  float s = texture(u_shadowMap, vec3(p.xy, ref));
#endif
  float inside = step(0.0, p.x) * step(p.x, 1.0) * step(0.0, p.y) * step(p.y, 1.0) * step(p.z, 1.0);
  return mix(1.0, s, inside);
}
#endif

void main() {
#ifdef BAKED
  float s = 1.0;
#ifdef SHADOWED
  s = ShadowFactor();
#endif
  vec3 c = texture(u_albedo, v_uv).rgb;
  // Most of a board is in full light: whole blocks of pixels skip the second read.
  if (s < 0.999) c = mix(textureLod(u_bakedDark, v_uv, 0.0).rgb, c, s);
  o_color = vec4(c, 1.0);
#else
#ifdef TEXTURED
  vec4 base = u_baseColor * texture(u_albedo, v_uv) * v_tint;
#else
  vec4 base = u_baseColor * v_tint;
#endif
#ifdef UNLIT
  o_color = base;
#else
  vec3 albedo = base.rgb * base.rgb;
  vec3 n = normalize(v_normal);
#ifndef BAKE_PASS
  n = gl_FrontFacing ? n : -n;  // (in uv space the facing says nothing)
#endif
  float key = max(dot(n, u_keyDir), 0.0);
  float lit = 1.0;
#ifdef SHADOWED
  lit = 1.0 - u_shadowStrength * (1.0 - ShadowFactor());
#endif
#ifdef BAKE_PASS
  lit = u_bakeLit;
#endif
#ifdef POOL
  lit *= mix(1.0, u_poolFloor, smoothstep(u_pool.z, u_pool.w, length(v_worldPos.xz - u_pool.xy)));
#endif
  float fill = max(dot(n, u_fillDir), 0.0);
  float sky = 0.7 + 0.3 * n.y;  // a little more ambient from above than from below
  vec3 color = albedo * (u_ambient * sky + u_fillColor * fill + u_keyColor * (key * lit));
#if defined(SPECULAR) || defined(RIM)
  vec3 v = normalize(u_cameraPos - v_worldPos);
#endif
#ifdef SPECULAR
  // Schlick's rational stand-in for pow(x, n): one division instead of exp2/log2.
  vec3 h = normalize(u_keyDir + v);
  float ndh = max(dot(n, h), 0.0);
  float highlight = u_specular * ndh / (u_shininess - u_shininess * ndh + ndh) * min(key * 8.0, 1.0);
  color += u_keyColor * (highlight * lit);
#endif
#ifdef RIM
  float edge = 1.0 - max(dot(n, v), 0.0);
  color *= 1.0 - u_rim * edge * edge * edge;
#endif
  // Exposure, then a soft shoulder: linear light above u_shoulder rolls off towards 1 instead of
  // clipping, so a white stone under the lamp keeps its shading (x - o^2 / (o + 1 - k) with o = x - k:
  // slope 1 at the knee, 1 at infinity; a knee of 1 leaves the colour as it is).
  color *= u_exposure;
  vec3 over = max(color - u_shoulder, 0.0);
  color -= over * over / (over + (1.0 - u_shoulder) + 1e-4);
  o_color = vec4(sqrt(color), base.a);
#endif
#endif
}
)";

// Takes the instance matrix at the same locations as kLitVS, so both can draw from one instance
// layout. RenderShadowMap passes the light's plain clip matrix here, without the 0..1 remap held
// in lightViewProj. The two still agree: the default depth range stores a clip depth of -0.2 as
// 0.4, and the remap gives -0.2 * 0.5 + 0.5 = 0.4.
const char* const kDepthVS = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec4 i_m0;
layout(location = 4) in vec4 i_m1;
layout(location = 5) in vec4 i_m2;
layout(location = 6) in vec4 i_m3;
uniform mat4 u_viewProj;
void main() {
  gl_Position = u_viewProj * (mat4(i_m0, i_m1, i_m2, i_m3) * vec4(a_position, 1.0));
}
)";

// Empty on purpose: the rasteriser writes depth by itself and the shadow framebuffer has no colour
// buffer, but GLSL ES programs need a fragment stage to link.
const char* const kDepthFS = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Spreads the quad along the camera's right and up axes, so it stays parallel to the image plane.
// The size is a diameter, hence the 0.5: size 2 moves corner (1, 1) by one unit right and one up.
const char* const kParticleVS = R"(#version 300 es
layout(location = 0) in vec2 a_corner;    // -1..1
layout(location = 1) in vec4 i_posSize;   // world position, diameter
layout(location = 2) in vec4 i_color;
uniform mat4 u_viewProj;
uniform vec3 u_right;
uniform vec3 u_up;
out vec2 v_corner;
out vec4 v_color;
void main() {
  vec3 p = i_posSize.xyz + (u_right * a_corner.x + u_up * a_corner.y) * (0.5 * i_posSize.w);
  v_corner = a_corner;
  v_color = i_color;
  gl_Position = u_viewProj * vec4(p, 1.0);
}
)";

// The alpha factor is squared for a softer rim: halfway out, smoothstep gives 0.5 and the factor
// is 0.25. Beyond distance 1 it is 0, which hides the corners of the quad. Colour is not
// multiplied by alpha here, because both blend modes in RenderParticles do that through
// GL_SRC_ALPHA.
const char* const kParticleFS = R"(#version 300 es
precision mediump float;
in vec2 v_corner;
in vec4 v_color;
out vec4 o_color;
void main() {
  float d = length(v_corner);
  float a = 1.0 - smoothstep(0.0, 1.0, d);  // soft disc
  o_color = vec4(v_color.rgb, v_color.a * a * a);
}
)";

// Maps pixels to clip space: (320, 90) on a 640 by 360 screen becomes (0, -0.5). With w fixed at
// 1, a u_depth of 1 lies exactly on the far plane and is not clipped.
const char* const kSpriteVS = R"(#version 300 es
layout(location = 0) in vec2 a_position;  // pixels, origin bottom-left
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
uniform float u_depth;  // clip z: 0 for the UI, 1 (far plane) for a camera's background
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, u_depth, 1.0);
}
)";

// Texture and vertex colour multiply, alpha included, and the result is not premultiplied, which
// suits the GL_SRC_ALPHA blending in DrawSpriteQuads. A plain white texture would change nothing
// in that product, so such quads can take the variant without TEXTURED.
const char* const kSpriteFS = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
#ifdef TEXTURED
uniform sampler2D u_texture;
#endif
void main() {
#ifdef TEXTURED
  o_color = texture(u_texture, v_uv) * v_color;
#else
  o_color = v_color;
#endif
}
)";

// Contact shadows: a quad on the surface per item, shaded by its distance to the segment the item's
// disc sweeps along the light (a soft stadium), multiplied onto what is drawn there.
const char* const kContactVS = R"(#version 300 es
layout(location = 0) in vec3 a_position;  // the unit plane: x, z in -0.5..0.5
layout(location = 3) in vec4 i_quad;
layout(location = 4) in vec4 i_segment;
layout(location = 5) in vec4 i_shape;
layout(location = 7) in vec4 i_shade;
uniform mat4 u_viewProj;
out vec2 v_p;
flat out vec4 v_segment;
flat out vec4 v_shape;
flat out vec3 v_shade;
void main() {
  vec2 p = mix(i_quad.xy, i_quad.zw, a_position.xz + 0.5);
  v_p = p;
  v_segment = i_segment;
  v_shape = i_shape;
  v_shade = i_shade.rgb;
  gl_Position = u_viewProj * vec4(p.x, i_shape.z, p.y, 1.0);
}
)";

// Finds the nearest point on the segment by clamping h to 0..1, then subtracts the radius
// v_shape.x to get a distance that is negative inside. The edge fades over v_shape.y to either
// side, which must be above zero for smoothstep to be defined. With opacity v_shape.w at 0.6, a
// point on the outline gets s = 0.3, and a black shade gives 0.7. The 1e-6 covers a segment of no
// length, which leaves a round disc. The output is a factor for multiply blending: 1 leaves the
// surface as it is, so the quad's own edges do not show.
const char* const kContactFS = R"(#version 300 es
precision mediump float;
in highp vec2 v_p;
flat in highp vec4 v_segment;
flat in vec4 v_shape;
flat in vec3 v_shade;
out vec4 o_color;
void main() {
  highp vec2 pa = v_p - v_segment.xy, ba = v_segment.zw - v_segment.xy;
  float h = clamp(dot(pa, ba) / max(dot(ba, ba), 1e-6), 0.0, 1.0);
  float d = length(pa - ba * h) - v_shape.x;
  float s = v_shape.w * (1.0 - smoothstep(-v_shape.y, v_shape.y, d));
  o_color = vec4(mix(vec3(1.0), v_shade, s), 1.0);
}
)";

}  // namespace eng::render_detail
