// The renderer's whole-frame and whole-process figures, each beside its anchor in the same run:
//   frame    a rendered frame of level 3 driving (simulation and drawing, read back to the CPU's side by a
//            finish) at 1080 × 1920 and 540 × 960, against bare_gl drawing the same triangles at the same size;
//   startup  `gapcar --screenshot` of the splash (start to the first frame drawn and read back, 540 × 960)
//            against bare_gl opening its window, drawing and reading back one frame; then what a player waits
//            for: start to the first frame presented by a windowed run (SDL's offscreen video), against
//            bare_gl's first present;
//   memory   peak resident memory of 20 s of level 3 in a window (`gapcar --script … --window`, SDL's
//            offscreen video, Mesa's software GL) against bare_gl showing level 3's triangles for 20 s.
// Each prints minimum and median (the host is shared and noisy) and the ratio of the medians.
//
//   bench_render_figures [frame] [startup] [memory] [--runs N] [--memory-seconds S]
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bench/game/DrivingLevel.h"
#include "bench/render/TriangleFile.h"
#include "engine/core/Core.h"
#include "engine/platform/Platform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderDevice.h"
#include "engine/testing/TestGame.h"
#include "engine/testing/UiDriver.h"
#include "game/core/CarManager.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Spread {
  double min = 0, median = 0;
};

Spread Of(std::vector<double> v) {
  if (v.empty()) return {};
  std::sort(v.begin(), v.end());
  return {v.front(), v[v.size() / 2]};
}

using bench::DrivingLevel;

/// The world-space triangles the camera's draw list holds this frame, as the bare program draws them.
bench::Triangles FrameTriangles() {
  bench::Triangles t;
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return t;
  std::memcpy(t.worldToClip, cam->worldToClipMatrix().Data(), sizeof(t.worldToClip));
  engine::SceneDrawList list;
  engine::DrawListOptions o;
  o.shadows = false;
  engine::BuildDrawList(*cam, list, o);
  for (const auto* batches : {&list.opaque, &list.transparent}) {
    for (const engine::DrawBatch& b : *batches) {
      for (uint32_t k = 0; k < b.instanceCount; ++k) {
        engine::Mat4 m;
        std::memcpy(&m.m[0][0], list.instances[b.firstInstance + k].model, sizeof(float) * 16);
        for (uint32_t i : b.mesh->indices) {
          engine::Vec3 p = m.MultiplyPoint3x4(b.mesh->positions[i]);
          t.positions.insert(t.positions.end(), {p.x, p.y, p.z});
        }
      }
    }
  }
  return t;
}

struct Child {
  int status = -1;
  double seconds = 0;
  long maxRssKiB = 0;
  std::string out;
};

/// Runs a program to its end: wall time from spawn to exit, peak resident memory, what it printed.
Child Run(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {}) {
  Child c;
  char outPath[] = "/tmp/render_figures_outXXXXXX";
  int outFd = mkstemp(outPath);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, outFd, 1);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> envs;
  for (char** e = environ; *e; ++e) envs.emplace_back(*e);
  for (const std::string& e : extraEnv) envs.push_back(e);
  std::vector<char*> args, env;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (std::string& e : envs) env.push_back(e.data());
  env.push_back(nullptr);
  pid_t pid = 0;
  const auto t0 = Clock::now();
  if (posix_spawn(&pid, args[0], &fa, nullptr, args.data(), env.data()) == 0) {
    int st = 0;
    rusage ru{};
    wait4(pid, &st, 0, &ru);
    c.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    c.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    c.maxRssKiB = ru.ru_maxrss;
  }
  posix_spawn_file_actions_destroy(&fa);
  close(outFd);
  std::ifstream in(outPath);
  c.out.assign(std::istreambuf_iterator<char>(in), {});
  fs::remove(outPath);
  return c;
}

