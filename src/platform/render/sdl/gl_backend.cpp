/*
 * Draws a RenderFrame with OpenGL 3.3 core (WebGL2 in the browser) into an SDL window and can
 * write the last one to a PNG. Create opens the window and builds the programs and buffers; Render
 * then draws either straight into the window or into an off-screen target that Present blits
 * across. Both routes go through State::Draw, which lays down the sky, opaque meshes, see-through
 * meshes merged with particles, and then the UI. State caches GPU copies of meshes, labels and
 * sprites, and Evict trims the first two. GL state carries over from step to step, so their order
 * matters.
 */
#include "platform/render/sdl/gl_backend.h"

#include <epoxy/gl.h>
#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <unordered_map>

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/render/screen.h"
#include "platform/render/sdl/text_raster.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace Platform {
namespace {

// The system's window and GL libraries keep a few allocations for the life of the process;
// they are theirs, so the leak checker of sanitised builds is told to look away while they are made.
struct DriverAllocations {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer counts disable and enable calls per thread, so these guards may nest: an inner
    // one ending does not switch leak checking back on for the outer one.
    DriverAllocations() { __lsan_disable(); }
    ~DriverAllocations() { __lsan_enable(); }
#else
    // A constructor written out by hand, even an empty one, keeps compilers from warning that the
    // guard variables are unused.
    DriverAllocations() {}
#endif
};

// Draws and clears are where a software driver builds its shader variants (and keeps them).
void DrawArrays(GLenum mode, GLint first, GLsizei count) {
    DriverAllocations driverAllocations;
    glDrawArrays(mode, first, count);
}
void DrawElements(GLenum mode, GLsizei count) {
    DriverAllocations driverAllocations;
    // The null pointer is an offset of zero into the index buffer recorded in the bound vertex
    // array, so the mesh's vertex array has to be bound first. GL_UNSIGNED_INT matches the
    // uint32_t indices that Upload stores.
    glDrawElements(mode, count, GL_UNSIGNED_INT, nullptr);
}
void Clear(GLbitfield buffers) {
    DriverAllocations driverAllocations;
    glClear(buffers);
}

// The world position is passed on besides the clip position because the fragment stage measures
// the fill radius and the view direction in world space. Normals use their own matrix, computed in
// DrawMesh.
const char* MeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormal;
out vec3 vNormal;
out vec3 vWorld;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = uNormal * aNormal;
    gl_Position = uViewProj * world;
})";

const char* MeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
uniform vec4 uColor;
uniform vec4 uFillColor;
uniform vec3 uFillOrigin;
uniform float uFillRadius;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform float uSmoothness;
uniform int uUnlit;
uniform int uRainbow;
out vec4 fragColor;
// Hue to colour at full value and the given saturation.
vec3 Hue(float h, float s) { return mix(vec3(1.0), clamp(abs(mod(h * 6.0 + vec3(0.0, 4.0, 2.0), 6.0) - 3.0) - 1.0, 0.0, 1.0), s); }
void main() {
    // A fill sweep paints everything within its radius of the origin.
    vec4 base = (uFillRadius > 0.0 && distance(vWorld, uFillOrigin) <= uFillRadius) ? uFillColor : uColor;
    // The wild ball: bands of every hue around it, whichever way it turns, so it never reads as one colour.
    if (uRainbow == 1) { vec3 d = normalize(vNormal); base.rgb = Hue(fract(atan(d.y, d.x) / 6.28318 + d.z * 0.2), 0.7); }
    if (uUnlit == 1) { fragColor = base; return; }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 l = -uLightDir;
    float diffuse = max(dot(n, l), 0.0);
    vec3 v = normalize(uCameraPos - vWorld);
    vec3 h = normalize(l + v);
    float x = max(dot(n, h), 0.0);
    float p = mix(8.0, 96.0, uSmoothness);
    float specular = x / (p - p * x + x) * uSmoothness * 0.6;
    vec3 c = base.rgb * (uAmbient + uLightColor * diffuse) + uLightColor * specular;
    fragColor = vec4(c, base.a);
})";

// Makes one oversized triangle from the vertex number alone: ids 0, 1 and 2 give p = (0,0), (2,0),
// (0,2), which land at (-1,-1), (3,-1), (-1,3) and cover the whole viewport. vHeight runs from 0
// at the bottom edge to 1 at the top edge of the visible part.
const char* SkyVertex = R"(#version 330 core
out float vHeight;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vHeight = p.y;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
})";

// The result is written with whatever alpha the two colours carry, since blending is off while the
// sky is drawn.
const char* SkyFragment = R"(#version 330 core
in float vHeight;
uniform vec4 uTop;
uniform vec4 uBottom;
out vec4 fragColor;
void main() { fragColor = mix(uBottom, uTop, clamp(vHeight, 0.0, 1.0)); })";

// Turns a corner offset of plus or minus half into a world position along the camera's right and
// up axes, so the quad faces the camera and aSize is its full side length in world units.
const char* ParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 aCenter;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in float aSize;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    vec3 world = aCenter + (uRight * aCorner.x + uUp * aCorner.y) * aSize;
    gl_Position = uViewProj * vec4(world, 1.0);
})";

// Cuts a soft disc out of the quad: d is 0 at the centre and 1 at the middle of a side, and alpha
// fades out between 0.7 and 1. The corners lie beyond 1 and are discarded. The colour leaves
// multiplied by alpha, which the GL_ONE blend in DrawParticleRange expects.
const char* ParticleFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float d = length(vCorner) * 2.0;
    float a = vColor.a * (1.0 - smoothstep(0.7, 1.0, d));
    if (a <= 0.0) discard;
    fragColor = vec4(vColor.rgb * a, a);
})";

// UI: positions in logical pixels (y up); colours straight, textures premultiplied; the output is
// premultiplied. Plain rects may round their corners by a signed distance to the rounded box.
const char* UiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
uniform mat4 uProj;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    gl_Position = uProj * vec4(aPos, 0.0, 1.0);
})";

// dist is negative inside the rounded box and positive outside. With half size (50,20) and radius
// 10, the point (50,0) gives q = (10,-10) and dist 0, so half coverage, while the corner (50,20)
// gives about 4.1 and is cut away. uPixel is one target pixel in logical units, which makes the
// edge fade one pixel wide. A radius of 0 skips the test, so vLocal may then hold anything.
const char* UiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
uniform sampler2D uTexture;
uniform vec2 uHalfSize;
uniform float uRadius;
uniform float uPixel;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    float coverage = 1.0;
    if (uRadius > 0.0) {
        vec2 q = abs(vLocal) - (uHalfSize - vec2(uRadius));
        float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - uRadius;
        coverage = clamp(0.5 - dist / uPixel, 0.0, 1.0);
    }
    float a = vColor.a * coverage;
    fragColor = vec4(t.rgb * vColor.rgb * a, t.a * a);
})";

// A failed compile is logged under the given name and the shader id is returned all the same; the
// failure then shows again when Program links.
GLuint Compile(GLenum kind, const char* source, const char* name) {
    GLuint shader = glCreateShader(kind);
#ifdef __EMSCRIPTEN__
    // WebGL2 compiles GLSL ES 3.00, which differs from 3.30 core in our shaders only by its first
    // line and the precision it asks for.
    std::string es = source;
    const std::string desktop = "#version 330 core";
    // The version directive has to stay the first thing in the source, so the line is replaced in
    // place and the precision lines follow it. `es` is declared at function level so that its
    // characters outlive the glShaderSource call.
    if (es.rfind(desktop, 0) == 0) es.replace(0, desktop.size(), "#version 300 es\nprecision highp float;\nprecision highp int;");
    source = es.c_str();
#endif
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log::Error(std::string("Shader ") + name + " does not compile: " + log);
    }
    return shader;
}

