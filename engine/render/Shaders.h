/*
 * Holds the GLSL that draws meshes, depth, outlines, sky, particles and UI, as vertex and fragment
 * strings whose varyings must match by name and type. The strings carry no version line, and the
 * mesh, outline, sky and particle stages use frame uniforms they do not declare, so kFrameBlock
 * has to come before them in the assembled source. LIT, CUTOUT and WATER are macros that select
 * variants of the mesh shaders. Attribute locations are fixed in the text, so the vertex layouts
 * set up in C++ must agree with them.
 */
#pragma once
// GLSL ES 3.00 sources of the renderer (internal to engine/render).
namespace engine::render_detail {

/// The per-frame uniform block every 3D shader reads (std140; mirrored by FrameUniforms in GlRenderer.cpp).
inline constexpr const char* kFrameBlock = R"(
layout(std140) uniform Frame {
  mat4 u_viewProj;
  mat4 u_lightViewProj;
  mat4 u_invViewProj;
  vec4 u_cameraPos;      // xyz, w: time in seconds
  vec4 u_lightDir;       // xyz: towards the light; w: 1 when shadows are on
  vec4 u_lightColor;     // rgb: colour × intensity; w: shadow strength
  vec4 u_ambientSky;
  vec4 u_ambientEquator;
  vec4 u_ambientGround;
  vec4 u_fogColor;       // w: 1 when fog is on
  vec4 u_fogParams;      // fog start, fog end, shadow texel (uv), normal offset (world units)
  vec4 u_skyTop;
  vec4 u_skyHorizon;
  vec4 u_skyBottom;      // w: sun glow
  vec4 u_viewport;       // width, height, 1 / width, 1 / height
};
)";

inline constexpr const char* kMeshVS = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 i_m0;
layout(location = 5) in vec4 i_m1;
layout(location = 6) in vec4 i_m2;
layout(location = 7) in vec4 i_m3;
layout(location = 8) in vec4 i_tint;
uniform vec4 u_uvST;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_shadow;
void main() {
  mat4 m = mat4(i_m0, i_m1, i_m2, i_m3);
  vec4 w = m * vec4(a_pos, 1.0);
#ifdef WATER
  float t = u_cameraPos.w;
  float k1 = 0.55, k2 = 0.8, a = 0.045;
  float p1 = w.x * k1 + t * 1.1, p2 = w.z * k2 - t * 0.9, p3 = (w.x + w.z) * 1.7 + t * 1.6;
  w.y += a * (sin(p1) + sin(p2) + 0.4 * sin(p3));
  vec3 n = normalize(vec3(-a * (k1 * cos(p1) + 0.68 * cos(p3)), 1.0, -a * (k2 * cos(p2) + 0.68 * cos(p3))));
  v_normal = n;
  v_uv = w.xz * u_uvST.xy + u_uvST.zw + vec2(t * 0.015, t * 0.01);
#else
  v_normal = normalize(transpose(inverse(mat3(m))) * a_normal);
  v_uv = a_uv * u_uvST.xy + u_uvST.zw;
#endif
  v_world = w.xyz;
  v_color = a_color * i_tint;
  v_shadow = u_lightViewProj * vec4(w.xyz + v_normal * u_fogParams.w, 1.0);
  gl_Position = u_viewProj * w;
}
)";

// Shadow returns 1 for fully lit and needs a depth texture with compare mode on. Its result is
// blended by the shadow strength: at 0.6, full shadow still lets 0.4 of the direct light through.
// Shadows fade over the outer 5% of the map (0.05 × 20 = 1). Back faces flip the normal so both
// sides of a sheet are lit. Gloss sets both the size and the strength of the highlight; 0.5 gives
// an exponent of 63. The WATER part sits inside LIT and does nothing without it. Fog applies to
// lit and unlit surfaces alike and leaves alpha alone.
inline constexpr const char* kMeshFS = R"(
uniform sampler2D u_tex;
uniform highp sampler2DShadow u_shadowMap;
uniform vec4 u_color;
uniform vec4 u_emission;
uniform vec4 u_params;  // smoothness, alpha cutoff, receives shadows, unused
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_shadow;
out vec4 o_color;

