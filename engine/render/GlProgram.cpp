/*
 * Turns two GLSL sources into a linked program, with 0 as the mark of failure at each step. Both
 * shaders are compiled before either result is checked, so one attempt can log the errors of both.
 */
#include "engine/render/GlProgram.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <array>
#include <string>

#include "engine/Log.h"

namespace engine {
namespace {

GLuint Compile(GLenum kind, const char* source, std::string_view user) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  // OpenGL ends the text with a null within the given size, so a longer message is cut to 1023
  // characters.
  std::array<char, 1024> info{};
  glGetShaderInfoLog(shader, static_cast<GLsizei>(info.size()), nullptr, info.data());
  Log::Error(std::string(user) + ": shader does not compile: " + info.data());
  glDeleteShader(shader);
  return 0;
}

}  // namespace

unsigned int BuildGlProgram(const char* vertexSource, const char* fragmentSource,
                            std::string_view user) {
  const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, user);
  const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, user);
  GLuint program = 0;
  if (vertex && fragment) {
    program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
      Log::Error(std::string(user) + ": shader program does not link");
      glDeleteProgram(program);
      program = 0;
    }
  }
  // While attached, a shader is merely marked for deletion and goes away with its program, so this
  // does not harm a linked one. After a failure it frees whichever shader did compile.
  if (vertex) glDeleteShader(vertex);
  if (fragment) glDeleteShader(fragment);
  return program;
}

}  // namespace engine