// Errors are reported through the log, not through the return value. The caller owns the program
// and must delete it while the context is alive, as ~State does.
GLuint Program(const char* vs, const char* fs, const char* name) {
    GLuint program = glCreateProgram();
    GLuint v = Compile(GL_VERTEX_SHADER, vs, name), f = Compile(GL_FRAGMENT_SHADER, fs, name);
    glAttachShader(program, v);
    glAttachShader(program, f);
    glLinkProgram(program);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        Log::Error(std::string("Shader ") + name + " does not link: " + log);
    }
    // The shaders are still attached, so GL merely marks them here and frees them together with
    // the program.
    glDeleteShader(v);
    glDeleteShader(f);
    return program;
}

// A mesh's buffers on the GPU and the mesh version they were filled from. The weak owner keeps the
// cache from holding a mesh alive; once the mesh is gone, Evict deletes the buffers.
struct GpuMesh {
    std::weak_ptr<const Mesh> owner;
    uint64_t version = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
};

// A cached picture from the label or sprite cache. An id of 0 means that nothing was uploaded, and
// lookups treat such an entry as having no picture.
struct Texture {
    GLuint id = 0;
    glm::ivec2 size{0};
    glm::ivec2 offset{0};  // text: surface placement relative to its box, pixels
    // Frame number of the last use. It is kept up to date for labels alone, because Evict does not
    // go through the sprites.
    long lastUsed = 0;
};

// One UI corner. `local` is the position relative to the centre of the drawn rect, which the
// fragment shader needs for rounded corners. The attribute pointers set in Create follow this
// layout, so a field changed here must be changed there.
struct UiVertexData {
    glm::vec2 pos;
    glm::vec2 uv;
    glm::vec4 color;
    glm::vec2 local;
};

// What a label's texture is made from, besides its text.
struct TextLook {
    // The alpha is left out on purpose of this comparison: two looks that differ just in opacity
    // are equal and share a texture.
    glm::vec3 color{0.0f};
    int size = 0, minSize = 0;
    glm::ivec2 box{0};
    TextAlignment alignment = TextAlignment::Center;
    bool wrap = false, richText = false, bold = false;
    bool operator==(const TextLook&) const = default;
};

// A label's text and look when last drawn, and the key of its texture.
struct TextMemo {
    std::string text;
    TextLook look;
    std::string key;
};

// One particle corner. The centre, size and colour are repeated for the six corners of a particle,
// as the quad is expanded in the vertex shader and not by instancing.
struct ParticleVertexData {
    glm::vec3 center;
    glm::vec2 corner;
    float size;
    glm::vec4 color;
};

// Gives -1 for a name the linked program does not use; the glUniform calls ignore that location,
// so a uniform the compiler dropped does no harm.
GLint U(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

}  // namespace

// Owns the window, the context and the GL objects, and holds the caches. GL calls made through it
// need its context to be current, which Create arranges once.
struct GlRenderBackend::State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GLuint meshProgram = 0, skyProgram = 0, particleProgram = 0, uiProgram = 0;
    struct {
        GLint model, normal, color, fillColor, fillOrigin, fillRadius, smoothness, unlit, rainbow;
    } meshUniforms{};  // per draw, looked up once
    // A core profile refuses to draw without a vertex array bound, even for the sky, whose
    // vertices read no attributes.
    GLuint emptyVao = 0;
    GLuint particleVao = 0, particleVbo = 0;
    GLuint uiVao = 0, uiVbo = 0;
    GLuint white = 0;
    GLuint fbo = 0, colorTex = 0, depthRb = 0;      // the screenshot's picture, read back
    int maxSamples = 0;                              // the driver's most for a renderbuffer
    glm::ivec2 fboSize{0};
    // The quality level's picture: drawn at the render scale with its samples, then resolved (and
    // scaled up) into the window. A level with neither draws straight into the window.
    QualityLevel quality{"", 4, 1.0f};
    struct Target {
        GLuint fbo = 0, colorRb = 0, depthRb = 0;
        glm::ivec2 size{0};
        // -1 matches no requested count, so a target that was never set up cannot pass for a
        // finished one with 0 samples.
        int samples = -1;
    } scene, resolved;  // `resolved`: the multisampled scene made plain before a scaling blit
    // A pointer, not a copy: the frame given to Render has to stay alive for as long as a
    // screenshot may be asked for, and a screenshot shows what it holds at that moment.
    const RenderFrame* lastFrame = nullptr;  // the renderer's frame, kept for screenshots
    long frameNumber = 0;
    std::unordered_map<uint64_t, GpuMesh> meshes;
    std::unordered_map<std::string, Texture> texts;
    std::unordered_map<const Text*, TextMemo> textMemos;  // a label's entry goes when its texture does
    std::unordered_map<std::string, Texture> sprites;
    // These two lists are scratch space. Clearing a vector keeps its memory, so later frames of
    // similar size need no new allocation.
    std::vector<ParticleVertexData> particleVertices;
    std::vector<UiVertexData> uiVertices;
    std::unique_ptr<TextRasterizer> text;

    ~State();
    void EnsureFramebuffer(glm::ivec2 size);
    void EnsureTarget(Target& target, glm::ivec2 size, int samples, bool depth);
    void DrawAtQuality(const RenderFrame& frame, glm::ivec2 size);
    void Present(GLuint into, glm::ivec2 intoSize, ScreenViewport vp);
    void Draw(const RenderFrame& frame, glm::ivec2 size);
    GpuMesh& Upload(const std::shared_ptr<const Mesh>& mesh);
    void DrawScene(const RenderFrame& frame, const glm::mat4& viewProj);
    void UseMeshProgram(const RenderFrame& frame, const glm::mat4& viewProj);
    void DrawMesh(const MeshDraw& draw);
    void UploadParticles(const RenderFrame& frame);
    void DrawParticleRange(const RenderFrame& frame, const glm::mat4& viewProj, size_t from, size_t to);
    void DrawUi(const RenderFrame& frame, float pixelsPerUnit);
    const Texture* TextTexture(const Text& text, const UiDrawItem& item, float pixelsPerUnit);
    const Texture* Sprite(const std::string& path);
    void Evict();
};

namespace {
// Expects tightly packed 32-bit pixels, or null for an empty texture. The new texture is left
// bound. Clamping keeps linear filtering at the edges from mixing in the opposite side of the
// picture.
GLuint MakeTexture(int w, int h, GLenum format, const void* pixels) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows are four bytes per pixel and so meet an alignment of 4 at any width without padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
#ifdef __EMSCRIPTEN__
    // ES uploads RGBA only: a BGRA picture has its red and blue swapped here.
    std::vector<uint8_t> swapped;
    if (format == GL_BGRA && pixels) {
        const auto* bytes = static_cast<const uint8_t*>(pixels);
        swapped.assign(bytes, bytes + size_t(w) * size_t(h) * 4);
        for (size_t i = 0; i < swapped.size(); i += 4) std::swap(swapped[i], swapped[i + 2]);
        pixels = swapped.data();
        format = GL_RGBA;
    }
#endif
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
    return id;
}
}  // namespace