float Shadow() {
  if (u_lightDir.w < 0.5 || u_params.z < 0.5) return 1.0;
  vec3 p = v_shadow.xyz / v_shadow.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // Four bilinear compares on the corners of a square a little over two texels wide: the same soft penumbra
  // as a wider kernel, at a quarter of the fetches of a 3 × 3 one (shading dominates a software frame).
  vec2 o = vec2(u_fogParams.z * 1.1);
  float s = texture(u_shadowMap, vec3(p.xy + vec2(-o.x, -o.y), p.z)) + texture(u_shadowMap, vec3(p.xy + vec2(o.x, -o.y), p.z)) +
            texture(u_shadowMap, vec3(p.xy + vec2(-o.x, o.y), p.z)) + texture(u_shadowMap, vec3(p.xy + vec2(o.x, o.y), p.z));
  s *= 0.25;
  // Fade out towards the border of the shadow volume instead of ending in a line.
  vec2 edge = min(p.xy, 1.0 - p.xy);
  return mix(1.0, s, clamp(min(edge.x, edge.y) * 20.0, 0.0, 1.0));
}

vec3 Ambient(vec3 n) {
  return n.y >= 0.0 ? mix(u_ambientEquator.rgb, u_ambientSky.rgb, n.y) : mix(u_ambientEquator.rgb, u_ambientGround.rgb, -n.y);
}

void main() {
  vec4 albedo = texture(u_tex, v_uv) * u_color * v_color;
#ifdef CUTOUT
  if (albedo.a < u_params.y) discard;
#endif
#ifdef LIT
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  vec3 L = u_lightDir.xyz;
  vec3 V = normalize(u_cameraPos.xyz - v_world);
  float ndl = dot(n, L);
  float sh = mix(1.0, Shadow(), u_lightColor.w);
  float diffuse = max(ndl, 0.0) * sh;
  float gloss = u_params.x;
  float highlight = 0.0;
  // Matte materials (most of a course) skip the highlight's power altogether.
  if (gloss > 0.0) {
    vec3 H = normalize(L + V);
    highlight = pow(max(dot(n, H), 0.0), mix(6.0, 120.0, gloss)) * gloss * 0.55 * sh * step(0.0, ndl);
  }
  // A faint rim keeps dark sides from going flat against the sky.
  float facing = 1.0 - max(dot(n, V), 0.0);
  float rim = facing * facing * facing * 0.12;
  vec3 col = albedo.rgb * (Ambient(n) + u_lightColor.rgb * diffuse) + u_lightColor.rgb * highlight + rim * u_skyHorizon.rgb + u_emission.rgb;
#ifdef WATER
  float fres = pow(1.0 - max(dot(n, V), 0.0), 2.5);
  col = mix(col, u_skyHorizon.rgb * 1.05, fres * 0.55);
  col += u_lightColor.rgb * pow(max(dot(reflect(-L, n), V), 0.0), 300.0) * 1.4 * sh;
#endif
#else
  vec3 col = albedo.rgb + u_emission.rgb;
#endif
  if (u_fogColor.w > 0.5) {
    float d = length(u_cameraPos.xyz - v_world);
    float f = clamp((d - u_fogParams.x) / max(u_fogParams.y - u_fogParams.x, 1e-3), 0.0, 1.0);
    col = mix(col, u_fogColor.rgb, f * f * (3.0 - 2.0 * f));
  }
  o_color = vec4(col, albedo.a);
}
)";

// Shares the mesh shader's locations for position and instance matrix, and takes its view from
// u_matrix, so it does not need the frame block.
inline constexpr const char* kDepthVS = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 4) in vec4 i_m0;
layout(location = 5) in vec4 i_m1;
layout(location = 6) in vec4 i_m2;
layout(location = 7) in vec4 i_m3;
uniform mat4 u_matrix;
void main() { gl_Position = u_matrix * (mat4(i_m0, i_m1, i_m2, i_m3) * vec4(a_pos, 1.0)); }
)";

// GL ES links a program only with a fragment stage, even when just depth is wanted. This one has
// no inputs, so it fits any vertex shader.
inline constexpr const char* kEmptyFS = R"(
out vec4 o_color;
void main() { o_color = vec4(1.0); }
)";

// Moves each vertex along its normal as seen on screen, by u_width pixels at any distance. Clip
// space is 2 units wide, so 3 pixels on a 1080-pixel viewport are 3 × 2 / 1080; multiplying by
// clip.w cancels the later perspective divide. A normal with no screen direction leaves the vertex
// in place, which avoids dividing by zero.
inline constexpr const char* kOutlineVS = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 4) in vec4 i_m0;
layout(location = 5) in vec4 i_m1;
layout(location = 6) in vec4 i_m2;
layout(location = 7) in vec4 i_m3;
uniform float u_width;
void main() {
  mat4 m = mat4(i_m0, i_m1, i_m2, i_m3);
  vec4 clip = u_viewProj * (m * vec4(a_pos, 1.0));
  vec3 nw = normalize(transpose(inverse(mat3(m))) * a_normal);
  vec2 dir = (u_viewProj * vec4(nw, 0.0)).xy;
  float len = length(dir);
  if (len > 1e-6) clip.xy += dir / len * u_width * 2.0 * u_viewport.zw * clip.w;
  gl_Position = clip;
}
)";

