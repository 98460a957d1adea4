#pragma once
// Shader program building and the renderer's shader sources (GLSL ES 3.00, WebGL2-compatible).
#include <GLES3/gl3.h>

#include <string>

namespace eng::render_detail {

/// Compiles and links; 0 and a message in `error` on failure. `defines` ("#define X\n" lines) go
/// right after each source's #version line.
GLuint BuildProgram(const char* name, const char* vs, const char* fs, std::string& error,
                    const std::string& defines = "");

extern const char* const kLitVS;
extern const char* const kLitFS;
extern const char* const kDepthVS;
extern const char* const kDepthFS;
extern const char* const kParticleVS;
extern const char* const kParticleFS;
extern const char* const kSpriteVS;
extern const char* const kSpriteFS;
extern const char* const kContactVS;
extern const char* const kContactFS;

}  // namespace eng::render_detail
