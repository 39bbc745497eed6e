// The GL ES 3 backend: mesh and texture uploads, the shadow, scene, effect, outline and 2D passes.
#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/DriverAllocations.h"
#include "engine/render/DrawList.h"
#include "engine/render/Light.h"
#include "engine/render/OutlineBridge.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Shaders.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

using namespace render_detail;

namespace {

// Copied byte for byte into the uniform buffer behind the shaders' "Frame" block, so order and
// sizes must match it. Members are whole groups of four floats, which leaves no padding to differ.
// FillFrame uses spare fourth components for extras: time in cameraPos, the shadow switch in
// lightDir, shadow strength in lightColor, the fog switch in fogColor and the sun glow in
// skyBottom.
struct FrameUniforms {
  float viewProj[16];
  float lightViewProj[16];
  float invViewProj[16];
  float cameraPos[4];
  float lightDir[4];
  float lightColor[4];
  float ambientSky[4];
  float ambientEquator[4];
  float ambientGround[4];
  float fogColor[4];
  float fogParams[4];
  float skyTop[4];
  float skyHorizon[4];
  float skyBottom[4];
  float viewport[4];
};

// GL copy of one mesh, cached under the mesh's address. `version` tells when the data changed, and
// `owner` tells when the mesh died, which matters because a new mesh may be allocated at the same
// address.
struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLuint outlineVao = 0, smoothVbo = 0;  // made on first outline
  GLsizei indexCount = 0;
  uint64_t version = 0;
  std::weak_ptr<MeshData> owner;
  bool hasColors = false;
};

// Follows the same address, version and owner scheme as GpuMesh.
struct GpuTexture {
  GLuint id = 0;
  uint64_t version = 0;
  std::weak_ptr<Texture> owner;
};

struct Program {
  // What to build it from; it is compiled on the first draw that needs it.
  const char* name = "";
  const char* vs = nullptr;
  const char* fs = nullptr;
  const char* defines = "";
  bool frameBlock = false;
  // Stays set for the life of the State, so a program that did not build is not compiled again at
  // the next draw.
  bool failed = false;
  GLuint id = 0;
  // GL ignores a uniform call with location -1, so drawing code may set a uniform the variant does
  // not have.
  GLint uvST = -1, color = -1, emission = -1, params = -1, tex = -1, shadowMap = -1, matrix = -1, width = -1, screen = -1;
};

/// Vertex of particles and trails.
struct FxVertex {
  float pos[3];
  float uv[2];
  float color[4];
};

// A range of the frame's shared effect indices with one material. The material is a plain pointer,
// used by DrawFx within the same RenderCamera call.
struct FxDraw {
  const Material* material;
  uint32_t firstIndex, indexCount;
  float depth;
};

// Everything the backend keeps between calls. Init creates it and Shutdown deletes it, along with
// the GL objects it names.
struct State {
  bool ready = false;
  bool enabled = true;
  int width = 1, height = 1;
  int samples = -1;  // below 0: chosen for the driver at Init
  int shadowSize = 2048;
  bool softwareGl = false;
  // The scene is drawn straight into the window's framebuffer unless it is multisampled (or the window's lacks
  // depth or stencil): then into our own, resolved once into the window's.
  GLuint fbo = 0, colorRb = 0, depthRb = 0;
  GLuint resolveFbo = 0, resolveRb = 0;  // only when the window's format refuses a multisampled resolve
  bool directResolve = true, resolveProbed = false;
  // With target 0 frames go straight to the window. With our own fbo, `presented` is 0 when the
  // multisampled picture resolves into the window, resolveFbo when it takes the detour, and fbo
  // itself when it has a single sample.
  GLuint target = 0;     // the framebuffer frames are drawn into
  GLuint presented = 0;  // the framebuffer that holds the finished frame (read back from it)
  // Size and sample count the targets were built for. The starting values match no real setting,
  // so the first EnsureTargets builds them.
  int fboW = 0, fboH = 0, fboSamples = -1;
  bool windowHasDepthStencil = true;
  GLuint shadowFbo = 0, shadowTex = 0;
  int shadowTexSize = 0;
  GLuint frameUbo = 0;
  GLuint instanceVbo = 0;
  size_t instanceBytes = 0;
  GLuint fxVao = 0, fxVbo = 0, fxIbo = 0;
  GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
  GLuint emptyVao = 0;
  Program lit, litCutout, unlit, unlitCutout, water, depth, outline, color, sky, particle, ui;
  // Keyed by plain address, so a lookup counts as a hit only after the entry's owner and version
  // are checked.
  std::unordered_map<const MeshData*, GpuMesh> meshes;
  std::unordered_map<const Texture*, GpuTexture> textures;
  SceneDrawList list;
  std::vector<FxVertex> fxVerts;
  std::vector<uint32_t> fxIdx;
  std::vector<FxDraw> fxDraws;
  std::vector<OutlineDraw> outlines;
  std::vector<DrawInstance> outlineInstances;
  // Scratch kept across frames, so a steady frame allocates nothing on our side.
  std::vector<Camera*> cameras;
  std::vector<std::pair<float, size_t>> particleOrder;
  std::vector<Vec3> trailPositions;
  std::vector<float> trailAges;
  std::vector<std::pair<MeshPtr, uint32_t>> outlineDraws;
  // Capacities of the streamed buffers: they grow, and are otherwise rewritten in place, so the driver does
  // not allocate new storage every frame.
  size_t fxVboBytes = 0, fxIboBytes = 0, uiVboBytes = 0, uiIboBytes = 0;
  bool frameUboSized = false;
  RenderStats stats;
  uint64_t frame = 0;
};

// Null until Init succeeds in reading a fitting GL version, and again after Shutdown; the public
// setters test it first.
State* g = nullptr;

GLuint Compile(GLenum type, const std::string& src, const char* name, std::string* error) {
  GLuint s = glCreateShader(type);
  const char* p = src.c_str();
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  // On failure the shader is deleted here and 0 returned, so the caller has nothing to free for
  // it.
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof(log), nullptr, log);
    if (error) *error = std::string("shader ") + name + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") + ": " + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

bool Link(Program& p, std::string* error) {
  const char *name = p.name, *vs = p.vs, *fs = p.fs;
  const bool frameBlock = p.frameBlock;
  // The version directive has to come first in GLSL source, so the variant's defines and the
  // shared block follow it, ahead of the shader body.
  std::string head = std::string("#version 300 es\nprecision highp float;\nprecision highp int;\n") + p.defines;
  if (frameBlock) head += kFrameBlock;
  GLuint v = Compile(GL_VERTEX_SHADER, head + vs, name, error);
  if (!v) return false;
  GLuint f = Compile(GL_FRAGMENT_SHADER, head + fs, name, error);
  if (!f) {
    glDeleteShader(v);
    return false;
  }
  p.id = glCreateProgram();
  glAttachShader(p.id, v);
  glAttachShader(p.id, f);
  glLinkProgram(p.id);
  // Shaders attached to a program are only flagged by this call and go away with the program, so
  // it is right on both the success and the failure path.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p.id, sizeof(log), nullptr, log);
    if (error) *error = std::string("shader ") + name + " (link): " + log;
    glDeleteProgram(p.id);
    p.id = 0;
    return false;
  }
  if (frameBlock) {
    GLuint block = glGetUniformBlockIndex(p.id, "Frame");
    // Binding point 0 is where RenderCamera attaches the frame buffer object; the two numbers must
    // agree.
    if (block != GL_INVALID_INDEX) glUniformBlockBinding(p.id, block, 0);
  }
  p.uvST = glGetUniformLocation(p.id, "u_uvST");
  p.color = glGetUniformLocation(p.id, "u_color");
  p.emission = glGetUniformLocation(p.id, "u_emission");
  p.params = glGetUniformLocation(p.id, "u_params");
  p.tex = glGetUniformLocation(p.id, "u_tex");
  p.shadowMap = glGetUniformLocation(p.id, "u_shadowMap");
  p.matrix = glGetUniformLocation(p.id, "u_matrix");
  p.width = glGetUniformLocation(p.id, "u_width");
  p.screen = glGetUniformLocation(p.id, "u_screen");
  // Sampler units are part of the program's state, so they are set once here: unit 0 for the
  // material's texture, unit 1 for the shadow map. Setting them needs the program to be current.
  glUseProgram(p.id);
  if (p.tex >= 0) glUniform1i(p.tex, 0);
  if (p.shadowMap >= 0) glUniform1i(p.shadowMap, 1);
  return true;
}

