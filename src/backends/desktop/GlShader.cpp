// Shader compilation.
#include "backends/desktop/GlShader.h"

#include <stdexcept>
#include <vector>

namespace bg::platform::desktop {

namespace {

// The info log of a shader or a program, read with the matching pair of GL calls.
template <typename GetParameter, typename GetLog>
std::string InfoLog(GLuint object, GetParameter getParameter, GetLog getLog) {
    GLint length = 0;
    getParameter(object, GL_INFO_LOG_LENGTH, &length);
    // A length of 0 means there is no log. The extra byte then still gives a one-character buffer
    // holding the terminator, so the result is an empty string.
    std::vector<char> log(static_cast<size_t>(length) + 1, '\0');
    getLog(object, length, nullptr, log.data());
    return log.data();
}

GLuint Compile(GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        const std::string log = InfoLog(shader, glGetShaderiv, glGetShaderInfoLog);
        // The log belongs to the shader object, so it is read before the object is deleted.
        glDeleteShader(shader);
        throw std::runtime_error("shader does not compile: " + log);
    }
    return shader;
}

}  // namespace

GlShader::GlShader(const char* vertexSource, const char* fragmentSource) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = 0;
    try {
        fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // No destructor frees this local handle, so the vertex shader is deleted here before the
        // fragment stage's exception goes on.
        glDeleteShader(vertex);
        throw;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glLinkProgram(program_);
    // The shaders are still attached, so this only marks them for deletion; GL frees them together
    // with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        const std::string log = InfoLog(program_, glGetProgramiv, glGetProgramInfoLog);
        // The destructor does not run for a constructor that throws, so the program must be
        // deleted here, after its log is read.
        glDeleteProgram(program_);
        throw std::runtime_error("shader program does not link: " + log);
    }
}

GlShader::~GlShader() {
    glDeleteProgram(program_);
}

}  // namespace bg::platform::desktop