GlRenderBackend::State::~State() {
    // Without a context there are no GL objects to free and no GL call may be made; this happens
    // when Create fails before the context exists.
    if (context) {
        for (auto& [id, m] : meshes) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ibo);
        }
        for (auto* cache : {&texts, &sprites})
            for (auto& [key, t] : *cache) glDeleteTextures(1, &t.id);
        GLuint programs[] = {meshProgram, skyProgram, particleProgram, uiProgram};
        for (GLuint p : programs) glDeleteProgram(p);
        GLuint vaos[] = {emptyVao, particleVao, uiVao};
        glDeleteVertexArrays(3, vaos);
        GLuint buffers[] = {particleVbo, uiVbo};
        glDeleteBuffers(2, buffers);
        glDeleteTextures(1, &white);
        glDeleteTextures(1, &colorTex);
        glDeleteRenderbuffers(1, &depthRb);
        glDeleteFramebuffers(1, &fbo);
        for (Target* t : {&scene, &resolved}) {
            GLuint targetBuffers[] = {t->colorRb, t->depthRb};
            glDeleteRenderbuffers(2, targetBuffers);
            glDeleteFramebuffers(1, &t->fbo);
        }
        // Reset while the context still exists; the second reset below covers the path without a
        // context and otherwise finds nothing left to do.
        text.reset();
        SDL_GL_DeleteContext(context);
    }
    text.reset();
    if (window) SDL_DestroyWindow(window);
    // Create makes a State after SDL_InitSubSystem has succeeded, so this call balances that one,
    // also when creation fails later on. The window has to be destroyed first.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();  // frees SDL's own per-thread state too
}

// Returns null after logging if the video system, window or context cannot be had; the half-built
// State then cleans up in its destructor. Otherwise the backend comes back with its context
// current and with Screen already told the sizes and insets.
std::unique_ptr<GlRenderBackend> GlRenderBackend::Create(const WindowOptions& options) {
    DriverAllocations driverAllocations;
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    auto state = std::make_unique<State>();
#ifdef __EMSCRIPTEN__
    // SDL reads these attributes when the window and context are made, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);  // WebGL2
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    int width = options.width, height = options.height;
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // A missing or non-positive width or height means that the size is chosen here, starting from
    // the reference size; one valid side alone is not kept.
    if (width <= 0 || height <= 0) {
        width = int(Screen::ReferenceSize.x), height = int(Screen::ReferenceSize.y);
        SDL_Rect usable;
#ifdef __EMSCRIPTEN__
        // In the page the canvas is the whole window; the game lays its screen out in it.
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0) width = usable.w, height = usable.h;
#else
        if (driver != "offscreen" && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
            // Fit the portrait screen into the display, leaving room for the window's decorations.
            float scale = std::min({1.0f, 0.9f * float(usable.w) / Screen::ReferenceSize.x, 0.9f * float(usable.h) / Screen::ReferenceSize.y});
            // On a usable area of 1920x1080 the height decides: 0.9 * 1080 / 1280 is about 0.76,
            // which opens a window of roughly 546x972. The scale is capped at 1, so a large
            // display does not enlarge the window, and the lower bounds keep it usable on a tiny
            // one.
            width = std::max(180, int(Screen::ReferenceSize.x * scale));
            height = std::max(320, int(Screen::ReferenceSize.y * scale));
        }
#endif
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    // The window itself is plain: multisampling lives in the quality level's own framebuffer, so a
    // cheaper level can drop it while the program runs (a window's samples are fixed when it opens).
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    state->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (state->window) state->context = SDL_GL_CreateContext(state->window);
    if (!state->window) {
        Log::Error(std::string("Cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    if (!state->context) {
        Log::Error(std::string("Cannot create an OpenGL 3.3 core context: ") + SDL_GetError());
        return nullptr;
    }
    SDL_GL_MakeCurrent(state->window, state->context);
    SDL_GL_SetSwapInterval(0);  // the loop paces itself; vsync is not reliable everywhere
    Log::Info(fmt::format("OpenGL {0} on {1} ({2} video)", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                          reinterpret_cast<const char*>(glGetString(GL_RENDERER)), driver));

    auto& s = *state;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    s.maxSamples = int(maxSamples);
    // The request is cut to what the driver offers, and a count of 1 or less becomes 0, which
    // stands for no multisampling throughout. A request for 8 with a driver limit of 4 gives 4.
    s.quality.samples = std::min(options.multisamples, s.maxSamples);
    if (s.quality.samples < 2) s.quality.samples = 0;
    if (s.quality.samples)
        Log::Info(fmt::format("Multisampling {0}x off-screen (the driver offers up to {1}x)", s.quality.samples, s.maxSamples));
    else
        Log::Info(options.multisamples > 1 ? "Multisampling is not offered: drawn without it" : "Multisampling off");
#ifndef __EMSCRIPTEN__
    glEnable(GL_MULTISAMPLE);  // ES (WebGL) multisamples whenever the framebuffer has samples
#endif
    s.meshProgram = Program(MeshVertex, MeshFragment, "mesh");
    // The values fill the struct by position, so they must stay in the order in which meshUniforms
    // declares its fields.
    s.meshUniforms = {U(s.meshProgram, "uModel"),     U(s.meshProgram, "uNormal"),     U(s.meshProgram, "uColor"),
                      U(s.meshProgram, "uFillColor"), U(s.meshProgram, "uFillOrigin"), U(s.meshProgram, "uFillRadius"),
                      U(s.meshProgram, "uSmoothness"), U(s.meshProgram, "uUnlit"), U(s.meshProgram, "uRainbow")};
    s.skyProgram = Program(SkyVertex, SkyFragment, "sky");
    s.particleProgram = Program(ParticleVertex, ParticleFragment, "particles");
    s.uiProgram = Program(UiVertex, UiFragment, "ui");
    glGenVertexArrays(1, &s.emptyVao);

    glGenVertexArrays(1, &s.particleVao);
    glGenBuffers(1, &s.particleVbo);
    // The vertex array records these attribute pointers together with the buffer bound at the
    // time. UploadParticles may therefore replace the buffer's contents later without describing
    // the layout again. The same holds for the UI pair below.
    glBindVertexArray(s.particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.particleVbo);
    auto stride = GLsizei(sizeof(ParticleVertexData));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ParticleVertexData, center)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ParticleVertexData, corner)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ParticleVertexData, size)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ParticleVertexData, color)));

    glGenVertexArrays(1, &s.uiVao);
    glGenBuffers(1, &s.uiVbo);
    glBindVertexArray(s.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.uiVbo);
    stride = GLsizei(sizeof(UiVertexData));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertexData, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertexData, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertexData, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertexData, local)));
    glBindVertexArray(0);

    // Plain rects and pie sectors sample this opaque white pixel, so the same UI shader yields
    // just their vertex colour, without a separate untextured program.
    const uint32_t whitePixel = 0xffffffffu;
    s.white = MakeTexture(1, 1, GL_RGBA, &whitePixel);

    // Fonts come from the running engine's resource root if there is one, and from the default
    // root otherwise, so a backend can be made without an engine.
    auto fonts = Engine::HasCurrent() ? Engine::Current().GetResources().Root() / "fonts" : Resources::DefaultRoot() / "fonts";
    s.text = std::make_unique<TextRasterizer>(fonts);

    auto backend = std::unique_ptr<GlRenderBackend>(new GlRenderBackend(std::move(state)));
    SDL_Event ignored;
    // Drops the window events already queued while the window was opened. The sizes are queried
    // directly right after this, so those events are not needed to learn them.
    while (SDL_PeepEvents(&ignored, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) > 0) {
    }
    int ww, wh, dw, dh;
    SDL_GetWindowSize(backend->state->window, &ww, &wh);
    SDL_GL_GetDrawableSize(backend->state->window, &dw, &dh);
    float ddpi = 0;
    // Where the display does not report its density, 96 is used, the same fallback as in
    // Screen::SetWindow.
    if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) != 0) ddpi = 96.0f;
    Screen::SetWindow({ww, wh}, {dw, dh}, ddpi);
    // The desktop has no notch: the insets are told, in window points, or are none.
    SafeInsets insets = options.safeInsets ? *options.safeInsets : SafeInsetsFromEnvironment();
    // Insets are given in window points but Screen keeps drawable pixels. A 400-point window with
    // an 800-pixel drawable gives a factor of 2, so a 44-point notch becomes 88. The sizes are set
    // first, then the insets.
    float toDrawable = float(dw) / float(std::max(1, ww));
    Screen::SetSafeInsets({insets.top * toDrawable, insets.bottom * toDrawable, insets.left * toDrawable, insets.right * toDrawable});
    return backend;
}