/// Makes `p` current, compiling it first when no draw has needed it yet: a software driver keeps every
/// compiled program's code and state in its heap, and a level shows only some of the variants.
const Program& Use(Program& p) {
  if (!p.id && !p.failed) {
    std::string err;
    if (!Link(p, &err)) {
      p.failed = true;  // logged once, not at every draw
      spdlog::error("render: {}", err);
    } else {
      spdlog::debug("render: compiled the {} program", p.name);
    }
  }
  glUseProgram(p.id);
  return p;
}

void CopyMat(float* dst, const Mat4& m) { std::memcpy(dst, m.Data(), 16 * sizeof(float)); }
// The colour's own alpha is dropped; the fourth slot takes `w`, and `scale` applies to the three
// colour channels alone.
void Copy4(float* dst, Color c, float scale = 1, float w = 0) {
  dst[0] = c.r * scale; dst[1] = c.g * scale; dst[2] = c.b * scale; dst[3] = w;
}

GpuMesh* Upload(const MeshPtr& mesh) {
  // Callers treat null as nothing to draw, so a mesh without vertices or indices is skipped
  // without a GL object being made.
  if (!mesh || mesh->positions.empty() || mesh->indices.empty()) return nullptr;
  GpuMesh& gm = g->meshes[mesh.get()];
  // The owner test catches a dead mesh whose address and version number both happen to match the
  // new one.
  if (gm.vao && gm.version == mesh->version && !gm.owner.expired()) return &gm;
  if (!gm.vao) {
    glGenVertexArrays(1, &gm.vao);
    glGenBuffers(1, &gm.vbo);
    glGenBuffers(1, &gm.ibo);
  }
  gm.owner = mesh;
  gm.version = mesh->version;
  const size_t n = mesh->positions.size();
  // Colours count only when there is one per vertex; otherwise DrawBatchMesh feeds constant white.
  gm.hasColors = mesh->colors.size() == n;
  // Twelve floats per vertex: position at 0, normal at 3, uv at 6 and colour at 8, giving a stride
  // of 48 bytes. Missing normals become straight up and missing uvs zero, so the layout is the
  // same for every mesh.
  std::vector<float> v(n * 12);
  for (size_t i = 0; i < n; ++i) {
    float* o = &v[i * 12];
    Vec3 p = mesh->positions[i];
    Vec3 nn = i < mesh->normals.size() ? mesh->normals[i] : Vec3{0, 1, 0};
    Vec2 uv = i < mesh->uvs.size() ? mesh->uvs[i] : Vec2{};
    Color c = gm.hasColors ? mesh->colors[i] : Color::White();
    o[0] = p.x; o[1] = p.y; o[2] = p.z; o[3] = nn.x; o[4] = nn.y; o[5] = nn.z;
    o[6] = uv.x; o[7] = uv.y; o[8] = c.r; o[9] = c.g; o[10] = c.b; o[11] = c.a;
  }
  // Bound before the buffers, because the index buffer binding and the attribute pointers are
  // recorded in the vertex array.
  glBindVertexArray(gm.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gm.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gm.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh->indices.size() * 4), mesh->indices.data(), GL_STATIC_DRAW);
  const GLsizei stride = 12 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
  gm.indexCount = GLsizei(mesh->indices.size());
  // The outline's vertices came from the old positions and normals, so they are dropped here and
  // OutlineVao builds them anew when next asked.
  if (gm.outlineVao) {
    glDeleteVertexArrays(1, &gm.outlineVao);
    glDeleteBuffers(1, &gm.smoothVbo);
    gm.outlineVao = gm.smoothVbo = 0;
  }
  glBindVertexArray(0);
  return &gm;
}

// Outlines push vertices out along normals averaged over coincident corners, so hard-edged meshes grow a
// closed shell instead of splitting at their corners.
GLuint OutlineVao(GpuMesh& gm, const MeshData& mesh) {
  if (gm.outlineVao) return gm.outlineVao;
  const size_t n = mesh.positions.size();
  std::unordered_map<uint64_t, Vec3> sum;
  // Rounds a position to thousandths and packs 21 bits per axis, so corners that differ by float
  // noise usually meet in one entry. 0.5 becomes 500 and -0.001 becomes 0x1fffff. Coordinates
  // 2097.152 units apart on an axis give the same bits.
  auto key = [](Vec3 p) {
    auto q = [](float f) { return uint64_t(int64_t(std::lround(f * 1000.0f)) & 0x1fffff); };
    return q(p.x) | (q(p.y) << 21) | (q(p.z) << 42);
  };
  // Sums are enough: normalising them below gives the direction of the average without a count.
  for (size_t i = 0; i < n; ++i) sum[key(mesh.positions[i])] += i < mesh.normals.size() ? mesh.normals[i] : Vec3{};
  std::vector<float> v(n * 6);
  for (size_t i = 0; i < n; ++i) {
    Vec3 p = mesh.positions[i], s = sum[key(p)].Normalized();
    float* o = &v[i * 6];
    o[0] = p.x; o[1] = p.y; o[2] = p.z; o[3] = s.x; o[4] = s.y; o[5] = s.z;
  }
  glGenVertexArrays(1, &gm.outlineVao);
  glGenBuffers(1, &gm.smoothVbo);
  glBindVertexArray(gm.outlineVao);
  glBindBuffer(GL_ARRAY_BUFFER, gm.smoothVbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
  // Shares the mesh's index buffer, so the outline vertices must keep the mesh's order and number.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gm.ibo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glBindVertexArray(0);
  return gm.outlineVao;
}

GLuint TextureId(const TexturePtr& tex) {
  // An unset texture is drawn as white, which leaves the material's colour unchanged when the two
  // are multiplied.
  const TexturePtr& t = tex ? tex : TextureLibrary::White();
  if (!t || t->width <= 0 || t->height <= 0) return 0;
  // The cache is asked before the pixels are looked at, since ReleasePixels may have dropped them
  // after an earlier upload.
  if (auto it = g->textures.find(t.get());
      it != g->textures.end() && it->second.id && it->second.version == t->version && !it->second.owner.expired())
    return it->second.id;
  // Loading from disk may have been put off until now; decoding has to come before the size check,
  // which would otherwise find no pixels.
  if (!t->pendingFile.empty()) t->Decode();
  if (t->pixels.size() < size_t(t->width) * size_t(t->height) * 4) return 0;
  GpuTexture& gt = g->textures[t.get()];
  // A changed texture keeps its GL name, and glTexImage2D below replaces the storage behind it.
  if (!gt.id) glGenTextures(1, &gt.id);
  gt.owner = t;
  gt.version = t->version;
  glBindTexture(GL_TEXTURE_2D, gt.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t->pixels.data());
  GLint wrap = t->wrap == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  // Mipmaps are built from the level just uploaded, and only for Trilinear; the mipmapped filter
  // on a texture without them would leave it incomplete.
  bool mips = t->filter == Texture::Filter::Trilinear;
  if (mips) glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  t->filter == Texture::Filter::Point ? GL_NEAREST : (mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t->filter == Texture::Filter::Point ? GL_NEAREST : GL_LINEAR);
  // The driver holds its own copy now: a second one of every decoded sprite is what a window's run would keep.
  t->ReleasePixels();
  return gt.id;
}

// Frees the GL copies of meshes and textures whose owners are gone. The engine objects do not call
// back when they die, so RenderFrame sweeps every 300 frames and Shutdown once more.
void CollectGarbage() {
  for (auto it = g->meshes.begin(); it != g->meshes.end();) {
    if (!it->second.owner.expired()) { ++it; continue; }
    GpuMesh& m = it->second;
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    if (m.outlineVao) { glDeleteVertexArrays(1, &m.outlineVao); glDeleteBuffers(1, &m.smoothVbo); }
    // erase hands back the next entry, so the loop advances without touching the removed one.
    it = g->meshes.erase(it);
  }
  for (auto it = g->textures.begin(); it != g->textures.end();) {
    if (!it->second.owner.expired()) { ++it; continue; }
    glDeleteTextures(1, &it->second.id);
    it = g->textures.erase(it);
  }
}

void FreeSceneTargets() {
  if (g->fbo) {
    glDeleteFramebuffers(1, &g->fbo);
    glDeleteRenderbuffers(1, &g->colorRb);
    glDeleteRenderbuffers(1, &g->depthRb);
  }
  if (g->resolveFbo) {
    glDeleteFramebuffers(1, &g->resolveFbo);
    glDeleteRenderbuffers(1, &g->resolveRb);
  }
  // The zeros matter: they mark the targets as absent for the next call, and Present compares
  // resolveFbo with `presented`.
  g->fbo = g->colorRb = g->depthRb = g->resolveFbo = g->resolveRb = 0;
}

// Takes the current drawable size, so it must be made again after a resize. EnsureTargets does
// that once directResolve is off; Present calls it the first time the window refuses.
void MakeResolveTarget() {
  glGenFramebuffers(1, &g->resolveFbo);
  glGenRenderbuffers(1, &g->resolveRb);
  glBindRenderbuffer(GL_RENDERBUFFER, g->resolveRb);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, g->width, g->height);
  glBindFramebuffer(GL_FRAMEBUFFER, g->resolveFbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, g->resolveRb);
  g->presented = g->resolveFbo;
}