inline constexpr const char* kColorFS = R"(
uniform vec4 u_color;
out vec4 o_color;
void main() { o_color = u_color; }
)";

// Needs no vertex buffer: vertices 0, 1 and 2 land on (-1,-1), (3,-1) and (-1,3), one triangle
// that covers the whole screen. With z equal to w the depth is exactly 1, so a depth test against
// a buffer cleared to 1 must accept equal values.
inline constexpr const char* kSkyVS = R"(
out vec2 v_ndc;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  v_ndc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel on the far plane and takes the direction from the camera. Powers below 1
// make the colour leave the horizon quickly: at y = 0.1 the upper blend is already about 0.28. The
// sun is a wide glow plus a tight disc, both scaled by u_skyBottom.w, so 0 removes them.
inline constexpr const char* kSkyFS = R"(
in vec2 v_ndc;
out vec4 o_color;
void main() {
  vec4 p = u_invViewProj * vec4(v_ndc, 1.0, 1.0);
  vec3 dir = normalize(p.xyz / p.w - u_cameraPos.xyz);
  float y = dir.y;
  vec3 c = y > 0.0 ? mix(u_skyHorizon.rgb, u_skyTop.rgb, pow(y, 0.55)) : mix(u_skyHorizon.rgb, u_skyBottom.rgb, pow(-y, 0.45));
  float sun = max(dot(dir, u_lightDir.xyz), 0.0);
  c += u_lightColor.rgb * (pow(sun, 12.0) * 0.22 + pow(sun, 600.0) * 0.9) * u_skyBottom.w;
  // Dither against banding in the long, smooth gradient.
  float n = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453);
  o_color = vec4(c + (n - 0.5) / 255.0, 1.0);
}
)";

// Positions arrive already in world space, so there is no instance matrix.
inline constexpr const char* kParticleVS = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
out vec2 v_uv;
out vec4 v_color;
out vec3 v_world;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_world = a_pos;
  gl_Position = u_viewProj * vec4(a_pos, 1.0);
}
)";

// Fog grows with the square of the distance fraction, so halfway it is 0.25 where meshes get 0.5.
// Only the colour is fogged; alpha keeps its value.
inline constexpr const char* kParticleFS = R"(
uniform sampler2D u_tex;
uniform vec4 u_color;
in vec2 v_uv;
in vec4 v_color;
in vec3 v_world;
out vec4 o_color;
void main() {
  vec4 c = texture(u_tex, v_uv) * v_color * u_color;
  if (u_fogColor.w > 0.5) {
    float d = length(u_cameraPos.xyz - v_world);
    float f = clamp((d - u_fogParams.x) / max(u_fogParams.y - u_fogParams.x, 1e-3), 0.0, 1.0);
    c.rgb = mix(c.rgb, u_fogColor.rgb, f * f);
  }
  o_color = c;
}
)";

// Maps pixels to clip space: on a 1080-wide screen x = 540 gives 0. Nothing flips y, so 0 is the
// bottom edge.
inline constexpr const char* kUiVS = R"(
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_params;
layout(location = 4) in vec2 a_local;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_params;
out vec2 v_local;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_params = a_params;
  v_local = a_local;
  gl_Position = vec4(a_pos / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// v_params.x picks the mode, rounded because interpolation can leave it just off a whole number.
// Mode 1 reads a distance field from the texture's alpha, with the edge at y and extra softness in
// z; fwidth keeps the edge sharp at any scale. Mode 2 cuts a rounded box with radius y and half
// size zw, v_local being measured from its centre. For half size 50 × 20, a radius of 30 is cut to
// 20, and the point (50, 0) gets distance 0 and half coverage. Other modes draw the tinted
// texture.
inline constexpr const char* kUiFS = R"(
uniform sampler2D u_tex;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_params;
in vec2 v_local;
out vec4 o_color;
void main() {
  vec4 t = texture(u_tex, v_uv);
  int mode = int(v_params.x + 0.5);
  vec4 c;
  if (mode == 1) {
    float d = t.a;
    float w = max(fwidth(d) * 0.7, 1e-4) + v_params.z;
    c = vec4(v_color.rgb, v_color.a * smoothstep(v_params.y - w, v_params.y + w, d));
  } else if (mode == 2) {
    vec2 half_ = v_params.zw;
    float r = min(v_params.y, min(half_.x, half_.y));
    vec2 q = abs(v_local) - half_ + r;
    float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    c = t * v_color;
    c.a *= clamp(0.5 - dist, 0.0, 1.0);
  } else {
    c = t * v_color;
  }
  o_color = c;
}
)";

}  // namespace engine::render_detail
