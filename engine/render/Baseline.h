#pragma once
/// A yardstick for the renderer's benchmarks: draws a fixed set of world-space triangles in one call with a
/// trivial shader (flat colour, depth tested, no lighting, shadows or blending) into the default framebuffer.
/// Needs a current GL ES 3 context (RenderDevice::Init done).
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class BaselineRenderer {
 public:
  /// `triangles`: three corners per triangle, world space.
  explicit BaselineRenderer(const std::vector<Vec3>& triangles);
  ~BaselineRenderer();
  BaselineRenderer(const BaselineRenderer&) = delete;
  BaselineRenderer& operator=(const BaselineRenderer&) = delete;
  /// Clears and draws the triangles seen through `worldToClip` at the drawable size, then waits for GL.
  void Draw(const Mat4& worldToClip, int width, int height);

 private:
  unsigned m_program = 0, m_vao = 0, m_vbo = 0;
  int m_count = 0;
  int m_matrix = -1;
};

}  // namespace engine
