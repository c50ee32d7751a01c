#pragma once

namespace engine {

// Video memory of the current OpenGL context's device in megabytes, as the driver tells it
// (GLX_MESA_query_renderer, else GL_NVX_gpu_memory_info); 0 when it tells nothing.
int QueryGraphicsMemoryMegabytes();

}  // namespace engine