void EnsureTargets() {
  // Setters only store the wanted size and samples; this comparison applies them at the start of
  // the next frame.
  if (g->fboW != g->width || g->fboH != g->height || g->fboSamples != g->samples) {
    FreeSceneTargets();
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // A request of 1 counts as no multisampling, and larger ones are held to the driver's limit: 8
    // with a maximum of 4 gives 4.
    int s = std::min(g->samples > 1 ? g->samples : 0, int(maxSamples));
    if (s == 0 && g->windowHasDepthStencil) {
      g->target = g->presented = 0;
    } else {
      glGenFramebuffers(1, &g->fbo);
      glGenRenderbuffers(1, &g->colorRb);
      glGenRenderbuffers(1, &g->depthRb);
      glBindRenderbuffer(GL_RENDERBUFFER, g->colorRb);
      // With s = 0 this makes ordinary single-sampled storage, the case of a window without enough
      // depth or stencil bits.
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_RGBA8, g->width, g->height);
      glBindRenderbuffer(GL_RENDERBUFFER, g->depthRb);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH24_STENCIL8, g->width, g->height);
      glBindFramebuffer(GL_FRAMEBUFFER, g->fbo);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, g->colorRb);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, g->depthRb);
      if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        spdlog::error("render: the {}x{} scene framebuffer ({} samples) is incomplete", g->width, g->height, s);
      g->target = g->fbo;
      g->presented = s > 0 ? 0 : g->fbo;
      // Multisampled blits may not convert formats, and the window's format is the driver's choice: when the
      // window refuses the resolve, resolve into an RGBA8 buffer of our own and copy that.
      if (s > 0 && !g->directResolve) MakeResolveTarget();
    }
    g->fboW = g->width;
    g->fboH = g->height;
    // Remembers the requested count, not the limited one. Storing 4 for a request of 8 would look
    // like a change at each frame and rebuild the targets every time.
    g->fboSamples = g->samples;
  }
  if (g->shadowTexSize != g->shadowSize) {
    if (!g->shadowFbo) {
      glGenFramebuffers(1, &g->shadowFbo);
      glGenTextures(1, &g->shadowTex);
    }
    glBindTexture(GL_TEXTURE_2D, g->shadowTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, g->shadowSize, g->shadowSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling then compares a reference depth with the stored one and, with linear filtering,
    // blends the results of neighbouring texels. ES 3 does not allow linear filtering of a depth
    // texture without this mode.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, g->shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, g->shadowTex, 0);
    // The map has depth only, so colour output and reading are switched off for this framebuffer.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    g->shadowTexSize = g->shadowSize;
  }
}

/// Writes `bytes` at the start of the buffer bound to `target`, growing its storage only when it is too small.
void StreamInto(GLenum target, size_t& capacity, const void* data, size_t bytes) {
  // Capacity must belong to the buffer that is bound. From 1000 bytes, a need of 1200 grows it to
  // 2000 and a need of 3000 to 3000; doubling keeps a slowly growing load from reallocating each
  // frame.
  if (bytes > capacity) {
    capacity = std::max(bytes, capacity * 2);
    glBufferData(target, GLsizeiptr(capacity), nullptr, GL_STREAM_DRAW);
  }
  if (bytes) glBufferSubData(target, 0, GLsizeiptr(bytes), data);
}

// Points attributes 4 to 8 of the bound vertex array at the four matrix columns and the tint,
// advancing once per instance. ES 3.0 has no base instance parameter, so the batch's start goes
// into the offset: instance 3, column 2 is at 3 * 80 + 2 * 16 = 272.
void BindInstances(uint32_t first) {
  const GLsizei stride = sizeof(DrawInstance);
  glBindBuffer(GL_ARRAY_BUFFER, g->instanceVbo);
  for (int i = 0; i < 5; ++i) {
    GLuint loc = GLuint(4 + i);
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(size_t(first) * stride + size_t(i) * 16));
    glVertexAttribDivisor(loc, 1);
  }
}

// Overwrites the single instance buffer from the start. Batches hold indices into the list
// uploaded last, so whoever uploads another list must put the old one back before more of its
// batches are drawn.
void UploadInstances(const std::vector<DrawInstance>& inst) {
  size_t bytes = inst.size() * sizeof(DrawInstance);
  glBindBuffer(GL_ARRAY_BUFFER, g->instanceVbo);
  if (bytes > g->instanceBytes) {
    g->instanceBytes = std::max(bytes, g->instanceBytes * 2);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(g->instanceBytes), nullptr, GL_STREAM_DRAW);
  }
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), inst.data());
}

// The caller has made the program current and uploaded the instances. The mesh is uploaded here on
// first use, and an override swaps in the outline's vertex array while the index count stays the
// mesh's.
void DrawBatchMesh(const DrawBatch& b, GLuint vaoOverride = 0) {
  GpuMesh* gm = Upload(b.mesh);
  if (!gm) return;
  glBindVertexArray(vaoOverride ? vaoOverride : gm->vao);
  // With the array switched off, attribute 3 takes the constant white instead. Outline arrays have
  // no colour attribute and are left alone.
  if (!vaoOverride && !gm->hasColors) {
    glDisableVertexAttribArray(3);
    glVertexAttrib4f(3, 1, 1, 1, 1);
  }
  BindInstances(b.firstInstance);
  glDrawElementsInstanced(GL_TRIANGLES, gm->indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(b.instanceCount));
  // The switch is stored in the mesh's vertex array, so it is put back as Upload left it.
  if (!vaoOverride && !gm->hasColors) glEnableVertexAttribArray(3);
  ++g->stats.drawCalls;
  // 36 indices drawn 10 times count as 12 * 10 = 120 triangles.
  g->stats.triangles += gm->indexCount / 3 * int(b.instanceCount);
}

