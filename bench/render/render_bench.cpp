// Renderer costs: the CPU walk that builds the draw list, and whole frames at phone resolution on the
// software renderer against a one-shader baseline that draws the same triangles.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Core.h"
#include "engine/platform/Platform.h"
#include "engine/render/Baseline.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/testing/TestGame.h"

namespace engine {
namespace {

// BuildScene picks from this table with a literal i % 5 and moves to the next material with i / 5,
// so both fives must change with the number of entries here.
const char* kMeshes[] = {"RoundedBox(1,1,1,0.08)", "Box", "Cylinder(0.5,1)", "Tyre", "Sphere"};

/// A grid of `count` objects on a table, seen by a portrait camera, lit by a shadowing sun.
void BuildScene(testing::TestGame& game, int count, bool particles) {
  game.NewScene();
  GameObject* cam = game.Spawn("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform()->SetPosition({0, 9, -14});
  cam->transform()->LookAt({0, 0, 4});
  cam->AddComponent<Camera>()->fieldOfView = 55;
  GameObject* sun = game.Spawn("Sun");
  sun->transform()->SetEulerAngles({50, 40, 0});
  sun->AddComponent<Light>();
  game.Spawn("Settings")->AddComponent<RenderSettings>();
  std::vector<MaterialPtr> materials;
  for (int i = 0; i < 4; ++i) {
    auto m = std::make_shared<Material>();
    m->smoothness = 0.1f * float(i);
    materials.push_back(m);
  }
  const Color palette[] = {Color::Hex(0xff5a4e), Color::Hex(0xffc93c), Color::Hex(0x3d8bff), Color::Hex(0x4cd07d)};
  // One more than the truncated root, so the grid always has room and the modulo below never
  // divides by zero: 200 objects give 15 columns, 2000 give 45.
  const int side = 1 + int(std::sqrt(float(count)));
  for (int i = 0; i < count; ++i) {
    GameObject* go = game.Spawn("Prop");
    // Subtracting side / 2 centres the columns on x = 0. With 15 columns, x runs from -9.1 to 9.1,
    // and object 199 falls in row 13 at z = 14.9.
    go->transform()->SetPosition({float(i % side - side / 2) * 1.3f, 0.5f, float(i / side) * 1.3f - 2});
    // 37 shares no factor with 360, so no yaw repeats within the first 360 objects.
    go->transform()->SetEulerAngles({0, float(i * 37 % 360), 0});
    go->AddComponent<MeshFilter>()->SetMesh(MeshLibrary::Find(kMeshes[i % 5]));
    auto* r = go->AddComponent<MeshRenderer>();
    // The material changes once every five objects, after each mesh has had a turn, so 20 objects
    // in a row cover all pairings of five meshes and four materials.
    r->SetMaterial(materials[size_t(i / 5) % materials.size()]);
    r->color = palette[i % 4];
  }
  GameObject* ground = game.Spawn("Ground");
  ground->AddComponent<MeshFilter>()->SetMesh(MeshLibrary::Find("Box(40,0.2,40)"));
  ground->AddComponent<MeshRenderer>();
  if (!particles) return;
  for (int k = 0; k < 2; ++k) {
    GameObject* fx = game.Spawn(k ? "Confetti" : "Smoke");
    // Inactive while it is being set up, so the rate, bursts and shape are all in place when the
    // object goes live.
    fx->SetActive(false);
    fx->transform()->SetPosition({k ? 2.0f : -2.0f, 1, 2});
    fx->transform()->SetEulerAngles({-90, 0, 0});
    auto* ps = fx->AddComponent<ParticleSystem>();
    // Only the first system keeps emitting; the second has a zero rate and depends on its burst.
    ps->rateOverTime = k ? 0.0f : 30.0f;
    ps->bursts = {ParticleBurst{0, 150, 1, 0}};
    ps->startLifetime = 2.5f;
    ps->startSize = k ? 0.2f : 0.6f;
    ps->renderShape = k ? ParticleSystem::RenderShape::Confetti : ParticleSystem::RenderShape::Billboard;
    fx->SetActive(true);
  }
}

// CPU only: culling, sorting and batching 2,000 renderers, with shadow casters.
void BM_BuildDrawList(benchmark::State& state) {
  testing::TestGame game;
  BuildScene(game, int(state.range(0)), false);
  game.Frames(1);
  Camera* cam = Camera::main();
  // Declared outside the loop, so the counters below describe the list as the last iteration left
  // it.
  SceneDrawList list;
  for (auto _ : state) {
    BuildDrawList(*cam, list);
    benchmark::DoNotOptimize(list.instances.data());
  }
  state.counters["visible"] = list.visibleRenderers;
  state.counters["batches"] = double(list.opaque.size() + list.transparent.size());
  state.counters["casterBatches"] = double(list.shadowCasters.size());
}
BENCHMARK(BM_BuildDrawList)->Arg(2000)->Unit(benchmark::kMillisecond);

// Members are destroyed in reverse order, so the game goes while its GL context still exists. Keep
// ctx declared before game.
struct GpuScene {
  std::unique_ptr<platform::OffscreenContext> ctx;
  std::unique_ptr<testing::TestGame> game;
  bool ok = false;
};

GpuScene MakeGpuScene(int w, int h) {
  GpuScene s;
  s.ctx = std::make_unique<platform::OffscreenContext>(w, h);
  s.ok = s.ctx->ok();
  // The game stays null here, so callers must check ok before touching it.
  if (!s.ok) return s;
  s.game = std::make_unique<testing::TestGame>();
  BuildScene(*s.game, 200, true);
  s.game->Frames(3);
  // Drains the GL work of the warm-up frames, which would otherwise be charged to the first timed
  // iteration.
  RenderDevice::Finish();
  return s;
}

// A whole frame (simulation, draw list, shadow map, scene, particles) at 1080 × 1920 on llvmpipe.
void BM_FrameScene200(benchmark::State& state) {
  GpuScene s = MakeGpuScene(1080, 1920);
  if (!s.ok) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  for (auto _ : state) {
    s.game->Frames(1);
    // GL calls may return before the drawing is done; without this wait the loop would mostly time
    // the issuing of commands.
    RenderDevice::Finish();
  }
  // These figures belong to the last frame alone and are not averaged over the run.
  const RenderStats& st = RenderDevice::lastStats();
  state.counters["drawCalls"] = st.drawCalls;
  state.counters["triangles"] = st.triangles;
  state.counters["particles"] = st.particles;
  state.counters["issueMs"] = st.cpuMs;
}
BENCHMARK(BM_FrameScene200)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The same mesh triangles in one draw with a flat-colour shader, no shadows, blending or multisampling.
void BM_FrameBaseline200(benchmark::State& state) {
  GpuScene s = MakeGpuScene(1080, 1920);
  if (!s.ok) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  std::vector<Vec3> tris;
  for (MeshRenderer* r : FindObjectsOfType<MeshRenderer>()) {
    const MeshData* m = r->drawMesh();
    const Mat4& w = r->transform()->localToWorldMatrix();
    // Writes one world-space corner per index, so shared vertices are repeated and each three
    // entries form a triangle. Nothing is culled: renderers outside the camera's view are included
    // too.
    for (uint32_t i : m->indices) tris.push_back(w.MultiplyPoint3x4(m->positions[i]));
  }
  // Built after the scene and so destroyed before it, while the context is still there.
  BaselineRenderer base(tris);
  // Taken once, since no game frame runs inside the loop to move the camera.
  Mat4 vp = Camera::main()->worldToClipMatrix();
  for (auto _ : state) base.Draw(vp, 1080, 1920);
  state.counters["triangles"] = double(tris.size() / 3);
  state.counters["drawCalls"] = 1;
}
BENCHMARK(BM_FrameBaseline200)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