/// Starts a program that prints "first frame presented" once its first frame is on screen (both do so with
/// GAPCAR_MARK_FIRST_PRESENT set), stops it there: seconds from spawn to that line, or a negative figure
/// when it never came.
double SecondsToFirstPresent(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
  posix_spawn_file_actions_addclose(&fa, fds[0]);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> envs;
  for (char** e = environ; *e; ++e) envs.emplace_back(*e);
  for (const std::string& e : extraEnv) envs.push_back(e);
  envs.emplace_back("GAPCAR_MARK_FIRST_PRESENT=1");
  std::vector<char*> args, env;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (std::string& e : envs) env.push_back(e.data());
  env.push_back(nullptr);
  pid_t pid = 0;
  double seconds = -1;
  const auto t0 = Clock::now();
  const bool started = posix_spawn(&pid, args[0], &fa, nullptr, args.data(), env.data()) == 0;
  posix_spawn_file_actions_destroy(&fa);
  close(fds[1]);
  if (started) {
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) {
      out.append(buf, size_t(n));
      if (out.find("first frame presented\n") != std::string::npos) {
        seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        break;
      }
    }
    kill(pid, SIGTERM);
    int st = 0;
    waitpid(pid, &st, 0);
  }
  close(fds[0]);
  return seconds;
}

/// bare_gl's "frame_ms MIN MEDIAN …" line.
Spread BareFrame(const Child& c) {
  Spread s;
  if (std::sscanf(c.out.c_str(), "frame_ms %lf %lf", &s.min, &s.median) != 2) std::fprintf(stderr, "bare_gl said: %s\n", c.out.c_str());
  return s;
}

std::string g_tmp;

std::string Fresh(const std::string& name) {
  fs::path p = fs::path(g_tmp) / name;
  fs::remove_all(p);
  fs::create_directories(p);
  return p.string();
}

void FrameFigure(int runs) {
  struct Size {
    int w, h;
  };
  for (Size size : {Size{1080, 1920}, Size{540, 960}}) {
    std::vector<double> ours;
    engine::RenderStats stats;
    bench::Triangles tris;
    {
      engine::platform::OffscreenContext ctx(size.w, size.h);
      if (!ctx.ok()) {
        std::printf("frame %dx%d: no offscreen GL context\n", size.w, size.h);
        return;
      }
      auto level = std::make_unique<DrivingLevel>();
      if (!level->ok()) {
        std::printf("frame: level 3 did not load, build or start driving\n");
        return;
      }
      for (int i = 0; i < 5; ++i) level->Step();
      engine::RenderDevice::Finish();
      for (int i = 0; i < runs; ++i) {
        level->KeepDriving();
        const auto t0 = Clock::now();
        level->Step();
        engine::RenderDevice::Finish();
        ours.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      }
      stats = engine::RenderDevice::lastStats();
      tris = FrameTriangles();
    }
    const std::string file = g_tmp + "/level3_" + std::to_string(size.w) + ".tris";
    bench::WriteTriangles(file, tris);
    Child bare = Run({GAPCAR_BARE_GL, "--width", std::to_string(size.w), "--height", std::to_string(size.h), "--tris", file,
                      "--frames", std::to_string(runs)});
    Spread o = Of(ours), b = BareFrame(bare);
    std::printf("frame %4dx%-4d  ours min %7.2f median %7.2f ms (%d draw calls, %d triangles incl. shadow map)  "
                "bare min %7.2f median %7.2f ms (%zu triangles)  ratio %.2f\n",
                size.w, size.h, o.min, o.median, stats.drawCalls, stats.triangles, b.min, b.median,
                tris.positions.size() / 9, b.median > 0 ? o.median / b.median : 0.0);
    std::fflush(stdout);
  }
}