// Picks by shader kind, with a separate variant for cutout materials. Water has a single program,
// and a particle material on a mesh is drawn unlit.
Program& ProgramFor(const Material& m) {
  bool cut = m.renderMode == BlendMode::Cutout;
  switch (m.shader) {
    case ShaderKind::Unlit:
    case ShaderKind::Particle: return cut ? g->unlitCutout : g->unlit;
    case ShaderKind::Water: return g->water;
    default: return cut ? g->litCutout : g->lit;
  }
}

void SetBlend(BlendMode mode) {
  if (mode == BlendMode::Transparent) {
    glEnable(GL_BLEND);
    // Alpha uses its own factors so that an opaque target stays opaque: a source of 0.25 over 1
    // gives 0.25 + 1 * 0.75 = 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  } else if (mode == BlendMode::Additive) {
    glEnable(GL_BLEND);
    // Light is added to the colour while the target's alpha is kept as it was.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  } else {
    glDisable(GL_BLEND);
  }
}

// Draws batches in the given order, changing program and material state only where it differs from
// the batch before. The sort in BuildDrawList is what makes such runs likely for opaque meshes.
void DrawMeshBatches(const std::vector<DrawBatch>& batches, bool transparent) {
  const Program* current = nullptr;
  const Material* currentMat = nullptr;
  for (const DrawBatch& b : batches) {
    const Material& m = *b.material;
    Program& p = ProgramFor(m);
    if (&p != current) {
      Use(p);
      current = &p;
      // Uniform values belong to a program, so after a switch the material must be sent again even
      // if it is the same one.
      currentMat = nullptr;
    }
    if (&m != currentMat) {
      currentMat = &m;
      glUniform4f(p.uvST, m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x, m.mainTextureOffset.y);
      glUniform4f(p.color, m.color.r, m.color.g, m.color.b, m.color.a);
      glUniform4f(p.emission, m.emissionColor.r, m.emissionColor.g, m.emissionColor.b, 0);
      // Unit 0 must be active before TextureId runs: an upload binds to the active unit and would
      // otherwise replace the shadow map on unit 1.
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, TextureId(m.mainTexture));
      if (m.doubleSided) glDisable(GL_CULL_FACE);
      else glEnable(GL_CULL_FACE);
      if (transparent) SetBlend(m.renderMode);
    }
    // Sent per batch, as two batches of one material can differ in receiveShadows.
    glUniform4f(p.params, m.smoothness, m.alphaCutoff, b.receiveShadows ? 1.0f : 0.0f, 0);
    DrawBatchMesh(b);
  }
  // A double-sided material may have been last; later passes expect culling to be on.
  glEnable(GL_CULL_FACE);
}

