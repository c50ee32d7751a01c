#pragma once

#include <string_view>

namespace engine {

// Compiles and links a vertex and a fragment shader into a program of the current OpenGL
// context. Returns 0, with the compiler's or linker's message logged under `user`, when
// either fails.
unsigned int BuildGlProgram(const char* vertexSource, const char* fragmentSource,
                            std::string_view user);

}  // namespace engine
