#pragma once
// Feedback and selection captures of what a drawing routine sends to OpenGL, in a view
// where window x = 25 (x + 2), y = 25 (y + 2), z = 0.5 - z / 4 (a 100 x 100 viewport on
// the cube -2..2).

#include <GL/gl.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace glcapture {

struct Vertex {
  float x, y, z;  // back in object units
  float r, g, b, a;
  float s, t;
};

struct Primitive {
  GLenum token;  // GL_POINT_TOKEN, GL_LINE_TOKEN (GL_LINE_RESET_TOKEN counts as one),
                 // GL_POLYGON_TOKEN, GL_BITMAP_TOKEN
  std::vector<Vertex> v;
};

inline void SetUpView() {
  glViewport(0, 0, 100, 100);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-2, 2, -2, 2, -2, 2);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
}

inline std::vector<Primitive> Feedback(const std::function<void()>& p_draw) {
  std::vector<GLfloat> buf(1 << 18);
  glFeedbackBuffer(GLsizei(buf.size()), GL_3D_COLOR_TEXTURE, buf.data());
  glRenderMode(GL_FEEDBACK);
  p_draw();
  const GLint n = glRenderMode(GL_RENDER);
  std::vector<Primitive> out;
  auto vertex = [&](GLint& i) {
    Vertex v{};
    v.x = buf[i] / 25 - 2;
    v.y = buf[i + 1] / 25 - 2;
    v.z = (0.5f - buf[i + 2]) * 4;
    v.r = buf[i + 3];
    v.g = buf[i + 4];
    v.b = buf[i + 5];
    v.a = buf[i + 6];
    v.s = buf[i + 7];
    v.t = buf[i + 8];
    i += 11;
    return v;
  };
  for (GLint i = 0; i < n;) {
    const GLenum token = GLenum(buf[i++]);
    Primitive p{token, {}};
    if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN ||
        token == GL_COPY_PIXEL_TOKEN) {
      p.v.push_back(vertex(i));
    } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
      p.token = GL_LINE_TOKEN;
      p.v.push_back(vertex(i));
      p.v.push_back(vertex(i));
    } else if (token == GL_POLYGON_TOKEN) {
      const GLint count = GLint(buf[i++]);
      for (GLint k = 0; k < count; ++k) p.v.push_back(vertex(i));
    } else if (token == GL_PASS_THROUGH_TOKEN) {
      ++i;
    }
    out.push_back(p);
  }
  return out;
}

inline size_t Count(const std::vector<Primitive>& p_prims, GLenum p_token) {
  size_t n = 0;
  for (const Primitive& p : p_prims) n += p.token == p_token;
  return n;
}

// The name stacks of the hit records of a selection pass; the pass starts with one
// name (0) on the stack.
inline std::vector<std::vector<GLuint>> Select(const std::function<void()>& p_draw) {
  std::vector<GLuint> buf(1 << 16);
  glSelectBuffer(GLsizei(buf.size()), buf.data());
  glRenderMode(GL_SELECT);
  glInitNames();
  glPushName(0);
  p_draw();
  const GLint hits = glRenderMode(GL_RENDER);
  std::vector<std::vector<GLuint>> out;
  size_t i = 0;
  for (GLint h = 0; h < hits; ++h) {
    const GLuint count = buf[i];
    out.emplace_back(buf.begin() + i + 3, buf.begin() + i + 3 + count);
    i += 3 + count;
  }
  return out;
}

}  // namespace glcapture
