// The lit programs' shaders.
#include "backends/desktop/GlLitPrograms.h"

#include <initializer_list>
#include <string>

namespace bg::platform::desktop {

namespace {

using engine::Vec3;

// Shader bodies; the version line and the variant's defines (TEXTURED, SHADOWED) are put in
// front. Variants leave out what they do not use: a software rasteriser runs both sides of a
// branch on a uniform.
constexpr const char* kShadowLookup = R"(
#ifdef SHADOWED
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowTexel;
in highp vec3 vShadowCoord;
// Share of the key light reaching this point: nine filtered depth comparisons (each itself
// a bilinear mean of four), spread over about four texels for a soft edge.
float KeyLight() {
    float lit = 0.0;
    for (int y = -1; y <= 1; ++y) {
        for (int x = -1; x <= 1; ++x) {
            vec2 offset = vec2(float(x), float(y)) * (1.5 * uShadowTexel);
            lit += texture(uShadowMap, vec3(vShadowCoord.xy + offset, vShadowCoord.z));
        }
    }
    return lit / 9.0;
}
#else
float KeyLight() { return 1.0; }
#endif
)";

// What the vertex stages take, and the light every stage that lights shares.
constexpr const char* kVertexInputs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uWorld;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec3 uCameraPosition;
uniform float uDepthPull;
// Where the depth test sees a point: moved towards the eye along its line of sight by
// uDepthPull, so it lands on the same pixel and is drawn over what lies less than that far in
// front of it (an overlay), and hidden by anything nearer.
vec4 Projected(vec3 world) {
    return uViewProjection * vec4(world + normalize(uCameraPosition - world) * uDepthPull, 1.0);
}
)";

// Expects a unit normal. Facing straight up gives the sky colour, straight down the ground colour,
// and sideways their mean, in red (0.42 + 0.16) / 2 = 0.29; the fill light is added on top.
constexpr const char* kLighting = R"(
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform vec3 uFillDirection;
uniform vec3 uFillColor;
vec3 Ambient(vec3 n) {
    return mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5) +
           max(dot(n, uFillDirection), 0.0) * uFillColor;
}
)";

// The point is moved along its unit normal before the lookup, so a surface does not shade itself
// through rounding in the shadow map. There is no division by w, so `uLightMatrix` must be affine
// and map straight to the 0 to 1 range that KeyLight samples. The empty variant lets the vertex
// stages call the function without an #ifdef.
constexpr const char* kShadowCoordinate = R"(
#ifdef SHADOWED
uniform mat4 uLightMatrix;
uniform float uShadowNormalOffset;
out highp vec3 vShadowCoord;
void PassShadowCoordinate(vec3 world, vec3 normal) {
    vShadowCoord = (uLightMatrix * vec4(world + normal * uShadowNormalOffset, 1.0)).xyz;
}
#else
void PassShadowCoordinate(vec3 world, vec3 normal) {}
#endif
)";

// For glossy surfaces, lit per pixel: the normal is passed on at its own length, since the
// fragment stage must normalise it after interpolation anyway.
constexpr const char* kLitVertex = R"(
out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 world = uWorld * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    vColor = aColor;
    PassShadowCoordinate(world.xyz, normalize(vNormal));
    gl_Position = Projected(world.xyz);
}
)";

// Smoothness sets both the width and the strength of the highlight: the exponent runs from 6 at 0
// through 83 at 0.5 to 160 at 1, and at 0 highlight and rim vanish. Shadow takes away the diffuse
// and specular parts but leaves ambient and rim. `uUvRect` holds offset, then scale: (0.5, 0, 0.5,
// 1) selects the right half of the texture.
constexpr const char* kLitFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform float uSmoothness;
uniform vec4 uUvRect;
uniform sampler2D uTexture;
uniform vec3 uCameraPosition;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 toEye = normalize(uCameraPosition - vWorldPosition);
    vec4 base = uColor * vColor;
#ifdef TEXTURED
    base *= texture(uTexture, uUvRect.xy + vUv * uUvRect.zw);
