/*
 * Asks the driver for the amount of video memory through two optional extensions, Mesa's and then
 * NVIDIA's. Each query first checks that its extension is listed and answers 0 when it learns
 * nothing, and the second runs when the first gives no positive number.
 */
#include "engine/render/GraphicsMemory.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>
#include <GL/glxext.h>

#include <cstring>
#include <string_view>

namespace engine {
namespace {

// GL_NVX_gpu_memory_info's dedicated memory, in kilobytes.
constexpr GLenum kDedicatedVideoMemoryNvx = 0x9047;

// Compares whole names between spaces, because a plain substring search would also accept a longer
// name that contains the one sought. The last name has no space after it, so substr takes the rest
// of the string.
bool ListHas(const char* list, std::string_view name) {
  if (!list) return false;
  for (std::string_view rest = list; !rest.empty();) {
    const auto space = rest.find(' ');
    if (rest.substr(0, space) == name) return true;
    if (space == std::string_view::npos) break;
    rest.remove_prefix(space + 1);
  }
  return false;
}

// Asks for the names one by one, since core profiles no longer offer them as a single string.
bool GlHas(std::string_view name) {
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const auto* extension =
        reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (extension && name == extension) return true;
  }
  return false;
}

// Only asked when the display lists the extension: a GLX entry point can exist as a stub
// that the driver behind it does not implement.
int FromMesaRenderer() {
  Display* display = glXGetCurrentDisplay();
  // There is no display when no GLX context is current, and then nothing can be asked.
  if (!display || !ListHas(glXQueryExtensionsString(display, DefaultScreen(display)),
                           "GLX_MESA_query_renderer"))
    return 0;
  const auto query = reinterpret_cast<PFNGLXQUERYCURRENTRENDERERINTEGERMESAPROC>(
      glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXQueryCurrentRendererIntegerMESA")));
  unsigned int megabytes = 0;
  if (!query || !query(GLX_RENDERER_VIDEO_MEMORY_MESA, &megabytes)) return 0;
  return static_cast<int>(megabytes);
}

int FromNvidia() {
  if (!GlHas("GL_NVX_gpu_memory_info")) return 0;
  // Stays 0 if the driver rejects the query, which then counts as no answer.
  GLint kilobytes = 0;
  glGetIntegerv(kDedicatedVideoMemoryNvx, &kilobytes);
  // Rounds down to whole megabytes: 8388608 kilobytes give 8192.
  return kilobytes / 1024;
}

}  // namespace

int QueryGraphicsMemoryMegabytes() {
  if (const int mesa = FromMesaRenderer(); mesa > 0) return mesa;
  return FromNvidia();
}

}  // namespace engine