// Reads the insets from an environment variable in the order top, bottom, left, right. An unset or
// empty variable means none. Values left off the end stay 0, so "44" sets just the top, while text
// that does not start with a number is logged and ignored. Negative values are raised to 0 later,
// by Screen::SetSafeInsets.
SafeInsets SafeInsetsFromEnvironment() {
    const char* text = std::getenv("SPLOTTER_SAFE_AREA");
    SafeInsets insets;
    if (!text || !*text) return insets;
    float values[4] = {0, 0, 0, 0};
    int read = std::sscanf(text, "%f,%f,%f,%f", &values[0], &values[1], &values[2], &values[3]);
    if (read < 1) {
        Log::Warning(fmt::format("SPLOTTER_SAFE_AREA=\"{0}\" is not top,bottom,left,right: no insets", text));
        return insets;
    }
    return {values[0], values[1], values[2], values[3]};
}

GlRenderBackend::GlRenderBackend(std::unique_ptr<State> s) : state(std::move(s)) {}
GlRenderBackend::~GlRenderBackend() = default;

SDL_Window* GlRenderBackend::Window() const { return state->window; }

// Drains the whole queue and returns false if a quit event was among the events; the rest of the
// queue is still handled in that case. The handler may be empty, and it is also given the quit and
// resize events.
bool GlRenderBackend::PollEvents(const std::function<void(const SDL_Event&)>& handler) {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) open = false;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            int dw, dh;
            SDL_GL_GetDrawableSize(state->window, &dw, &dh);
            // Screen is updated before the handler runs, so a handler that reacts to the resize
            // already reads the new logical size. The density is carried over, and the insets keep
            // their drawable pixels.
            Screen::SetWindow({e.window.data1, e.window.data2}, {dw, dh}, Screen::Dpi());
        }
        if (handler) handler(e);
    }
    return open;
}

// Makes or resizes the picture that screenshots are read from. The GL names are created once and
// just their storage is replaced on a new size. With an unchanged size it returns early without
// binding anything, so callers bind the framebuffer themselves.
void GlRenderBackend::State::EnsureFramebuffer(glm::ivec2 size) {
    if (fbo && size == fboSize) return;
    if (!fbo) {
        glGenFramebuffers(1, &fbo);
        glGenTextures(1, &colorTex);
        glGenRenderbuffers(1, &depthRb);
    }
    fboSize = size;
    glBindTexture(GL_TEXTURE_2D, colorTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTex, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Log::Error("Off-screen framebuffer is incomplete");
}

GpuMesh& GlRenderBackend::State::Upload(const std::shared_ptr<const Mesh>& mesh) {
    // Looking the id up creates an empty entry for a new mesh; its vao of 0 then sends it through
    // the full upload below.
    GpuMesh& gpu = meshes[mesh->Id()];
    // The version comparison decides whether a mesh is sent again, so geometry edited without a
    // change of version goes on being drawn in its old form.
    if (gpu.vao && gpu.version == mesh->Version()) return gpu;
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
    }
    gpu.owner = mesh;
    gpu.version = mesh->Version();
    gpu.count = GLsizei(mesh->indices.size());
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh->vertices.size() * sizeof(Vertex)), mesh->vertices.data(), GL_STATIC_DRAW);
    // The index buffer binding is stored in the vertex array, so it must be made while that array
    // is bound; DrawElements later relies on it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh->indices.size() * sizeof(uint32_t)), mesh->indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    return gpu;
}