#endif
    float key = KeyLight();
    float diffuse = max(dot(n, uLightDirection), 0.0) * key;
    vec3 ambient = Ambient(n);
    vec3 halfway = normalize(uLightDirection + toEye);
    float shininess = mix(6.0, 160.0, uSmoothness);
    float specular = pow(max(dot(n, halfway), 0.0), shininess) * uSmoothness * 0.6 * key;
    // A faint rim keeps dark glossy pieces readable against dark felt.
    float rim = pow(1.0 - max(dot(n, toEye), 0.0), 4.0) * 0.15 * uSmoothness;
    vec3 color = base.rgb * (ambient + diffuse * uLightColor) + (specular + rim) * uLightColor;
    fragColor = vec4(color, base.a);
}
)";

// Matte surfaces are lit per vertex: the ambient and the key light's part travel
// separately, so the shadow map can still darken the key light per pixel.
constexpr const char* kMatteVertex = R"(
uniform vec4 uColor;
uniform vec4 uUvRect;
out vec4 vColor;
#ifdef SHADOWED
out vec3 vKeyColor;
#endif
#ifdef TEXTURED
out vec2 vUv;
#endif
void main() {
    vec3 n = normalize(uNormalMatrix * aNormal);
    vec4 world = uWorld * vec4(aPosition, 1.0);
    vec4 base = uColor * aColor;
    float diffuse = max(dot(n, uLightDirection), 0.0);
    vec3 ambient = Ambient(n);
#ifdef SHADOWED
    vColor = vec4(base.rgb * ambient, base.a);
    vKeyColor = base.rgb * diffuse * uLightColor;
#else
    vColor = vec4(base.rgb * (ambient + diffuse * uLightColor), base.a);
#endif
    PassShadowCoordinate(world.xyz, n);
#ifdef TEXTURED
    vUv = uUvRect.xy + aUv * uUvRect.zw;
#endif
    gl_Position = Projected(world.xyz);
}
)";

// In full shadow only the ambient part in `vColor` remains. The texture is applied after the sum
// so that it tints both parts. The inputs must match the outputs of kMatteVertex under the same
// defines.
constexpr const char* kMatteFragment = R"(
in vec4 vColor;
#ifdef SHADOWED
in vec3 vKeyColor;
#endif
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
out vec4 fragColor;
void main() {
    vec4 color = vColor;
#ifdef SHADOWED
    color.rgb += vKeyColor * KeyLight();
#endif
#ifdef TEXTURED
    color *= texture(uTexture, vUv);
#endif
    fragColor = color;
}
)";

// GLSL wants the version line before anything else, and the defines must precede the parts that
// test them.
std::string Source(std::initializer_list<const char*> parts, bool textured, bool shadowed) {
    std::string source = "#version 300 es\n";
    source += textured ? "#define TEXTURED\n" : "";
    source += shadowed ? "#define SHADOWED\n" : "";
    for (const char* part : parts) {
        source += part;
    }
    return source;
}

// GLES gives floats in fragment shaders no default precision, so this must come before the first
// part that declares one.
constexpr const char* kFragmentPrecision = "precision highp float;\n";

// These add up: an unshadowed white matte face looking straight up gets about 0.42 sky, 0.08 fill
// and 0.68 key in red, 1.18 in all. That is already above 1, where a normalised colour buffer
// clips, so brighter lights flatten pale surfaces further.
constexpr Vec3 kLightColor{0.85f, 0.82f, 0.76f};
constexpr Vec3 kSkyColor{0.42f, 0.44f, 0.48f};
constexpr Vec3 kGroundColor{0.16f, 0.14f, 0.12f};
// A weak fill from the viewer's side so faces turned away from the light keep their colour.
constexpr Vec3 kFillColor{0.30f, 0.29f, 0.28f};

// Indices into `programs_`. Each textured variant must directly follow its plain one, because
// IndexFor adds 1 to reach it.
enum ProgramIndex { kGlossy, kGlossyTextured, kMatte, kMatteTextured };

}  // namespace

// Points from the surface to the light, at unit length as the shaders' dot products need. The
// vector is 1.25 long before scaling, so the result is (-0.36, 0.8, 0.48).
Vec3 KeyLightDirection() {
    return glm::normalize(Vec3{-0.45f, 1.0f, 0.6f});
}