// Corners come as lower left, lower right, upper right, upper left. With 8 vertices already stored
// the two triangles are 8, 9, 10 and 8, 10, 11.
void AddFxQuad(const Vec3 (&c)[4], const Color& col) {
  auto base = uint32_t(g->fxVerts.size());
  static const float uvs[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  for (int i = 0; i < 4; ++i)
    g->fxVerts.push_back({{c[i].x, c[i].y, c[i].z}, {uvs[i][0], uvs[i][1]}, {col.r, col.g, col.b, col.a}});
  g->fxIdx.insert(g->fxIdx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Turns particles and trails into world-space triangles facing this camera, so the result holds
// for one camera only. Each system or trail adds one FxDraw over the shared arrays, which DrawFx
// then sorts and draws.
void BuildParticles(const Camera& cam, RenderWorld& world) {
  const Mat4 view = cam.worldToCameraMatrix();
  // The rows of the view matrix's rotation are the camera's axes in world space.
  const Vec3 right{view.m[0][0], view.m[1][0], view.m[2][0]};
  const Vec3 up{view.m[0][1], view.m[1][1], view.m[2][1]};
  const Vec3 fwd{view.m[0][2], view.m[1][2], view.m[2][2]};
  const Vec3 camPos = cam.transform()->position();
  const double now = Engine::Current() ? Engine::Current()->time() : 0.0;
  std::vector<std::pair<float, size_t>>& order = g->particleOrder;
  world.particleSystems.ForEach([&](ParticleSystem* ps) {
    if (!ps->IsActiveAndEnabled() || ps->particleCount() == 0) return;
    if (!(cam.cullingMask & (1 << (ps->gameObject()->layer() & 31)))) return;
    const Transform* t = ps->transform();
    const bool local = ps->simulationSpace == ParticleSystem::SimulationSpace::Local;
    const Material& mat = ps->drawMaterial();
    auto first = uint32_t(g->fxIdx.size());
    // Back to front within the system, for alpha blending.
    order.clear();
    const auto& parts = ps->particles();
    for (size_t i = 0; i < parts.size(); ++i) {
      Vec3 w = local ? t->TransformPoint(parts[i].position) : parts[i].position;
      order.push_back({Dot(w - camPos, fwd), i});
    }
    // Additive particles give the same sum in whatever order, so the sort is spared for them.
    if (mat.renderMode == BlendMode::Transparent)
      std::sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first > b.first; });
    for (auto& [depth, i] : order) {
      const auto& p = parts[i];
      // Depth is measured along the view direction, so this also drops particles behind the
      // camera.
      if (depth < cam.nearClipPlane) continue;
      Vec3 w = local ? t->TransformPoint(p.position) : p.position;
      float size = ParticleSizeAt(*ps, p) * 0.5f;
      Color col = ParticleColorAt(*ps, p);
      float a = p.rotation * kDeg2Rad;
      // Turns the quad's axes within the screen plane: at 90 degrees r becomes the camera's up and
      // u its left.
      Vec3 r = right * std::cos(a) + up * std::sin(a), u = up * std::cos(a) - right * std::sin(a);
      float sx = size, sy = size;
      if (ps->renderShape == ParticleSystem::RenderShape::Confetti) {
        // Paper flips: the quad narrows and darkens as it turns edge-on.
        float flip = std::cos((p.age * ps->flutter + p.seed) * 2 * kPi);
        // Face on, the flip is 1 and the quad has full width and brightness. Edge on, it is 0,
        // leaving 15% of the width and 70% of the brightness, so a piece does not vanish.
        sx *= std::max(std::fabs(flip), 0.15f);
        sy *= 0.6f;
        float shade = 0.7f + 0.3f * std::fabs(flip);
        col = {col.r * shade, col.g * shade, col.b * shade, col.a};
      } else if (ps->renderShape == ParticleSystem::RenderShape::Stretched) {
        Vec3 v = local ? t->TransformDirection(p.velocity) : p.velocity;
        // Removes the part of the velocity along the view. What remains is the motion seen on
        // screen, and the quad's long side follows it.
        Vec3 along = v - fwd * Dot(v, fwd);
        float len = along.Length();
        // A particle at rest, or moving straight along the view, has no direction to stretch in
        // and keeps the plain quad.
        if (len > 1e-4f) {
          u = along / len;
          r = Cross(fwd, u).Normalized();
          // At an on-screen speed of 10 the quad is 1 + 1.5 = 2.5 times as long.
          sy = size * (1 + len * 0.15f);
        }
      }
      Vec3 c[4] = {w - r * sx - u * sy, w + r * sx - u * sy, w + r * sx + u * sy, w - r * sx + u * sy};
      AddFxQuad(c, col);
    }
    uint32_t count = uint32_t(g->fxIdx.size()) - first;
    // The whole system is sorted by its transform's position, not by its particles, so two
    // overlapping systems do not interleave.
    if (count) g->fxDraws.push_back({&mat, first, count, Dot(t->position() - camPos, fwd)});
    g->stats.particles += ps->particleCount();
  });

  world.trails.ForEach([&](TrailRenderer* tr) {
    if (!tr->IsActiveAndEnabled()) return;
    const auto& pts = tr->points();
    std::vector<Vec3>& pos = g->trailPositions;
    std::vector<float>& age = g->trailAges;
    pos.clear();
    age.clear();
    for (auto& p : pts) {
      pos.push_back(p.position);
      age.push_back(float(now - p.born));
    }
    Vec3 head = tr->transform()->position();
    // Recorded points lag behind the object, so the ribbon is extended to where it is now. A head
    // on top of the last point is left out, as it would add a segment without length.
    if (tr->emitting && (pos.empty() || Distance(pos.back(), head) > 1e-4f)) {
      pos.push_back(head);
      age.push_back(0);
    }
    // One point makes no ribbon, and the division by size - 1 below needs at least two.
    if (pos.size() < 2) return;
    const Material& mat = tr->drawMaterial();
    auto first = uint32_t(g->fxIdx.size());
    auto base = uint32_t(g->fxVerts.size());
    for (size_t i = 0; i < pos.size(); ++i) {
      // Uses the neighbours on both sides, so the ribbon bends smoothly; at either end the point
      // itself stands in for the missing neighbour.
      Vec3 tan = pos[std::min(i + 1, pos.size() - 1)] - pos[i > 0 ? i - 1 : 0];
      // Perpendicular to both the path and the line to the camera, which turns the ribbon's flat
      // side to the viewer.
      Vec3 side = Cross(tan, camPos - pos[i]).Normalized() * (tr->WidthAt(age[i]) * 0.5f);
      Color col = tr->ColorAt(age[i]);
      col = {col.r * tr->color.r, col.g * tr->color.g, col.b * tr->color.b, col.a * tr->color.a};
      float v = float(i) / float(pos.size() - 1);
      Vec3 a = pos[i] - side, b = pos[i] + side;
      g->fxVerts.push_back({{a.x, a.y, a.z}, {0, v}, {col.r, col.g, col.b, col.a}});
      g->fxVerts.push_back({{b.x, b.y, b.z}, {1, v}, {col.r, col.g, col.b, col.a}});
    }
    // Each point owns two vertices, so segment i joins pairs i and i + 1. With base 0 and i = 1
    // the triangles are 2, 3, 5 and 2, 5, 4.
    for (uint32_t i = 0; i + 1 < pos.size(); ++i) {
      uint32_t a = base + 2 * i;
      g->fxIdx.insert(g->fxIdx.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
    g->fxDraws.push_back({&mat, first, uint32_t(g->fxIdx.size()) - first, Dot(tr->bounds().center - camPos, fwd)});
  });
}

void DrawFx() {
  if (g->fxDraws.empty()) return;
  // Far draws go first so that nearer ones blend over them; the stable sort keeps equal depths
  // from swapping between frames.
  std::stable_sort(g->fxDraws.begin(), g->fxDraws.end(), [](const FxDraw& a, const FxDraw& b) { return a.depth > b.depth; });
  // The vertex array must be bound before the index buffer, whose binding it records.
  glBindVertexArray(g->fxVao);
  glBindBuffer(GL_ARRAY_BUFFER, g->fxVbo);
  StreamInto(GL_ARRAY_BUFFER, g->fxVboBytes, g->fxVerts.data(), g->fxVerts.size() * sizeof(FxVertex));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->fxIbo);
  StreamInto(GL_ELEMENT_ARRAY_BUFFER, g->fxIboBytes, g->fxIdx.data(), g->fxIdx.size() * 4);
  Use(g->particle);
  // A billboard or ribbon may show either side. Depth is tested but not written, so effects vanish
  // behind solid meshes without cutting into one another.
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  for (const FxDraw& d : g->fxDraws) {
    const Material& m = *d.material;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureId(m.mainTexture));
    glUniform4f(g->particle.color, m.color.r, m.color.g, m.color.b, m.color.a);
    SetBlend(m.renderMode == BlendMode::Additive ? BlendMode::Additive : BlendMode::Transparent);
    glDrawElements(GL_TRIANGLES, GLsizei(d.indexCount), GL_UNSIGNED_INT, reinterpret_cast<void*>(size_t(d.firstIndex) * 4));
    ++g->stats.drawCalls;
    g->stats.triangles += int(d.indexCount / 3);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
}

// Returns true once it has outlines to handle, which tells the caller that the instance buffer may
// hold other data now. The depth program's matrix must already be the camera's.
bool DrawOutlines() {
  g->outlines.clear();
  CollectOutlines(g->outlines);
  if (g->outlines.empty()) return false;
  // Each outline: mark the object's pixels in the stencil, then draw its swollen shell where unmarked.
  glEnable(GL_STENCIL_TEST);
  glDisable(GL_CULL_FACE);
  for (const OutlineDraw& o : g->outlines) {
    if (o.width <= 0 || o.color.a <= 0) continue;
    g->outlineInstances.clear();
    std::vector<std::pair<MeshPtr, uint32_t>>& draws = g->outlineDraws;
    draws.clear();
    for (MeshRenderer* r : o.renderers) {
      const MeshPtr* mesh = r->drawMeshPtr();
      if (!mesh || !r->IsActiveAndEnabled()) continue;
      g->outlineInstances.emplace_back();
      DrawInstance& d = g->outlineInstances.back();
      std::memcpy(d.model, r->transform()->localToWorldMatrix().Data(), sizeof(d.model));
      d.tint[0] = d.tint[1] = d.tint[2] = d.tint[3] = 1;
      draws.push_back({*mesh, uint32_t(g->outlineInstances.size() - 1)});
    }
    if (draws.empty()) continue;
    UploadInstances(g->outlineInstances);
    // Marks from the previous outline would cut holes in this one's shell where the objects
    // overlap.
    glClear(GL_STENCIL_BUFFER_BIT);
    glStencilFunc(GL_ALWAYS, 1, 0xff);
    // Marks are written only where the depth test passes, so by default the hidden part of an
    // object stays unmarked.
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    // With the test off, the object is marked in full and its shell shows through whatever stands
    // in front.
    if (o.hidden) glDisable(GL_DEPTH_TEST);
    Use(g->depth);  // its matrix is the camera's (set by the caller)
    for (auto& [mesh, idx] : draws) {
      DrawBatch b;
      b.mesh = mesh;
      b.firstInstance = idx;
      b.instanceCount = 1;
      DrawBatchMesh(b);
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The shell covers the object as well, and this test leaves just the rim outside the marked
    // pixels.
    glStencilFunc(GL_NOTEQUAL, 1, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    Use(g->outline);
    glUniform1f(g->outline.width, o.width);
    glUniform4f(g->outline.color, o.color.r, o.color.g, o.color.b, o.color.a);
    SetBlend(o.color.a < 1 ? BlendMode::Transparent : BlendMode::Opaque);
    for (auto& [mesh, idx] : draws) {
      // The mesh was uploaded in the marking pass, so this is normally a cache lookup; OutlineVao
      // needs the entry.
      GpuMesh* gm = Upload(mesh);
      if (!gm) continue;
      DrawBatch b;
      b.mesh = mesh;
      b.firstInstance = idx;
      b.instanceCount = 1;
      DrawBatchMesh(b, OutlineVao(*gm, *mesh));
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // Undoes the switch made for a hidden outline, so the next one starts with the test on.
    glEnable(GL_DEPTH_TEST);
  }
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_CULL_FACE);
  return true;
}

// Draws the collected 2D batches over the finished scene, in list order and without depth, so
// later batches cover earlier ones.
void Draw2DLayer() {
  const DrawList2D& l = Draw2D::commands();
  if (l.batches.empty()) return;
  glViewport(0, 0, g->width, g->height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_SCISSOR_TEST);
  Use(g->ui);
  // Draw calls are in screen pixels as Screen reports them; scale when the drawable differs.
  glUniform2f(g->ui.screen, float(Screen::width()), float(Screen::height()));
  glBindVertexArray(g->uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, g->uiVbo);
  StreamInto(GL_ARRAY_BUFFER, g->uiVboBytes, l.vertices.data(), l.vertices.size() * sizeof(Vertex2D));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->uiIbo);
  StreamInto(GL_ELEMENT_ARRAY_BUFFER, g->uiIboBytes, l.indices.data(), l.indices.size() * 4);
  const float sx = float(g->width) / float(Screen::width()), sy = float(g->height) / float(Screen::height());
  for (const Batch2D& b : l.batches) {
    // Clips are given in screen pixels and cut to the screen first, which keeps a negative size
    // from reaching glScissor.
    Rect c = b.clip.Intersect({0, 0, float(Screen::width()), float(Screen::height())});
    if (c.width <= 0 || c.height <= 0 || b.indexCount == 0) continue;
    // Scales the clip to drawable pixels, rounding the origin down and the size up. At a scale of
    // 1.5, x = 3 and width 5 give 4 and 8.
    glScissor(GLint(std::floor(c.x * sx)), GLint(std::floor(c.y * sy)), GLsizei(std::ceil(c.width * sx)), GLsizei(std::ceil(c.height * sy)));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureId(b.texture));
    glDrawElements(GL_TRIANGLES, GLsizei(b.indexCount), GL_UNSIGNED_INT, reinterpret_cast<void*>(size_t(b.firstIndex) * 4));
    ++g->stats.drawCalls;
    ++g->stats.batches2D;
    g->stats.triangles += int(b.indexCount / 3);
  }
  // The scissor also limits glClear, so it must not stay on for the next frame.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
}

void FillFrame(FrameUniforms& f, const Camera& cam, const Light* light, const RenderSettings& rs, const SceneDrawList& list,
               Rect px) {
  // Fields not set below, such as the light colour without a light, are then zero and not left
  // over from the stack.
  std::memset(&f, 0, sizeof(f));
  Mat4 vp = cam.worldToClipMatrix();
  CopyMat(f.viewProj, vp);
  CopyMat(f.lightViewProj, list.lightWorldToClip);
  CopyMat(f.invViewProj, vp.Inverse());
  Vec3 cp = cam.transform()->position();
  double now = Engine::Current() ? Engine::Current()->time() : 0.0;
  // Time wraps each hour, because a large float would no longer resolve the small steps between
  // frames.
  f.cameraPos[0] = cp.x; f.cameraPos[1] = cp.y; f.cameraPos[2] = cp.z; f.cameraPos[3] = float(std::fmod(now, 3600.0));
  // Shaders get the direction towards the light, the reverse of where it shines, and a fixed one
  // when there is no light.
  Vec3 towards = light ? -light->direction() : Vec3{0.3f, 0.8f, -0.4f}.Normalized();
  f.lightDir[0] = towards.x; f.lightDir[1] = towards.y; f.lightDir[2] = towards.z; f.lightDir[3] = list.shadows ? 1.0f : 0.0f;
  if (light) Copy4(f.lightColor, light->color, light->intensity, light->shadows == Light::Shadows::None ? 0 : light->shadowStrength);
  Copy4(f.ambientSky, rs.ambientSkyColor, rs.ambientIntensity);
  Copy4(f.ambientEquator, rs.ambientEquatorColor, rs.ambientIntensity);
  Copy4(f.ambientGround, rs.ambientGroundColor, rs.ambientIntensity);
  Copy4(f.fogColor, rs.fogColor, 1, rs.fog ? 1.0f : 0.0f);
  f.fogParams[0] = rs.fogStartDistance;
  f.fogParams[1] = rs.fogEndDistance;
  f.fogParams[2] = 1.0f / float(g->shadowSize);
  if (list.shadows && light) {
    const Mat4& m = list.lightWorldToClip;
    // The first row's length is clip units per world unit. A half width of 20 gives 0.05, so the
    // map spans 2 / 0.05 = 40 units, and at 2048 texels one texel is about 0.02 units wide.
    float scale = std::sqrt(m.m[0][0] * m.m[0][0] + m.m[1][0] * m.m[1][0] + m.m[2][0] * m.m[2][0]);
    float worldTexel = scale > 0 ? 2.0f / scale / float(g->shadowSize) : 0.0f;
    f.fogParams[3] = light->shadowNormalBias * worldTexel * 1.5f;
  }
  Copy4(f.skyTop, rs.skyTopColor);
  Copy4(f.skyHorizon, rs.skyHorizonColor);
  Copy4(f.skyBottom, rs.skyBottomColor, 1, rs.sunGlow);
  f.viewport[0] = px.width; f.viewport[1] = px.height;
  f.viewport[2] = 1.0f / std::max(px.width, 1.0f);
  f.viewport[3] = 1.0f / std::max(px.height, 1.0f);
}

// Draws one camera: shadow map, clear, opaque meshes, sky, outlines, transparent meshes, then
// effects. The order carries the result, since blended passes need the solid depth and colour
// beneath them.
void RenderCamera(Camera& cam, RenderWorld& world) {
  const float sx = float(g->width) / float(Screen::width()), sy = float(g->height) / float(Screen::height());
  Rect pr = cam.pixelRect();
  // Rounds outwards, so cameras that share an edge leave no gap between them when the scale is not
  // whole.
  Rect px = Rect::MinMax(std::floor(pr.x * sx), std::floor(pr.y * sy), std::ceil(pr.xMax() * sx), std::ceil(pr.yMax() * sy));
  if (px.width < 1 || px.height < 1) return;

  DrawListOptions opt;
  opt.shadowMapSize = g->shadowSize;
  // The frame counter is raised before cameras are drawn, so it is not 0 here, the value that
  // would turn the marking off.
  opt.visibleFrame = g->frame;
  BuildDrawList(cam, g->list, opt);
  SceneDrawList& list = g->list;
  g->stats.visibleRenderers += list.visibleRenderers;
  g->stats.culledRenderers += list.culledRenderers;
  g->stats.shadowCasters += int(list.shadowCasters.size());
  // One upload serves the shadow, opaque and transparent passes, whose batches index the same
  // array.
  UploadInstances(list.instances);
  Light* light = Light::Main();
  const RenderSettings& rs = RenderSettings::Current();

  bool shadows = list.shadows && !list.shadowCasters.empty();
  if (shadows) {
    glBindFramebuffer(GL_FRAMEBUFFER, g->shadowFbo);
    glViewport(0, 0, g->shadowSize, g->shadowSize);
    glEnable(GL_DEPTH_TEST);  // with the test off GL writes no depth at all
    glDepthFunc(GL_LEQUAL);
    // glClear leaves depth alone while depth writes are off, so the mask is set before clearing.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    Use(g->depth);
    glUniformMatrix4fv(g->depth.matrix, 1, GL_FALSE, list.lightWorldToClip.Data());
    glEnable(GL_POLYGON_OFFSET_FILL);
    float bias = light ? light->shadowBias : 1.0f;
    // Pushes the stored depth away from the light, more on slanted surfaces, so that lit faces do
    // not shadow themselves.
    glPolygonOffset(1.1f * bias, 2.0f * bias);
    // Both sides cast, so an open or single-sided mesh throws a shadow whichever way it faces the
    // light.
    glDisable(GL_CULL_FACE);
    for (const DrawBatch& b : list.shadowCasters) DrawBatchMesh(b);
    glEnable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
  } else {
    // The map was not redrawn and may hold another camera's shadows; FillFrame reads this flag and
    // tells the shaders to ignore it.
    list.shadows = false;
  }

  glBindFramebuffer(GL_FRAMEBUFFER, g->target);
  glViewport(GLint(px.x), GLint(px.y), GLsizei(px.width), GLsizei(px.height));
  // glClear ignores the viewport, so without the scissor this camera would wipe what others have
  // drawn.
  glEnable(GL_SCISSOR_TEST);
  glScissor(GLint(px.x), GLint(px.y), GLsizei(px.width), GLsizei(px.height));
  GLbitfield clear = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
  if (cam.clearFlags == Camera::ClearFlags::SolidColor || cam.clearFlags == Camera::ClearFlags::Skybox) {
    Color c = cam.clearFlags == Camera::ClearFlags::Skybox ? rs.skyHorizonColor : cam.backgroundColor;
    glClearColor(c.r, c.g, c.b, 1);
    clear |= GL_COLOR_BUFFER_BIT;
  }
  // Other clear modes still reset depth and stencil, so this camera draws over the colours already
  // there; Nothing keeps all three.
  if (cam.clearFlags != Camera::ClearFlags::Nothing) glClear(clear);
  glDisable(GL_SCISSOR_TEST);

  FrameUniforms fu;
  FillFrame(fu, cam, light, rs, list, px);
  glBindBuffer(GL_UNIFORM_BUFFER, g->frameUbo);
  // Storage is allocated once, and later cameras and frames overwrite the contents.
  if (!g->frameUboSized) {
    glBufferData(GL_UNIFORM_BUFFER, sizeof(fu), nullptr, GL_DYNAMIC_DRAW);
    g->frameUboSized = true;
  }
  glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof(fu), &fu);
  glBindBufferBase(GL_UNIFORM_BUFFER, 0, g->frameUbo);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, g->shadowTex);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  DrawMeshBatches(list.opaque, false);

  if (cam.clearFlags == Camera::ClearFlags::Skybox) {
    Use(g->sky);
    glDepthMask(GL_FALSE);
    // The sky reads no vertex attributes, yet a vertex array is bound for the draw; its three
    // vertices have to come from the shader itself.
    glBindVertexArray(g->emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++g->stats.drawCalls;
    glDepthMask(GL_TRUE);
  }

  // The depth program draws outlines' stencil masks with the camera's matrix.
  Use(g->depth);
  glUniformMatrix4fv(g->depth.matrix, 1, GL_FALSE, cam.worldToClipMatrix().Data());
  // Outlines replaced the instance buffer, and the transparent batches below still index the
  // scene's list.
  if (DrawOutlines()) UploadInstances(list.instances);

  // Transparent surfaces are hidden by solid ones but do not hide each other; their far to near
  // order does the rest.
  glDepthMask(GL_FALSE);
  DrawMeshBatches(list.transparent, true);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);

  // The quads face one camera, so they are built afresh for the next.
  g->fxVerts.clear();
  g->fxIdx.clear();
  g->fxDraws.clear();
  BuildParticles(cam, world);
  DrawFx();
}

