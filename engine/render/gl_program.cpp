/*
 * Turns a pair of GLSL sources into a linked GL program. BuildProgram sends the vertex and then
 * the fragment source through Compile, which signals failure with shader 0 and the driver's log.
 * The first step to fail ends the build, with a message naming the program and the step.
 */
#include "engine/render/gl_program.h"

#include <vector>

namespace eng::render_detail {
namespace {

GLuint Compile(GLenum type, const char* src, const std::string& defines, std::string& log) {
    std::string text(src);
    const size_t eol = text.find('\n');
    // GLSL wants #version ahead of other code, so the defines go in after the first newline; a
    // source without a newline gets none.
    if (!defines.empty() && eol != std::string::npos) text.insert(eol + 1, defines);
    const char* p = text.c_str();
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // The extra byte keeps the text terminated even if the reported length is 0.
        std::vector<char> buf(static_cast<size_t>(len) + 1, '\0');
        glGetShaderInfoLog(s, len, nullptr, buf.data());
        log = buf.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GLuint BuildProgram(const char* name, const char* vs, const char* fs, std::string& error,
                    const std::string& defines) {
    std::string log;
    GLuint v = Compile(GL_VERTEX_SHADER, vs, defines, log);
    if (v == 0) {
        error = std::string(name) + " vertex shader: " + log;
        return 0;
    }
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, defines, log);
    if (f == 0) {
        glDeleteShader(v);
        error = std::string(name) + " fragment shader: " + log;
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // An attached shader is only marked here and goes away with the program, so neither path below
    // has to free it.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> buf(static_cast<size_t>(len) + 1, '\0');
        glGetProgramInfoLog(p, len, nullptr, buf.data());
        error = std::string(name) + " link: " + buf.data();
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace eng::render_detail