// Sets what is common to the meshes of a frame; DrawMesh sets the rest. It has to be called again
// after particles were drawn, because they switch both the program and the blend function.
void GlRenderBackend::State::UseMeshProgram(const RenderFrame& frame, const glm::mat4& viewProj) {
    glUseProgram(meshProgram);
    glUniformMatrix4fv(U(meshProgram, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(U(meshProgram, "uLightDir"), 1, glm::value_ptr(frame.lightDirection));
    glUniform3fv(U(meshProgram, "uLightColor"), 1, glm::value_ptr(frame.lightColor));
    glUniform3fv(U(meshProgram, "uAmbient"), 1, glm::value_ptr(frame.ambient));
    glUniform3fv(U(meshProgram, "uCameraPos"), 1, glm::value_ptr(frame.cameraPosition));
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// Needs the mesh program in use, since uniforms go to the current program. Depth writes and
// blending are left as DrawScene set them for the pass.
void GlRenderBackend::State::DrawMesh(const MeshDraw& draw) {
    GpuMesh& gpu = Upload(draw.mesh);
    // The inverse transpose keeps normals at right angles to the surface under uneven scaling: a
    // model stretched by 2 along x has its normals' x halved, where the plain matrix would double
    // it. The shader normalises the result.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(draw.model)));
    const auto& u = meshUniforms;
    glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(draw.model));
    glUniformMatrix3fv(u.normal, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4fv(u.color, 1, glm::value_ptr(draw.color));
    glUniform4fv(u.fillColor, 1, glm::value_ptr(draw.fillColor));
    glUniform3fv(u.fillOrigin, 1, glm::value_ptr(draw.fillOrigin));
    glUniform1f(u.fillRadius, draw.fillRadius);
    glUniform1f(u.smoothness, draw.smoothness);
    glUniform1i(u.unlit, draw.unlit ? 1 : 0);
    glUniform1i(u.rainbow, draw.rainbow ? 1 : 0);
    if (draw.doubleSided) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        // A mirroring transform turns the winding around.
        glFrontFace(glm::determinant(glm::mat3(draw.model)) < 0.0f ? GL_CW : GL_CCW);
    }
    glBindVertexArray(gpu.vao);
    DrawElements(GL_TRIANGLES, gpu.count);
}

// Expands the frame's particles in their given order into two triangles each and sends them in one
// go. Particle i thus occupies vertices 6i to 6i + 5, which is what lets DrawParticleRange draw
// any stretch of them.
void GlRenderBackend::State::UploadParticles(const RenderFrame& frame) {
    particleVertices.clear();
    static constexpr glm::vec2 corners[6] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (auto& p : frame.particles)
        for (auto c : corners) particleVertices.push_back({p.position, c, p.size, p.color});
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(particleVertices.size() * sizeof(ParticleVertexData)), particleVertices.data(),
                 GL_STREAM_DRAW);
}

// Draws particles from `from` up to but not including `to`; an empty range does nothing.
// UploadParticles must have run for this frame. It leaves its own program and a premultiplied
// blend function behind.
void GlRenderBackend::State::DrawParticleRange(const RenderFrame& frame, const glm::mat4& viewProj, size_t from, size_t to) {
    if (from >= to) return;
    glUseProgram(particleProgram);
    glUniformMatrix4fv(U(particleProgram, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    // glm indexes a matrix by column, then row, so these pick the first two rows of the view
    // matrix. For a view made of rotation and translation, they are the camera's right and up axes
    // in world space.
    glm::vec3 right{frame.view[0][0], frame.view[1][0], frame.view[2][0]};
    glm::vec3 up{frame.view[0][1], frame.view[1][1], frame.view[2][1]};
    glUniform3fv(U(particleProgram, "uRight"), 1, glm::value_ptr(right));
    glUniform3fv(U(particleProgram, "uUp"), 1, glm::value_ptr(up));
    glBindVertexArray(particleVao);
    glDisable(GL_CULL_FACE);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // the sprites are premultiplied
    // Particles 10 to 15 (end not included) start at vertex 60 and take 30 vertices.
    DrawArrays(GL_TRIANGLES, GLint(from * 6), GLsizei((to - from) * 6));
}

void GlRenderBackend::State::DrawScene(const RenderFrame& frame, const glm::mat4& viewProj) {
    // Opaque meshes write depth; then everything see-through, without depth writes, from the
    // farthest to the nearest: transparent meshes (the frame lists them last, back to front) and
    // particles (back to front) merged by their distance to the camera.
    // Blending off for the opaque pass: a blended fragment reads the target back, and nothing
    // opaque needs what is behind it.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    UseMeshProgram(frame, viewProj);
    // Starts as the mesh count, so a frame without transparent meshes skips the merging loop and
    // its particles are drawn in a single range at the end.
    size_t firstTransparent = frame.meshes.size();
    for (size_t i = 0; i < frame.meshes.size(); ++i) {
        if (frame.meshes[i].transparent) {
            firstTransparent = std::min(firstTransparent, i);
            continue;
        }
        DrawMesh(frame.meshes[i]);
    }
    glEnable(GL_BLEND);
    // See-through surfaces are still tested against the opaque depth but do not write their own;
    // otherwise a near one could hide something blended after it.
    glDepthMask(GL_FALSE);
    if (!frame.particles.empty()) UploadParticles(frame);
    // Squared distance is enough for comparing and saves the square root. Both sides of the
    // comparison below use it.
    auto distance = [&](glm::vec3 p) { return glm::dot(p - frame.cameraPosition, p - frame.cameraPosition); };
    size_t particle = 0;
    bool meshProgramInUse = false;
    for (size_t i = firstTransparent; i < frame.meshes.size(); ++i) {
        const auto& draw = frame.meshes[i];
        if (!draw.transparent) continue;
        float meshDistance = distance(glm::vec3(draw.model[3]));
        // Walks on through the sorted particles as long as they are at least as far as this mesh.
        // With squared distances 100, 60 and 10 and a mesh at 50, the first two are drawn, then
        // the mesh, and the last one after the loop. This depends on the frame's particles being
        // sorted from far to near; a tie puts the particle first.
        size_t farther = particle;
        while (farther < frame.particles.size() && distance(frame.particles[farther].position) >= meshDistance) ++farther;
        if (farther > particle) {
            DrawParticleRange(frame, viewProj, particle, farther);
            particle = farther;
            meshProgramInUse = false;
        }
        // The program is set up again just after particles have been drawn, or for the first
        // transparent mesh; consecutive meshes share one setup.
        if (!meshProgramInUse) UseMeshProgram(frame, viewProj), meshProgramInUse = true;
        DrawMesh(draw);
    }
    // Draws the particles nearer than the last transparent mesh, or the whole list when there was
    // no such mesh.
    DrawParticleRange(frame, viewProj, particle, frame.particles.size());
    glDepthMask(GL_TRUE);
    // DrawMesh leaves culling and winding as its last mesh needed them. The UI pass sets neither,
    // so they are reset here.
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}

// Returns a cached sprite or loads it on first use, trying the path as given and then with ".png"
// added. The pointer refers into an unordered_map, whose elements stay in place when others are
// added.
const Texture* GlRenderBackend::State::Sprite(const std::string& path) {
    if (auto it = sprites.find(path); it != sprites.end()) return it->second.id ? &it->second : nullptr;
    // The entry is made before loading, so a path whose file cannot be read stays cached with id
    // 0. Later calls then return null without reading the disk or logging again in every frame.
    Texture& t = sprites[path];
    if (!Engine::HasCurrent()) return nullptr;
    auto& resources = Engine::Current().GetResources();
    auto file = resources.Find(path);
    if (!file) file = resources.Find(path + ".png");
    int w = 0, h = 0, n = 0;
    // The final 4 makes stb_image deliver RGBA whatever the file holds, which the loop and the
    // upload below count on.
    unsigned char* pixels = file ? stbi_load(file->c_str(), &w, &h, &n, 4) : nullptr;
    if (!pixels) {
        Log::Warning("Sprite not found or unreadable: " + path);
        return nullptr;
    }
    for (int i = 0; i < w * h; ++i) {  // premultiply once, at load
        unsigned char* p = pixels + i * 4;
        // Adding 127 before the division rounds to nearest: a channel of 200 at alpha 128 becomes
        // (25600 + 127) / 255 = 100. Filtering premultiplied texels keeps the hidden colour of
        // transparent ones out of the edges.
        for (int c = 0; c < 3; ++c) p[c] = (unsigned char)((p[c] * p[3] + 127) / 255);
    }
    t.id = MakeTexture(w, h, GL_RGBA, pixels);
    t.size = {w, h};
    stbi_image_free(pixels);
    return &t;
}

// Finds or bakes the texture for a label at the pixel density of the current target, so a resize
// or another render scale leads to new textures. There are two lookups: a quick one through the
// label's memo, then one by the full key, which labels of identical content share. Returns null if
// nothing could be rasterised.
const Texture* GlRenderBackend::State::TextTexture(const Text& label, const UiDrawItem& item, float pixelsPerUnit) {
    // Baked opaque: the label's own alpha (and its groups') is applied when drawn, so a fading
    // label keeps its texture. Runs with their own colour tags keep their alpha.
    glm::vec4 base{glm::vec3(label.color), 1.0f};
    // Baked at the laid-out size and drawn scaled, so a label in a scale animation keeps one texture.
    glm::vec2 px = item.screenRect.Size() / item.objectScale * pixelsPerUnit;
    // Sizes are rounded to whole pixels and kept at 1 or more, so a fractional change below a
    // pixel does not force a new texture.
    glm::ivec2 box{std::max(1, int(std::lround(px.x))), std::max(1, int(std::lround(px.y)))};
    int size = std::max(1, int(std::lround(label.fontSize * item.scale * pixelsPerUnit)));
    // A minimum of 0 or less means a fixed size, expressed as minSize equal to size. Otherwise it
    // is held between 1 and size, which keeps the range handed to the rasteriser in order.
    int minSize = label.minFontSize > 0 ? std::clamp(int(std::lround(label.minFontSize * item.scale * pixelsPerUnit)), 1, size) : size;
    // A label drawn as it was last frame finds its texture without parsing its runs or making a key.
    const TextLook look{glm::vec3(label.color), size, minSize, box, label.alignment, label.wrap, label.richText, label.bold};
    // The label's address merely finds the memo. A hit also needs equal text and look, so a new
    // label that happens to get an old address does not pick up the previous label's picture.
    TextMemo& memo = textMemos[&label];
    if (memo.look == look && memo.text == label.text)
        if (auto it = texts.find(memo.key); it != texts.end() && it->second.id) {
            // The quick path has to mark the texture as used as well, or Evict would delete it
            // while the label is still on screen.
            it->second.lastUsed = frameNumber;
            return &it->second;
        }
    auto runs = label.RunsIn(base);
    // The key holds what the raster depends on: sizes, box, alignment, wrapping and then each
    // run's colour, weight and text. The runs already carry the resolved colour and boldness.
    std::string key = fmt::format("{}|{}|{}|{}|{}|{}|{}", size, minSize, box.x, box.y, int(label.alignment), label.wrap ? 1 : 0,
                                  label.richText ? 1 : 0);
    for (auto& r : runs)
        key += fmt::format("|{:.3f},{:.3f},{:.3f},{:.3f},{}:", r.color.r, r.color.g, r.color.b, r.color.a, r.bold ? 1 : 0) + r.text;
    memo = {label.text, look, key};
    Texture& t = texts[key];
    t.lastUsed = frameNumber;
    if (t.id) return &t;
    RasterText raster = text->Render(runs, size, box, label.alignment, label.wrap, minSize);
    // On failure the entry stays with id 0, so the next draw tries again. Evict can drop it later,
    // as deleting texture 0 is ignored by GL.
    if (!raster.surface) return nullptr;
    SDL_LockSurface(raster.surface);
    // Rows of an SDL surface may be padded; copy them tightly for the upload.
    std::vector<uint32_t> pixels(size_t(raster.surface->w) * size_t(raster.surface->h));
    for (int y = 0; y < raster.surface->h; ++y)
        std::memcpy(&pixels[size_t(y) * size_t(raster.surface->w)], static_cast<const char*>(raster.surface->pixels) + y * raster.surface->pitch,
                    size_t(raster.surface->w) * 4);
    SDL_UnlockSurface(raster.surface);
    t.id = MakeTexture(raster.surface->w, raster.surface->h, GL_BGRA, pixels.data());
    t.size = {raster.surface->w, raster.surface->h};
    t.offset = raster.offset;
    // The surface is this function's to free; its pixels have been copied and uploaded by now.
    SDL_FreeSurface(raster.surface);
    return &t;
}

// Draws the UI items in list order, later ones over earlier ones, as depth testing is off.
// Positions are logical, so the projection maps the logical screen onto the current viewport
// whatever its pixel size. pixelsPerUnit serves for text density and for the width of smoothed
// edges.
void GlRenderBackend::State::DrawUi(const RenderFrame& frame, float pixelsPerUnit) {
    if (frame.ui.empty()) return;
    glUseProgram(uiProgram);
    glm::mat4 proj = glm::ortho(0.0f, Screen::Width(), 0.0f, Screen::Height(), -1.0f, 1.0f);
    glUniformMatrix4fv(U(uiProgram, "uProj"), 1, GL_FALSE, glm::value_ptr(proj));
    glUniform1i(U(uiProgram, "uTexture"), 0);
    // One target pixel expressed in logical units: at 1.5 pixels per unit this is about 0.67.
    glUniform1f(U(uiProgram, "uPixel"), 1.0f / pixelsPerUnit);
    GLint halfSize = U(uiProgram, "uHalfSize"), radius = U(uiProgram, "uRadius");
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    // Appends two triangles for the rect from lo to hi. The lower edge takes uvHi.y because
    // picture rows run from the top down while screen y runs up. `center` is the origin for
    // `local` and has to match the half size later passed to flush.
    auto quad = [&](glm::vec2 lo, glm::vec2 hi, glm::vec2 uvLo, glm::vec2 uvHi, glm::vec4 c, glm::vec2 center) {
        UiVertexData v[6] = {{{lo.x, lo.y}, {uvLo.x, uvHi.y}, c, {}}, {{hi.x, lo.y}, {uvHi.x, uvHi.y}, c, {}},
                             {{hi.x, hi.y}, {uvHi.x, uvLo.y}, c, {}}, {{lo.x, lo.y}, {uvLo.x, uvHi.y}, c, {}},
                             {{hi.x, hi.y}, {uvHi.x, uvLo.y}, c, {}}, {{lo.x, hi.y}, {uvLo.x, uvLo.y}, c, {}}};
        for (auto& vertex : v) {
            vertex.local = vertex.pos - center;
            uiVertices.push_back(vertex);
        }
    };
    // Draws what has been gathered and empties the list. The texture, half size and radius hold
    // for a whole draw, so each item is flushed before the next one starts. It relies on the UI
    // program, vertex array and buffer bound above.
    auto flush = [&](GLuint texture, glm::vec2 half, float r) {
        if (uiVertices.empty()) return;
        glBindTexture(GL_TEXTURE_2D, texture);
        glUniform2f(halfSize, half.x, half.y);
        glUniform1f(radius, r);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(uiVertices.size() * sizeof(UiVertexData)), uiVertices.data(), GL_STREAM_DRAW);
        DrawArrays(GL_TRIANGLES, 0, GLsizei(uiVertices.size()));
        uiVertices.clear();
    };

    for (auto& item : frame.ui) {
        const UiRect& r = item.screenRect;
        glm::vec2 center = r.Center(), half = r.Size() * 0.5f;
        float unit = item.scale * std::min(item.objectScale.x, item.objectScale.y);  // corners scale with the rect
        // The kind of graphic is found by trying the three types in turn; an item of another kind
        // draws nothing.
        if (auto* image = dynamic_cast<const Image*>(item.graphic)) {
            const Texture* sprite = image->sprite.empty() ? nullptr : Sprite(image->sprite);
            // A partial fill draws the left share of the rect, its sprite cut to match.
            float fill = std::clamp(image->fillAmount, 0.0f, 1.0f);
            // A rect from x = 100 to 300 with a fill of 0.25 ends at 150 and has its centre at
            // 125, and its sprite is sampled up to u = 0.25. The centre and half size are taken
            // from the filled part so that rounding follows the visible shape.
            glm::vec2 filledMax{r.min.x + (r.max.x - r.min.x) * fill, r.max.y};
            glm::vec2 filledCenter = (r.min + filledMax) * 0.5f, filledHalf = (filledMax - r.min) * 0.5f;
            if (!sprite) {
                if (fill <= 0.0f) continue;
                // The radius may not exceed half of either side of the filled part. A bar filled
                // to a width of 20 with a radius of 24 is therefore rounded by 10, or less if it
                // is lower still.
                float rad = std::min({image->cornerRadius * unit, filledHalf.x, filledHalf.y});
                quad(r.min, filledMax, {0, 0}, {1, 1}, item.color, filledCenter);
                flush(white, filledHalf, std::max(0.0f, rad));
            } else if (!image->sliced) {
                if (fill <= 0.0f) continue;
                quad(r.min, filledMax, {0, 0}, {fill, 1}, item.color, filledCenter);
                flush(sprite->id, filledHalf, 0.0f);
            } else {
                // Nine slices: corners keep their size, edges stretch one way, the middle both.
                float b = std::min({image->sliceBorder * unit, half.x, half.y});
                glm::vec2 size(sprite->size);
                glm::vec2 uvB = glm::vec2(image->sliceBorder) / size, halfTexel = 0.5f / size;
                // Four cut lines per axis, the y ones from the bottom up. The border in texture
                // space stays uncapped, so a small rect shrinks the corner art and does not crop
                // it.
                float xs[4] = {r.min.x, r.min.x + b, r.max.x - b, r.max.x}, ys[4] = {r.min.y, r.min.y + b, r.max.y - b, r.max.y};
                // Per slice, u from/to; the stretched middle keeps half a texel off the border so
                // filtering does not smear the border's colour across it. v runs top-down in the image.
                float u0[3] = {0, uvB.x + halfTexel.x, 1 - uvB.x}, u1[3] = {uvB.x, 1 - uvB.x - halfTexel.x, 1};
                // For a 64-pixel sprite with a border of 16, u runs 0 to 0.25, about 0.258 to
                // 0.742, and 0.75 to 1. The v rows list the same cuts starting from 1, since the
                // first row on screen is the bottom of the picture.
                float v0[3] = {1, 1 - uvB.y - halfTexel.y, uvB.y}, v1[3] = {1 - uvB.y, uvB.y + halfTexel.y, 0};
                for (int i = 0; i < 3; ++i)
                    for (int j = 0; j < 3; ++j)
                        quad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {u0[i], v1[j]}, {u1[i], v0[j]}, item.color, center);
                flush(sprite->id, half, 0.0f);
            }
        } else if (auto* label = dynamic_cast<const Text*>(item.graphic)) {
            const Texture* t = TextTexture(*label, item, pixelsPerUnit);
            if (!t) continue;
            // The surface's top-left sits at `offset` pixels from the box's top-left.
            glm::vec2 k = item.objectScale / pixelsPerUnit;
            glm::vec2 topLeft{r.min.x + float(t->offset.x) * k.x, r.max.y - float(t->offset.y) * k.y};
            glm::vec2 size = glm::vec2(t->size) * k;
            glm::vec4 c{1.0f, 1.0f, 1.0f, item.color.a};  // run colours are baked in; alpha fades
            quad({topLeft.x, topLeft.y - size.y}, {topLeft.x + size.x, topLeft.y}, {0, 0}, {1, 1}, c, center);
            flush(t->id, half, 0.0f);
        } else if (auto* pie = dynamic_cast<const PieGraphic*>(item.graphic)) {
            size_t n = pie->sectorColors.size();
            if (n == 0) continue;
            float radiusPx = std::min(half.x, half.y);
            const int steps = 96;
            float gap = glm::radians(pie->gapDegrees);
            for (size_t s = 0; s < n; ++s) {
                // Sectors share the circle equally and give up half a gap at either end. With 4
                // sectors, a start of 90 and a gap of 4 degrees, the first spans 92 to 178 and the
                // second 182 to 268.
                float a0 = glm::radians(pie->startDegrees) + float(s) * 2.0f * std::numbers::pi_v<float> / float(n) + gap * 0.5f;
                float a1 = a0 + 2.0f * std::numbers::pi_v<float> / float(n) - gap;
                glm::vec4 c = pie->sectorColors[s] * item.color;
                // The 96 steps are shared between the sectors, 24 each for four of them, with at
                // least 2 per sector so that many sectors still get a curve.
                int k = std::max(2, int(steps / n));
                for (int i = 0; i < k; ++i) {
                    float t0 = a0 + (a1 - a0) * float(i) / float(k), t1 = a0 + (a1 - a0) * float(i + 1) / float(k);
                    glm::vec2 p0 = center + radiusPx * glm::vec2(std::cos(t0), std::sin(t0));
                    glm::vec2 p1 = center + radiusPx * glm::vec2(std::cos(t1), std::sin(t1));
                    glm::vec2 inner = center + (pie->innerRadius * radiusPx) * glm::vec2(std::cos(t0), std::sin(t0));
                    glm::vec2 inner1 = center + (pie->innerRadius * radiusPx) * glm::vec2(std::cos(t1), std::sin(t1));
                    // Two triangles span the strip between the inner and the outer arc.
                    // innerRadius is a share of the outer radius; at 0 the inner points fall
                    // together at the centre and the second triangle has no area.
                    UiVertexData v[6] = {{inner, {0, 0}, c, {}}, {p0, {0, 0}, c, {}}, {p1, {0, 0}, c, {}},
                                         {inner, {0, 0}, c, {}}, {p1, {0, 0}, c, {}}, {inner1, {0, 0}, c, {}}};
                    uiVertices.insert(uiVertices.end(), std::begin(v), std::end(v));
                }
            }
            // The whole pie goes out in one draw, as sector colours sit in the vertices. The
            // radius of 0 turns off corner rounding, for which these vertices have no `local`.
            flush(white, half, 0.0f);
        }
    }
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
}

// Render calls this after every 60th frame, and the age limit is likewise counted in frames.
// Depending on when it was last drawn, an unused label texture thus lives for 60 to 119 frames.
// Sprites are kept until the backend goes.
void GlRenderBackend::State::Evict() {
    // Text textures not drawn for a second go; meshes whose owners are gone go with them.
    std::erase_if(texts, [&](auto& entry) {
        if (frameNumber - entry.second.lastUsed < 60) return false;
        glDeleteTextures(1, &entry.second.id);
        return true;
    });
    // Has to come after the texts are trimmed, because a memo is dropped exactly when its key no
    // longer finds a texture.
    std::erase_if(textMemos, [&](auto& entry) { return !texts.contains(entry.second.key); });
    std::erase_if(meshes, [](auto& entry) {
        if (!entry.second.owner.expired()) return false;
        glDeleteVertexArrays(1, &entry.second.vao);
        glDeleteBuffers(1, &entry.second.vbo);
        glDeleteBuffers(1, &entry.second.ibo);
        return true;
    });
}

// Draws a full frame into whichever framebuffer and viewport the caller has set; `size` must be
// that viewport's size. Without a camera, the meshes and particles are skipped while sky and UI
// are still drawn.
void GlRenderBackend::State::Draw(const RenderFrame& frame, glm::ivec2 size) {
    // A 1080x1920 drawable has a logical height of 1280, which gives 1.5 pixels per unit; at a
    // render scale of 0.5 the target is 960 high and this becomes 0.75.
    float pixelsPerUnit = float(size.y) / Screen::Height();
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // A depth clear obeys the depth mask, so writes have to be on before it.
    glDepthMask(GL_TRUE);
    Clear(GL_DEPTH_BUFFER_BIT);

    // The sky covers every pixel, so it stands in for a colour clear.
    glDisable(GL_DEPTH_TEST);
    glUseProgram(skyProgram);
    glUniform4fv(U(skyProgram, "uTop"), 1, glm::value_ptr(frame.skyTop));
    glUniform4fv(U(skyProgram, "uBottom"), 1, glm::value_ptr(frame.skyBottom));
    glBindVertexArray(emptyVao);
    DrawArrays(GL_TRIANGLES, 0, 3);

    glEnable(GL_DEPTH_TEST);
    if (frame.hasCamera) {
        glm::mat4 viewProj = frame.projection * frame.view;
        DrawScene(frame, viewProj);
    }
    DrawUi(frame, pixelsPerUnit);
}

// Takes a level over within the limits of the driver and of this renderer: fewer than 2 samples
// count as none, and the render scale is held between 0.25 and 1. No GL work is done here; the
// next frame's EnsureTarget sees the new size or sample count and rebuilds its storage.
void GlRenderBackend::ApplyQuality(const QualityLevel& level) {
    auto& s = *state;
    s.quality = level;
    s.quality.samples = std::min(level.samples, s.maxSamples);
    if (s.quality.samples < 2) s.quality.samples = 0;
    s.quality.renderScale = std::clamp(level.renderScale, 0.25f, 1.0f);
    Log::Info(fmt::format("Drawing at quality {0}: {1}, render scale {2:.2f}", level.name,
                          s.quality.samples ? fmt::format("multisampling {0}x", s.quality.samples) : std::string("no multisampling"),
                          s.quality.renderScale));
}

// Keeps a target's storage while size and samples stay the same, and otherwise replaces it under
// the same GL names. An early return binds nothing, so callers bind what they need.
void GlRenderBackend::State::EnsureTarget(Target& target, glm::ivec2 size, int samples, bool depth) {
    if (target.fbo && target.size == size && target.samples == samples) return;
    if (!target.fbo) {
        glGenFramebuffers(1, &target.fbo);
        glGenRenderbuffers(1, &target.colorRb);
        glGenRenderbuffers(1, &target.depthRb);
    }
    // The requested count is stored and not the one the driver gave; storing the latter would make
    // the comparison above fail, and the storage be rebuilt, in each frame.
    target.size = size, target.samples = samples;
    glBindRenderbuffer(GL_RENDERBUFFER, target.colorRb);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
    GLint given = 0;  // a driver may round the samples up to a count it has (llvmpipe: 1 or 4)
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &given);
    if (samples > 0 && given != samples) Log::Info(fmt::format("Multisampling {0}x is drawn as {1}x by this driver", samples, given));
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target.colorRb);
    if (depth) {
        glBindRenderbuffer(GL_RENDERBUFFER, target.depthRb);
        // Colour and depth are allocated with the same sample request, as a framebuffer with
        // differing counts is incomplete.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depthRb);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error(fmt::format("The {0}x{1} framebuffer with {2} samples is incomplete", size.x, size.y, samples));
}