/// Brings a frame drawn into our own framebuffer to the window's: one resolve (or copy) when the window takes
/// it, else through a single-sampled buffer of ours.
void Present() {
  auto blit = [](GLuint from, GLuint to) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    glBlitFramebuffer(0, 0, g->width, g->height, 0, 0, g->width, g->height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  };
  if (g->presented == 0) {
    // The first multisampled resolve into the window tells whether its format takes one.
    const bool probe = !g->resolveProbed;
    if (probe) {
      g->resolveProbed = true;
      // Clears errors left by earlier calls, so that the check after the blit speaks of the blit
      // alone.
      while (glGetError() != GL_NO_ERROR) {}
    }
    blit(g->fbo, 0);
    // The probe is made once. Later frames that still present straight to the window return here
    // without asking GL again.
    if (!probe || glGetError() == GL_NO_ERROR) return;
    spdlog::info("render: the window's framebuffer takes no multisampled resolve; resolving through our own");
    // Remembered so that EnsureTargets makes the extra buffer itself after a resize or a change of
    // samples.
    g->directResolve = false;
    MakeResolveTarget();
  }
  // The first blit resolves the samples between equal formats, and the second copies a
  // single-sampled picture, where a format change is allowed. A single-sampled fbo needs the
  // second alone.
  if (g->presented == g->resolveFbo) blit(g->fbo, g->resolveFbo);
  blit(g->presented, 0);
}

