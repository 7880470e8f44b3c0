// GlShader: compiles and links one GLSL ES 3.00 program and looks up its uniforms.
#pragma once

#include <GLES3/gl3.h>

#include <string>

namespace bg::platform::desktop {

class GlShader {
public:
    // Throws std::runtime_error with the compiler's log when a stage does not compile or
    // the program does not link.
    GlShader(const char* vertexSource, const char* fragmentSource);
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    void Use() const { glUseProgram(program_); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

private:
    GLuint program_ = 0;
};

}  // namespace bg::platform::desktop