void GlRenderBackend::State::DrawAtQuality(const RenderFrame& frame, glm::ivec2 full) {
    // A full size of 1080x1920 at a scale of 0.75 is drawn at 810x1440. Neither side goes below 1,
    // as a target without area could not be used.
    glm::ivec2 size = glm::max(glm::ivec2(1), glm::ivec2(glm::round(glm::vec2(full) * quality.renderScale)));
    EnsureTarget(scene, size, quality.samples, true);
    glBindFramebuffer(GL_FRAMEBUFFER, scene.fbo);
    glViewport(0, 0, size.x, size.y);
    Draw(frame, size);
}

// Copies the picture that DrawAtQuality left in `scene` to the rectangle `vp` of the framebuffer
// `into`, resolving samples and scaling as needed. `into` is 0 for the window, or the screenshot's
// framebuffer.
void GlRenderBackend::State::Present(GLuint into, glm::ivec2 intoSize, ScreenViewport vp) {
    // A multisampled picture resolves only at its own size: a scaled one is made plain first. WebGL
    // resolves only into a buffer of the same format, which the page's canvas need not have: there,
    // every multisampled picture is made plain first.
#ifdef __EMSCRIPTEN__
    constexpr bool resolveFirst = true;
#else
    constexpr bool resolveFirst = false;
#endif
    GLuint from = scene.fbo;
    if (scene.samples > 0 && (resolveFirst || scene.size != vp.size)) {
        // The intermediate target takes no depth buffer, since colour is all that is copied
        // through it.
        EnsureTarget(resolved, scene.size, 0, false);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved.fbo);
        glBlitFramebuffer(0, 0, scene.size.x, scene.size.y, 0, 0, scene.size.x, scene.size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        from = resolved.fbo;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, into);
    glViewport(0, 0, intoSize.x, intoSize.y);
    // At equal sizes pixels map one to one and nearest copying is exact; linear filtering is for
    // scaling. `scene.size` also fits the resolved copy, which was made at that size.
    glBlitFramebuffer(0, 0, scene.size.x, scene.size.y, vp.offset.x, vp.offset.y, vp.offset.x + vp.size.x, vp.offset.y + vp.size.y,
                      GL_COLOR_BUFFER_BIT, scene.size == vp.size ? GL_NEAREST : GL_LINEAR);
}

