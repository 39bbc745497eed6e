/*
 * Uploads a triangle list once into a static vertex buffer, then redraws it whole with one
 * non-indexed call per frame. The constructor builds the program, buffer and vertex array that
 * Draw binds and the destructor deletes, so the same GL context must be current for all three.
 */
#include "engine/render/Baseline.h"

#include <GLES3/gl3.h>

namespace engine {

namespace {
const char* kVS = "#version 300 es\nlayout(location = 0) in vec3 a_pos;\nuniform mat4 u_m;\n"
                  "void main() { gl_Position = u_m * vec4(a_pos, 1.0); }\n";
const char* kFS = "#version 300 es\nprecision mediump float;\nout vec4 o;\nvoid main() { o = vec4(0.8, 0.6, 0.4, 1.0); }\n";
GLuint Shader(GLenum t, const char* src) {
  GLuint s = glCreateShader(t);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  return s;
}
}  // namespace

BaselineRenderer::BaselineRenderer(const std::vector<Vec3>& tris) : m_count(int(tris.size())) {
  GLuint vs = Shader(GL_VERTEX_SHADER, kVS), fs = Shader(GL_FRAGMENT_SHADER, kFS);
  m_program = glCreateProgram();
  glAttachShader(m_program, vs);
  glAttachShader(m_program, fs);
  glLinkProgram(m_program);
  // A shader still attached is only marked for deletion, so both live until the program itself is
  // deleted.
  glDeleteShader(vs);
  glDeleteShader(fs);
  m_matrix = glGetUniformLocation(m_program, "u_m");
  glGenVertexArrays(1, &m_vao);
  glGenBuffers(1, &m_vbo);
  glBindVertexArray(m_vao);
  glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(tris.size() * sizeof(Vec3)), tris.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
  glBindVertexArray(0);
}

BaselineRenderer::~BaselineRenderer() {
  glDeleteBuffers(1, &m_vbo);
  glDeleteVertexArrays(1, &m_vao);
  glDeleteProgram(m_program);
}

void BaselineRenderer::Draw(const Mat4& worldToClip, int width, int height) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glEnable(GL_DEPTH_TEST);
  // glClear obeys the depth mask: with writes left off, the old depth values would survive the
  // clear below.
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glClearColor(0.5f, 0.7f, 0.9f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glUseProgram(m_program);
  glUniformMatrix4fv(m_matrix, 1, GL_FALSE, worldToClip.Data());
  glBindVertexArray(m_vao);
  glDrawArrays(GL_TRIANGLES, 0, m_count);
  glBindVertexArray(0);
  // Blocks until the GPU is done, so a timer around Draw measures the rendering and not just the
  // queuing of commands.
  glFinish();
}

}  // namespace engine
