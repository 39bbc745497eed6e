// The yardstick the game's whole-process figures are measured against: the least a program can do on this
// machine to show the same picture. It opens an SDL2 window with an OpenGL ES 3 context (hidden and offscreen
// unless SDL_VIDEODRIVER says otherwise), draws a fixed set of world-space triangles in one call with a
// flat-colour shader, and reads the frame back. Nothing of the engine is linked, so what it costs is SDL, the
// GL driver and the draw alone.
//
//   bare_gl [--width W] [--height H] [--tris FILE] [--frames N] [--seconds S]
//
// --tris: a triangle file the figures bench writes from a rendered frame (see TriangleFile.h); without it one
//         full-screen pair of triangles is drawn.
// --frames N: draws N frames (each cleared, drawn and finished), prints "frame_ms min median" and the count.
// --seconds S: keeps drawing and showing frames at 60 a second for S seconds of wall time (the memory anchor).
// Either way the last frame is read back, as a screenshot would be.
#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/render/TriangleFile.h"

namespace {

const char* kVS = R"(#version 300 es
layout(location = 0) in vec3 a_pos;
uniform mat4 u_matrix;
void main() { gl_Position = u_matrix * vec4(a_pos, 1.0); }
)";

const char* kFS = R"(#version 300 es
precision mediump float;
out vec4 o_color;
void main() { o_color = vec4(0.8, 0.6, 0.4, 1.0); }
)";

GLuint Compile(GLenum type, const char* src) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof(log), nullptr, log);
    std::fprintf(stderr, "bare_gl: shader: %s\n", log);
    std::exit(1);
  }
  return s;
}

int Fail(const char* what) {
  std::fprintf(stderr, "bare_gl: %s: %s\n", what, SDL_GetError());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  int width = 540, height = 960, frames = 1;
  double seconds = 0;
  std::string trisPath;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--width") width = std::atoi(argv[i + 1]);
    else if (a == "--height") height = std::atoi(argv[i + 1]);
    else if (a == "--frames") frames = std::max(1, std::atoi(argv[i + 1]));
    else if (a == "--seconds") seconds = std::atof(argv[i + 1]);
    else if (a == "--tris") trisPath = argv[i + 1];
    else {
      std::fprintf(stderr, "bare_gl: unknown option %s\n", a.c_str());
      return 2;
    }
  }

  bench::Triangles tris;
  if (!trisPath.empty()) {
    std::string error;
    if (!bench::ReadTriangles(trisPath, tris, error)) {
      std::fprintf(stderr, "bare_gl: %s: %s\n", trisPath.c_str(), error.c_str());
      return 1;
    }
  } else {
    tris.positions = {-1, -1, 0.5f, -1, 1, 0.5f, 1, 1, 0.5f, -1, -1, 0.5f, 1, 1, 0.5f, 1, -1, 0.5f};
  }

  if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail("SDL video");
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Window* window = SDL_CreateWindow("bare_gl", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) return Fail("window");
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) return Fail("GL ES 3 context");
  SDL_GL_MakeCurrent(window, context);

  GLuint program = glCreateProgram();
  GLuint vs = Compile(GL_VERTEX_SHADER, kVS), fs = Compile(GL_FRAGMENT_SHADER, kFS);
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glUseProgram(program);
  glUniformMatrix4fv(glGetUniformLocation(program, "u_matrix"), 1, GL_FALSE, tris.worldToClip);
  GLuint vao = 0, vbo = 0;
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vbo);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(tris.positions.size() * sizeof(float)), tris.positions.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
  const auto vertexCount = GLsizei(tris.positions.size() / 3);
  glEnable(GL_DEPTH_TEST);
  glViewport(0, 0, width, height);

  auto draw = [&] {
    glClearColor(0.9f, 0.9f, 0.95f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDrawArrays(GL_TRIANGLES, 0, vertexCount);
    glFinish();
  };
  using Clock = std::chrono::steady_clock;
  std::vector<double> ms;
  if (seconds > 0) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
      const auto t0 = Clock::now();
      draw();
      SDL_GL_SwapWindow(window);
      // The start-up anchor times a window's first frame on screen (bench_render_figures reads this line).
      if (ms.empty() && std::getenv("GAPCAR_MARK_FIRST_PRESENT")) {
        std::fputs("first frame presented\n", stdout);
        std::fflush(stdout);
      }
      SDL_Event e;
      while (SDL_PollEvent(&e)) {}
      const double spent = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
      ms.push_back(spent);
      if (spent < 16.0) SDL_Delay(Uint32(16.0 - spent));
    }
  } else {
    for (int i = 0; i < frames; ++i) {
      const auto t0 = Clock::now();
      draw();
      ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
  }
  draw();
  std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());

  std::sort(ms.begin(), ms.end());
  std::printf("frame_ms %.3f %.3f frames %zu triangles %d pixel %u\n", ms.front(), ms[ms.size() / 2], ms.size(),
              int(vertexCount / 3), unsigned(rgba[(size_t(height / 2) * size_t(width) + size_t(width / 2)) * 4]));
  glDeleteBuffers(1, &vbo);
  glDeleteVertexArrays(1, &vao);
  glDeleteProgram(program);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