// Only records sources and defines; Use compiles a program when a draw first needs it. The strings
// are kept as pointers, so they must outlive the State.
void DefinePrograms() {
  auto def = [](Program& p, const char* name, const char* vs, const char* fs, const char* defines, bool frameBlock) {
    p.name = name;
    p.vs = vs;
    p.fs = fs;
    p.defines = defines;
    p.frameBlock = frameBlock;
  };
  def(g->lit, "lit", kMeshVS, kMeshFS, "#define LIT\n", true);
  def(g->litCutout, "lit cutout", kMeshVS, kMeshFS, "#define LIT\n#define CUTOUT\n", true);
  def(g->unlit, "unlit", kMeshVS, kMeshFS, "", true);
  def(g->unlitCutout, "unlit cutout", kMeshVS, kMeshFS, "#define CUTOUT\n", true);
  def(g->water, "water", kMeshVS, kMeshFS, "#define LIT\n#define WATER\n", true);
  // Has no frame block because its matrix changes within a frame: the light's for the shadow map,
  // the camera's for outline masks.
  def(g->depth, "depth", kDepthVS, kEmptyFS, "", false);
  def(g->outline, "outline", kOutlineVS, kColorFS, "", true);
  def(g->sky, "sky", kSkyVS, kSkyFS, "", true);
  def(g->particle, "particle", kParticleVS, kParticleFS, "", true);
  def(g->ui, "ui", kUiVS, kUiFS, "", false);
}

}  // namespace