void GlRenderBackend::Render(const RenderFrame& frame) {
    auto& s = *state;
    ++s.frameNumber;
    ScreenViewport vp = Screen::Viewport();
    // Clears and blits are limited by the scissor rectangle, so it must be off for the picture to
    // reach the whole window.
    glDisable(GL_SCISSOR_TEST);
    const QualityLevel& q = s.quality;
    if (q.samples == 0 && q.renderScale >= 1.0f) {
        // Nothing to resolve or scale: straight into the window, which the logical screen covers whole.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(vp.offset.x, vp.offset.y, vp.size.x, vp.size.y);
        s.Draw(frame, vp.size);
    } else {
        s.DrawAtQuality(frame, vp.size);
        int ww = 0, wh = 0;
        SDL_GL_GetDrawableSize(s.window, &ww, &wh);
        s.Present(0, {ww, wh}, vp);
    }
    SDL_GL_SwapWindow(s.window);
    // Stored after drawing, so SaveScreenshot finds null until a first frame has been shown.
    s.lastFrame = &frame;
    if (s.frameNumber % 60 == 0) s.Evict();
}

// Renders the last frame a second time at the drawable's present size and writes it as a PNG.
// Returns false, with a log entry, if nothing has been drawn yet or the file cannot be written.
bool GlRenderBackend::SaveScreenshot(const std::filesystem::path& path) {
    auto& s = *state;
    if (!s.lastFrame) {
        Log::Error("No frame drawn yet: screenshot " + path.string() + " not written");
        return false;
    }
    // The window's buffers are gone after the swap: draw the last frame again, off-screen, as the
    // window shows it (at the quality level in use).
    glm::ivec2 size = Screen::Viewport().size;
    s.EnsureFramebuffer(size);
    if (s.quality.samples > 0 || s.quality.renderScale < 1.0f) {
        s.DrawAtQuality(*s.lastFrame, size);
        // The target here is exactly the logical screen's rectangle, so the viewport offset is
        // zero whatever it is in the window.
        s.Present(s.fbo, size, {{0, 0}, size});
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, s.fbo);
        glViewport(0, 0, size.x, size.y);
        s.Draw(*s.lastFrame, size);
    }
    glFinish();
    std::vector<unsigned char> pixels(size_t(size.x) * size_t(size.y) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.fbo);
    // With an alignment of 1 the rows are read without padding, matching the width times 4 bytes
    // computed for the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Blending leaves varying values in the alpha channel; kept, they would make parts of the PNG
    // see-through.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // the picture is opaque
    size_t row = size_t(size.x) * 4;
    std::vector<unsigned char> flipped(pixels.size());
    // GL returns the bottom row first and PNG wants the top row first, so row 0 of the output is
    // taken from row height - 1.
    for (int y = 0; y < size.y; ++y) std::memcpy(&flipped[size_t(y) * row], &pixels[size_t(size.y - 1 - y) * row], row);
    std::error_code ec;
    // The error code keeps this call from throwing. If the folder cannot be made, writing the file
    // fails next and is reported there.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (!stbi_write_png(path.c_str(), size.x, size.y, 4, flipped.data(), int(row))) {
        Log::Error("Cannot write screenshot " + path.string());
        return false;
    }
    Log::Info(fmt::format("Screenshot {0} ({1}x{2})", path.string(), size.x, size.y));
    return true;
}

}  // namespace Platform