void StartupFigure(int runs) {
  std::vector<double> ours, bare;
  for (int i = 0; i < runs; ++i) {
    Child g = Run({GAPCAR_EXE, "--screenshot", g_tmp + "/splash.png", "--data-dir", Fresh("startup_data")},
                  {"SDL_AUDIODRIVER=dummy"});
    Child b = Run({GAPCAR_BARE_GL, "--width", "540", "--height", "960", "--frames", "1"});
    if (g.status != 0 || b.status != 0) {
      std::printf("startup: a run failed (gapcar %d, bare_gl %d)\n", g.status, b.status);
      return;
    }
    ours.push_back(g.seconds);
    bare.push_back(b.seconds);
  }
  Spread o = Of(ours), b = Of(bare);
  std::printf("startup 540x960  ours min %.3f median %.3f s  bare min %.3f median %.3f s  ratio %.2f\n", o.min, o.median,
              b.min, b.median, o.median / b.median);
  std::fflush(stdout);

  std::vector<double> oursShown, bareShown;
  for (int i = 0; i < runs; ++i) {
    double g = SecondsToFirstPresent({GAPCAR_EXE, "--data-dir", Fresh("present_data")},
                                     {"SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER=offscreen"});
    double b = SecondsToFirstPresent({GAPCAR_BARE_GL, "--width", "540", "--height", "960", "--seconds", "10"},
                                     {"SDL_VIDEODRIVER=offscreen"});
    if (g < 0 || b < 0) {
      std::printf("startup: a windowed run presented no frame (gapcar %s, bare_gl %s)\n", g < 0 ? "none" : "ok",
                  b < 0 ? "none" : "ok");
      return;
    }
    oursShown.push_back(g);
    bareShown.push_back(b);
  }
  o = Of(oursShown);
  b = Of(bareShown);
  std::printf("startup 540x960 first frame presented  ours min %.3f median %.3f s  bare min %.3f median %.3f s  ratio %.2f\n",
              o.min, o.median, b.min, b.median, o.median / b.median);
  std::fflush(stdout);
}

void MemoryFigure(double seconds) {
  // The bare side shows level 3's own triangles, as the frame figure dumped them (or one quad without it).
  std::string tris = g_tmp + "/level3_540.tris";
  std::vector<std::string> bareArgs = {GAPCAR_BARE_GL, "--width", "540", "--height", "960", "--seconds", std::to_string(seconds)};
  if (fs::exists(tris)) bareArgs.insert(bareArgs.end(), {"--tris", tris});
  const std::string script = g_tmp + "/level3_window.script";
  {
    std::ofstream s(script);
    s << "level 3\nwait " << seconds << "\n";
  }
  Child g = Run({GAPCAR_EXE, "--script", script, "--window", "--data-dir", Fresh("memory_data")},
                {"SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER=offscreen"});
  Child b = Run(bareArgs, {"SDL_VIDEODRIVER=offscreen"});
  if (g.status != 0 || b.status != 0) {
    std::printf("memory: a run failed (gapcar %d, bare_gl %d)\n", g.status, b.status);
    return;
  }
  std::printf("memory %.0f s of level 3 in a window  ours peak %.1f MiB (%.1f s)  bare peak %.1f MiB  ratio %.2f\n", seconds,
              double(g.maxRssKiB) / 1024.0, g.seconds, double(b.maxRssKiB) / 1024.0, double(g.maxRssKiB) / double(b.maxRssKiB));
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::set<std::string> which;
  int runs = 15;
  double memorySeconds = 20;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
    else if (a == "--memory-seconds" && i + 1 < argc) memorySeconds = std::atof(argv[++i]);
    else if (a == "frame" || a == "startup" || a == "memory") which.insert(a);
    else {
      std::fprintf(stderr, "usage: %s [frame] [startup] [memory] [--runs N] [--memory-seconds S]\n", argv[0]);
      return 2;
    }
  }
  if (which.empty()) which = {"frame", "startup", "memory"};
  char dir[] = "/tmp/render_figuresXXXXXX";
  if (!mkdtemp(dir)) return 1;
  g_tmp = dir;
  if (which.count("frame")) FrameFigure(runs);
  if (which.count("startup")) StartupFigure(runs);
  if (which.count("memory")) MemoryFigure(memorySeconds);
  fs::remove_all(g_tmp);
  return 0;
}