// Needs a current GL ES 3 context. Calling it again frees the old state first, and a failed check
// leaves `g` null, so Available stays false.
bool RenderDevice::Init(std::string* error) {
  DriverAllocations driver;
  if (g) Shutdown();
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (!version) {
    if (error) *error = "no current GL context";
    return false;
  }
  int major = 0;
  // "OpenGL ES 3.2" gives 3, while a version string such as "4.6.0" does not match the pattern and
  // is refused.
  if (std::sscanf(version, "OpenGL ES %d", &major) != 1 || major < 3) {
    if (error) *error = std::string("OpenGL ES 3 is needed, the context is \"") + version + "\"";
    return false;
  }
  g = new State();
  const char* rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string rendererText = rendererName ? rendererName : "";
  for (const char* soft : {"llvmpipe", "softpipe", "SwiftShader", "swrast"})
    if (rendererText.find(soft) != std::string::npos) g->softwareGl = true;
  // On a CPU rasteriser four samples cost a second frame's worth of shading for edges the eye barely
  // notices at phone density; a GPU resolves them nearly for free.
  g->samples = g->softwareGl ? 0 : 4;
  // A software rasteriser keeps the map in ordinary memory and fills every texel of it each frame: a quarter
  // of the texels, whose softened edges the four-tap filter hides at phone density.
  if (g->softwareGl) g->shadowSize = 1024;
  // Read after the defaults, so it overrides them on both kinds of driver; text that is not a
  // number gives 0.
  if (const char* s = std::getenv("GAPCAR_MSAA")) g->samples = std::max(0, std::atoi(s));
  {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint depthBits = 0, stencilBits = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE, &stencilBits);
    // Drops errors the size queries may raise for an attachment the window does not have; the
    // sizes then stay 0.
    while (glGetError() != GL_NO_ERROR) {}
    g->windowHasDepthStencil = depthBits >= 16 && stencilBits >= 8;
  }
  DefinePrograms();
  glGenBuffers(1, &g->frameUbo);
  glGenBuffers(1, &g->instanceVbo);
  glGenVertexArrays(1, &g->emptyVao);

  glGenVertexArrays(1, &g->fxVao);
  glGenBuffers(1, &g->fxVbo);
  glGenBuffers(1, &g->fxIbo);
  // Effect vertices use the mesh numbering: 0 for position, 2 for uv, 3 for colour. The normal at
  // 1 is left out.
  glBindVertexArray(g->fxVao);
  glBindBuffer(GL_ARRAY_BUFFER, g->fxVbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->fxIbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(FxVertex), reinterpret_cast<void*>(offsetof(FxVertex, pos)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(FxVertex), reinterpret_cast<void*>(offsetof(FxVertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(FxVertex), reinterpret_cast<void*>(offsetof(FxVertex, color)));

  glGenVertexArrays(1, &g->uiVao);
  glGenBuffers(1, &g->uiVbo);
  glGenBuffers(1, &g->uiIbo);
  glBindVertexArray(g->uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, g->uiVbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->uiIbo);
  // The five attributes here follow the 2D vertex and have their own numbering, which is separate
  // from that of the meshes.
  const GLsizei s2 = sizeof(Vertex2D);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, s2, reinterpret_cast<void*>(offsetof(Vertex2D, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, s2, reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, s2, reinterpret_cast<void*>(offsetof(Vertex2D, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, s2, reinterpret_cast<void*>(offsetof(Vertex2D, params)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, s2, reinterpret_cast<void*>(offsetof(Vertex2D, local)));
  glBindVertexArray(0);

  glFrontFace(GL_CW);  // engine meshes wind clockwise seen from outside
  glCullFace(GL_BACK);
  glEnable(GL_CULL_FACE);
  g->ready = true;
  GLenum e = glGetError();
  if (e != GL_NO_ERROR) spdlog::warn("render: GL error 0x{:x} while starting", unsigned(e));
  return true;
}

// The GL context must still be current, as this deletes GL objects. It is harmless to call twice,
// since the pointer is null after the first time.
void RenderDevice::Shutdown() {
  if (!g) return;
  DriverAllocations driver;
  CollectGarbage();
  for (auto& [k, m] : g->meshes) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    if (m.outlineVao) { glDeleteVertexArrays(1, &m.outlineVao); glDeleteBuffers(1, &m.smoothVbo); }
  }
  for (auto& [k, t] : g->textures) glDeleteTextures(1, &t.id);
  for (Program* p : {&g->lit, &g->litCutout, &g->unlit, &g->unlitCutout, &g->water, &g->depth, &g->outline, &g->sky, &g->particle, &g->ui})
    if (p->id) glDeleteProgram(p->id);
  GLuint bufs[] = {g->frameUbo, g->instanceVbo, g->fxVbo, g->fxIbo, g->uiVbo, g->uiIbo};
  glDeleteBuffers(6, bufs);
  GLuint vaos[] = {g->fxVao, g->uiVao, g->emptyVao};
  glDeleteVertexArrays(3, vaos);
  FreeSceneTargets();
  if (g->shadowFbo) {
    glDeleteFramebuffers(1, &g->shadowFbo);
    glDeleteTextures(1, &g->shadowTex);
  }
  delete g;
  g = nullptr;
}

bool RenderDevice::Available() { return g && g->ready; }
void RenderDevice::SetEnabled(bool e) { if (g) g->enabled = e; }
bool RenderDevice::Enabled() { return g && g->enabled; }
// At least 1 by 1, because a minimised window may report 0 and the size is used for storage. The
// targets follow at the next frame.
void RenderDevice::SetDrawableSize(int w, int h) {
  if (!g) return;
  g->width = std::max(w, 1);
  g->height = std::max(h, 1);
}
void RenderDevice::SetSamples(int s) { if (g) g->samples = std::max(0, s); }
// Values outside 256 to 8192 are pulled to the nearer end; EnsureTargets resizes the map when the
// next frame starts.
void RenderDevice::SetShadowMapSize(int s) { if (g) g->shadowSize = std::clamp(s, 256, 8192); }

// The reference shows the live counters, which RenderFrame resets at its start; without a device
// it shows zeros.
const RenderStats& RenderDevice::lastStats() {
  static const RenderStats none;
  return g ? g->stats : none;
}

bool RenderDevice::ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) {
  if (!Available()) return false;
  DriverAllocations driver;
  w = g->width;
  h = g->height;
  rgba.resize(size_t(w) * size_t(h) * 4);
  // glReadPixels cannot read a multisampled framebuffer, and `presented` names the one holding the
  // resolved picture.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, g->presented);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL rows run from the bottom; callers get them from the top.
  std::vector<uint8_t> row(size_t(w) * 4);
  // Swaps rows from the outside in. With 5 rows, 0 trades with 4 and 1 with 3, and the middle one
  // stays.
  for (int y = 0; y < h / 2; ++y) {
    uint8_t* a = &rgba[size_t(y) * size_t(w) * 4];
    uint8_t* b = &rgba[size_t(h - 1 - y) * size_t(w) * 4];
    std::memcpy(row.data(), a, row.size());
    std::memcpy(a, b, row.size());
    std::memcpy(b, row.data(), row.size());
  }
  return glGetError() == GL_NO_ERROR;
}

void RenderDevice::Finish() {
  if (Available()) glFinish();
}

// Draws the cameras, then the 2D layer, then brings the picture to the window. It does nothing
// without a device or while disabled.
void RenderDevice::RenderFrame() {
  if (!Available() || !g->enabled) return;
  DriverAllocations driver;
  auto t0 = std::chrono::steady_clock::now();
  g->stats = {};
  ++g->frame;
  Renderer::SetRenderedFrame(g->frame);
  // Comes before the first bind, since it may delete and replace the framebuffer named by
  // `target`.
  EnsureTargets();
  RenderWorld* world = RenderWorld::Get();

  glBindFramebuffer(GL_FRAMEBUFFER, g->target);
  glViewport(0, 0, g->width, g->height);
  std::vector<Camera*>& cams = g->cameras;
  cams.clear();
  if (world)
    world->cameras.ForEach([&](Camera* c) {
      if (c->IsActiveAndEnabled()) cams.push_back(c);
    });
  // Cameras with a lower depth draw first and others land on top; equal depths keep their
  // registered order.
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  // No camera would clear the target, so it is filled here and the 2D layer does not land on an
  // old frame.
  if (cams.empty()) {
    Color c = RenderSettings::Current().skyHorizonColor;
    glClearColor(c.r, c.g, c.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
  for (Camera* cam : cams) RenderCamera(*cam, *world);
  glBindFramebuffer(GL_FRAMEBUFFER, g->target);
  Draw2DLayer();
  if (g->target) Present();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindVertexArray(0);
  if ((g->frame % 300) == 0) CollectGarbage();
  // Measures the time spent in this call; a GPU may still be working on the commands when it ends.
  g->stats.cpuMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  GLenum e = glGetError();
  // Only the first nine frames report, so an error that repeats does not flood the log.
  if (e != GL_NO_ERROR && g->frame < 10) spdlog::error("render: GL error 0x{:x} in frame {}", unsigned(e), g->frame);
}

/// Draws each frame when there is a GL context.
class RenderSystem final : public EngineSystem {
 public:
  explicit RenderSystem(Engine&) {}
  int Order() const override { return 1000; }
  // Runs without a window get here too, and RenderFrame then returns at once because no device is
  // available.
  void Run(FramePhase phase) override {
    if (phase == FramePhase::Render) RenderDevice::RenderFrame();
  }
};
GAPCAR_REGISTER_SYSTEM(RenderSystem);

}  // namespace engine