// Both stages are built with the same three flags; otherwise the outputs of one would not match
// the inputs of the other. The source strings are temporaries that live until `shader` is
// constructed, and `shader` must be declared before the locations, which are looked up in it.
LitProgram::LitProgram(bool matte, bool textured, bool shadowed)
    : shader(
          Source({kVertexInputs, kLighting, kShadowCoordinate, matte ? kMatteVertex : kLitVertex},
                 textured, shadowed)
              .c_str(),
          Source(
              {kFragmentPrecision, kLighting, kShadowLookup, matte ? kMatteFragment : kLitFragment},
              textured, shadowed)
              .c_str()),
      viewProjection(shader.Uniform("uViewProjection")),
      world(shader.Uniform("uWorld")),
      normalMatrix(shader.Uniform("uNormalMatrix")),
      color(shader.Uniform("uColor")),
      smoothness(shader.Uniform("uSmoothness")),
      uvRect(shader.Uniform("uUvRect")),
      texture(shader.Uniform("uTexture")),
      cameraPosition(shader.Uniform("uCameraPosition")),
      lightDirection(shader.Uniform("uLightDirection")),
      lightColor(shader.Uniform("uLightColor")),
      skyColor(shader.Uniform("uSkyColor")),
      groundColor(shader.Uniform("uGroundColor")),
      fillDirection(shader.Uniform("uFillDirection")),
      fillColor(shader.Uniform("uFillColor")),
      lightMatrix(shader.Uniform("uLightMatrix")),
      shadowMap(shader.Uniform("uShadowMap")),
      shadowTexel(shader.Uniform("uShadowTexel")),
      shadowNormalOffset(shader.Uniform("uShadowNormalOffset")),
      depthPull(shader.Uniform("uDepthPull")) {}

// All four variants are compiled here, so no draw has to wait for a compiler later. `shadowed`
// holds for all of them, and Bind relies on that.
GlLitPrograms::GlLitPrograms(bool shadowed) : shadowed_(shadowed) {
    programs_[kGlossy] = std::make_unique<LitProgram>(false, false, shadowed);
    programs_[kGlossyTextured] = std::make_unique<LitProgram>(false, true, shadowed);
    programs_[kMatte] = std::make_unique<LitProgram>(true, false, shadowed);
    programs_[kMatteTextured] = std::make_unique<LitProgram>(true, true, shadowed);
}

// A smoothness exactly at the limit counts as matte. Matte with a texture gives 2 + 1 = 3,
// kMatteTextured.
int GlLitPrograms::IndexFor(float smoothness, bool textured) {
    return (smoothness <= kMatteSmoothness ? kMatte : kGlossy) + (textured ? 1 : 0);
}

// Sets what is the same for the whole frame. World and normal matrix, colour, smoothness, texture
// rectangle and depth pull are left to the caller, to be set after this call. The program must be
// made current first, because glUniform calls write to the current program.
void GlLitPrograms::Bind(const LitProgram& program, const LitFrame& frame) const {
    static const Vec3 kFillDirection = glm::normalize(Vec3{0.5f, 0.3f, -1.0f});
    const Vec3 light = KeyLightDirection();
    program.shader.Use();
    glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, &frame.viewProjection[0][0]);
    glUniform3fv(program.cameraPosition, 1, &frame.cameraPosition[0]);
    glUniform3fv(program.lightDirection, 1, &light[0]);
    glUniform3fv(program.lightColor, 1, &kLightColor[0]);
    glUniform3fv(program.skyColor, 1, &kSkyColor[0]);
    glUniform3fv(program.groundColor, 1, &kGroundColor[0]);
    glUniform3fv(program.fillDirection, 1, &kFillDirection[0]);
    glUniform3fv(program.fillColor, 1, &kFillColor[0]);
    // The caller's picture belongs on texture unit 0 and the shadow map on unit 1. They cannot
    // share one, since GL rejects a draw with samplers of different types on the same unit.
    glUniform1i(program.texture, 0);
    // Without shadows the shaders do not declare these uniforms, and the frame's shadow values are
    // not read.
    if (shadowed_) {
        glUniformMatrix4fv(program.lightMatrix, 1, GL_FALSE, &frame.lightMatrix[0][0]);
        glUniform1i(program.shadowMap, 1);
        glUniform1f(program.shadowTexel, frame.shadowTexel);
        glUniform1f(program.shadowNormalOffset, frame.shadowNormalOffset);
    }
}

}  // namespace bg::platform::desktop
