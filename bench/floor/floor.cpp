// The floor: a bare SDL2 + OpenGL program of our own that opens the game's window and draws one of
// the game's own frames with nothing else, so the game's frame and start-up can be measured against
// what any program drawing the same picture costs.
//
// What it matches: the frame comes from the game itself (`splotter --level N --frame-dump FILE`
// writes its last drawn frame): the camera's view and projection, the sky, ambient and sun, every
// mesh with its vertices and indices, every draw with its model matrix, colour, smoothness, fill
// sweep and sides, the particles, and the UI items in the picture's pixels (rounded rects, sprites,
// nine-sliced panels, labels with their text and pixel size, pies). It draws them as the game's
// window backend does: the same shaders (copied, with the same uniforms), the same passes in the
// same order (depth clear, sky, opaque meshes without blending, see-through meshes and particles back
// to front without depth writes, the UI premultiplied on top), one indexed draw per mesh and one
// draw per UI item, at the same quality levels (High 4x, Medium 2x, Low none at 0.75 scale) through
// an off-screen picture resolved and scaled into the window. Text is rasterised once at start with
// the game's fonts, as the game caches its label textures; sprites stand in as plain textures (their
// pixels cost the same to sample). How it was checked: the game prints the counts of the frame it
// dumps (`Frame: ...` line: meshes, triangles, particles, UI items by kind, glyphs), and this
// program prints the same line from what it loaded, plus the draw calls it makes a frame.
//
// It paces and times its frames as the game does. The scene file's read is timed apart and said,
// so a start-up comparison can leave it out (the game has its scene in its own data).
//
//   bench_floor --scene FILE [--frames N] [--quality High|Medium|Low] [--fonts DIR]
// prints the start -> first frame time as soon as it is on screen, then the frames' work and real
// time (median, 99th percentile).

#include <SDL.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

// The game's window backend's shaders, verbatim.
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

// One triangle made from the vertex number alone, without any buffer: numbers 0, 1 and 2 give p =
// (0,0), (2,0) and (0,2), so the corners (-1,-1), (3,-1) and (-1,3), which cover the whole screen.
// The height runs from 0 at the bottom edge to 1 at the top edge.
const char* SkyVertex = R"(#version 330 core
out float vHeight;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vHeight = p.y;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
})";

const char* SkyFragment = R"(#version 330 core
in float vHeight;
uniform vec4 uTop;
uniform vec4 uBottom;
out vec4 fragColor;
void main() { fragColor = mix(uBottom, uTop, clamp(vHeight, 0.0, 1.0)); })";

// Spreads each particle's corners along the camera's right and up axes so that it faces the
// viewer. Corners lie at plus or minus 0.5, which makes the size the full width in world units.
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

// The distance is scaled to reach 1 at the middle of the quad's sides, and the disc fades out
// between 0.7 and 1. The quad's corners, at about 1.41, are discarded. The colour leaves
// multiplied by its alpha, as the GL_ONE blending in drawParticles expects.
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

// The distance to the rounded box is negative inside, 0 on the edge and positive outside, and
// becomes a ramp one rendered pixel wide. With a half size of 50 x 20 and a radius of 10, the
// point (50, 0) gives q = (10, -10), a distance of 10 - 10 = 0 and so a coverage of 0.5. The
// texture's colour is not multiplied by its own alpha here, since it is taken as premultiplied.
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

GLuint Compile(GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) std::fprintf(stderr, "bench_floor: a shader does not compile\n");
    return s;
}

GLuint Program(const char* vertex, const char* fragment) {
    GLuint p = glCreateProgram(), v = Compile(GL_VERTEX_SHADER, vertex), f = Compile(GL_FRAGMENT_SHADER, fragment);
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Deleting an attached shader just marks it: OpenGL keeps it until the program lets go of it,
    // so nothing has to be tracked afterwards.
    glDeleteShader(v);
    glDeleteShader(f);
    return p;
}

glm::vec4 V4(const json& j) { return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()}; }
glm::vec3 V3(const json& j) { return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()}; }
glm::mat4 M4(const json& j) {
    glm::mat4 m;
    // The 16 numbers are written in glm's memory order, column by column, so numbers 12 to 14 are
    // the translation that main later reads as model[3].
    for (int i = 0; i < 16; ++i) (&m[0][0])[i] = j[size_t(i)].get<float>();
    return m;
}

// The count is the number of indices, as glDrawElements takes it; the triangles are a third of it.
struct Mesh {
    GLuint vao = 0;
    GLsizei count = 0;
};

// The mesh is a position in the vector of loaded meshes, so those must stay in the scene file's
// order. The normal matrix is worked out once at load, because nothing moves between frames.
struct Draw {
    size_t mesh;
    glm::mat4 model;
    glm::mat3 normal;
    glm::vec4 color, fillColor;
    glm::vec3 fillOrigin;
    float fillRadius, smoothness;
    bool unlit, doubleSided, transparent, rainbow;
};

struct Particle {
    glm::vec3 position;
    float size;
    glm::vec4 color;
};

// The local position is the offset from the shape's centre, which the shader needs for rounding
// corners. Where the radius is 0 it is not looked at, so pies leave it zero.
struct UiPoint {
    glm::vec2 pos, uv;
    glm::vec4 color;
    glm::vec2 local;
};

// One UI draw call: its triangles, texture and rounded-corner uniforms.
struct UiDraw {
    std::vector<UiPoint> vertices;
    // Untextured shapes carry the one-pixel white texture, so that every item goes through the
    // same shader.
    GLuint texture;
    glm::vec2 half;
    float radius;
};

struct ParticlePoint {
    glm::vec3 center;
    glm::vec2 corner;
    float size;
    glm::vec4 color;
};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Takes its own copy of the values, since nth_element reorders them. The index is the share of the
// count, cut off at the last value: for 600 values a share of 0.5 picks index 300, the 301st
// smallest. No values give 0.
double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    size_t k = std::min(values.size() - 1, size_t(share * double(values.size())));
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(k), values.end());
    return values[k];
}

// An fbo of 0 means the target was not made; main tests that to decide whether a separate resolve
// step is needed.
struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
};

// Uses renderbuffers because the picture is just copied out by blits and not sampled as a texture.
// Colour and depth need the same sample count for the framebuffer to be complete; a count of 0
// gives plain single-sampled storage. The new framebuffer is left bound.
Target MakeTarget(glm::ivec2 size, int samples, bool depth) {
    Target t;
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glGenRenderbuffers(1, &t.color);
    glBindRenderbuffer(GL_RENDERBUFFER, t.color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
    if (depth) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    return t;
}

// The linear minifying filter matters: OpenGL's default expects mipmaps, and without them the
// texture would be incomplete. The row length counts pixels, 0 meaning rows without padding, and
// is put back to 0 because it is context state that would skew later uploads.
GLuint MakeTexture(int w, int h, GLenum format, const void* pixels, int rowLength = 0) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    return t;
}

// Appends two triangles. The lower edge gets the larger v, because the UI's y points up while
// image rows run from the top down. The centre is passed separately so that a piece of a larger
// shape can measure its local positions from the whole shape's centre.
void Quad(std::vector<UiPoint>& out, glm::vec2 lo, glm::vec2 hi, glm::vec2 uvLo, glm::vec2 uvHi, glm::vec4 c, glm::vec2 center) {
    UiPoint v[6] = {{{lo.x, lo.y}, {uvLo.x, uvHi.y}, c, {}}, {{hi.x, lo.y}, {uvHi.x, uvHi.y}, c, {}},
                     {{hi.x, hi.y}, {uvHi.x, uvLo.y}, c, {}}, {{lo.x, lo.y}, {uvLo.x, uvHi.y}, c, {}},
                     {{hi.x, hi.y}, {uvHi.x, uvLo.y}, c, {}}, {{lo.x, hi.y}, {uvLo.x, uvLo.y}, c, {}}};
    for (auto& vertex : v) {
        vertex.local = vertex.pos - center;
        out.push_back(vertex);
    }
}

// The UI items as draw calls; text rasterised here, once.
std::vector<UiDraw> BuildUi(const json& items, GLuint white, GLuint sprite, const std::string& fonts, int& glyphs) {
    // One open font per pixel size, shared by the labels of that size. A size that failed to open
    // stays null and is tried again for the next label.
    std::map<int, TTF_Font*> faces;
    auto face = [&](int px) {
        auto& f = faces[px];
        if (!f) f = TTF_OpenFont((fonts + "/DejaVuSans.ttf").c_str(), px);
        return f;
    };
    std::vector<UiDraw> draws;
    for (auto& item : items) {
        glm::vec4 r = V4(item["rect"]), color = V4(item["color"]);
        // The rect holds its minimum x and y, then its maximum x and y.
        glm::vec2 lo{r.x, r.y}, hi{r.z, r.w}, center = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
        std::string kind = item["kind"];
        UiDraw d{{}, white, half, 0.0f};
        if (kind == "rect" || kind == "sprite") {
            float fill = item["fill"];
            // An item with nothing filled makes no draw call, though main has already counted its
            // kind.
            if (fill <= 0) continue;
            // The fill cuts from the right: a bar from 0 to 200 at 0.25 ends at 50. The texture's
            // u is cut by the same share below, so a sprite is cropped, not squeezed.
            glm::vec2 filledMax{lo.x + (hi.x - lo.x) * fill, hi.y};
            d.half = (filledMax - lo) * 0.5f;
            // The radius may not pass half of the filled part, or the inner box in the shader
            // would turn inside out: a bar filled to 10 wide with a radius of 12 is rounded by at
            // most 5.
            if (kind == "rect") d.radius = std::max(0.0f, std::min({item["radius"].get<float>(), d.half.x, d.half.y}));
            else d.texture = sprite;
            Quad(d.vertices, lo, filledMax, {0, 0}, {fill, 1}, color, (lo + filledMax) * 0.5f);
        } else if (kind == "sliced") {
            // The border is held to half the panel, so that the columns and rows cannot cross: a
            // panel 20 wide with a border of 16 gets two columns of 10 and a middle one of no
            // width.
            float b = std::min({item["border"].get<float>(), half.x, half.y});
            float xs[4] = {lo.x, lo.x + b, hi.x - b, hi.x}, ys[4] = {lo.y, lo.y + b, hi.y - b, hi.y};
            // Nine quads in one draw call. The texture is cut into thirds whatever the border's
            // size, so the corners keep the border's size while the middle pieces stretch.
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    Quad(d.vertices, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {i / 3.0f, j / 3.0f}, {(i + 1) / 3.0f, (j + 1) / 3.0f}, color, center);
            d.texture = sprite;
        } else if (kind == "text") {
            std::string text = item["text"];
            // Counts characters, not bytes: UTF-8 continuation bytes have the form 10xxxxxx and
            // are passed over, so a two-byte letter adds 1. Spaces and line breaks leave no glyph.
            for (unsigned char c : text) glyphs += (c & 0xC0) != 0x80 && c != ' ' && c != '\n' ? 1 : 0;
            TTF_Font* f = face(item["pixelSize"]);
            // No font or no text gives no surface, and the item is then skipped. A wrapped label
            // breaks at its box's width, held to at least 1 pixel before the conversion to an
            // unsigned number.
            SDL_Surface* raw = !f || text.empty() ? nullptr
                               : item["wrap"].get<bool>() ? TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), {255, 255, 255, 255}, Uint32(std::max(1.0f, hi.x - lo.x)))
                                                         : TTF_RenderUTF8_Blended(f, text.c_str(), {255, 255, 255, 255});
            if (!raw) continue;
            // On a little-endian machine this format lies in memory as red, green, blue, alpha,
            // which is what the GL_RGBA upload reads.
            SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
            // The pitch is in bytes and may include padding, while the row length is in pixels of
            // four bytes.
            d.texture = MakeTexture(s->w, s->h, GL_RGBA, s->pixels, s->pitch / 4);
            // The label keeps its rasterised size and is centred in its box, not stretched to it.
            glm::vec2 size{float(s->w), float(s->h)}, at = center - size * 0.5f;
            Quad(d.vertices, at, at + size, {0, 0}, {1, 1}, {1, 1, 1, color.a}, center);
            SDL_FreeSurface(s);
            SDL_FreeSurface(raw);
        } else if (kind == "pie") {
            const auto& sectors = item["sectors"];
            size_t n = sectors.size();
            if (n == 0) continue;
            // The pie is the largest circle that fits in the box. The gap comes in degrees, and
            // the inner radius is a share of the outer one.
            float radius = std::min(half.x, half.y), gap = glm::radians(item["gap"].get<float>()), inner = item["inner"];
            // About 96 segments go round the whole pie, at least 2 to a sector: 8 sectors get 12
            // each, and 60 sectors get 2 where the division gives 1.
            int k = std::max(2, int(96 / n));
            for (size_t s = 0; s < n; ++s) {
                // Half the gap is taken from each side of a sector. With 4 sectors, a start of 0
                // and a gap of 2 degrees, sector 1 runs from 91 to 179 degrees.
                float a0 = glm::radians(item["start"].get<float>()) + float(s) * 2.0f * std::numbers::pi_v<float> / float(n) + gap * 0.5f;
                float a1 = a0 + 2.0f * std::numbers::pi_v<float> / float(n) - gap;
                glm::vec4 c = V4(sectors[s]) * color;
                for (int i = 0; i < k; ++i) {
                    // Both angles come from the segment's number instead of a running sum, so one
                    // segment's end is exactly the next one's start and no crack opens between
                    // them.
                    float t0 = a0 + (a1 - a0) * float(i) / float(k), t1 = a0 + (a1 - a0) * float(i + 1) / float(k);
                    glm::vec2 e0{std::cos(t0), std::sin(t0)}, e1{std::cos(t1), std::sin(t1)};
                    glm::vec2 p0 = center + radius * e0, p1 = center + radius * e1, i0 = center + inner * radius * e0, i1 = center + inner * radius * e1;
                    // Two triangles per segment, between the inner and the outer arc. With an
                    // inner share of 0 both inner points are the centre and the second triangle
                    // has no area.
                    for (glm::vec2 p : {i0, p0, p1, i0, p1, i1}) d.vertices.push_back({p, {0, 0}, c, {}});
                }
            }
        } else {
            continue;
        }
        // The draws keep the scene's order, which decides what lies on top, since the UI is drawn
        // without a depth test.
        draws.push_back(std::move(d));
    }
    // The label textures hold their own pixels by now, so the fonts can be closed before the first
    // frame.
    for (auto& [px, f] : faces)
        if (f) TTF_CloseFont(f);
    return draws;
}

}  // namespace

// Reads the scene, opens the window, uploads everything once, then repeats the same frame while
// timing it, and prints the counts and times at the end. Returns 2 when the scene cannot be
// parsed, 1 when SDL, its fonts or the OpenGL context fail, otherwise 0.
int main(int argc, char** argv) {
    const auto started = Clock::now();
    long frames = 600;
    std::string quality = "High", fonts = SPLOTTER_FONTS_DIR, sceneFile;
    // Options are read in pairs: a last option without a value is dropped, and an unknown one is
    // skipped together with the word after it.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string option = argv[i];
        // atol gives 0 for text that is no number, so at least one frame is drawn and the
        // first-frame time gets printed.
        if (option == "--frames") frames = std::max(1L, std::atol(argv[i + 1]));
        else if (option == "--quality") quality = argv[i + 1];
        else if (option == "--fonts") fonts = argv[i + 1];
        else if (option == "--scene") sceneFile = argv[i + 1];
    }
    const auto readStarted = Clock::now();
    json scene;
    try {
        std::ifstream in(sceneFile);
        // A file that did not open reads as empty input, which the parser rejects by throwing, so
        // a missing and a malformed scene both end in the handler below.
        scene = json::parse(in);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_floor: --scene %s: %s\n", sceneFile.c_str(), e.what());
        return 2;
    }
    const double readMs = Ms(Clock::now() - readStarted);
    // The game's levels: samples per pixel and render scale.
    int samples = quality == "High" ? 4 : quality == "Medium" ? 2 : 0;
    // A quality other than the three known words gets no samples at full scale, and so draws
    // straight into the window.
    float scale = quality == "Low" ? 0.75f : 1.0f;
    // This size in logical pixels is both the window's and the range of the UI's coordinates.
    const int width = scene["pixels"][0], height = scene["pixels"][1];

    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "bench_floor: %s\n", SDL_GetError());
        return 1;
    }
    // These attributes have to be set before the window is created, as they choose its pixel
    // format and the context's version.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // The window itself stays single-sampled; the samples belong to the off-screen picture. OpenGL
    // also refuses a scaling blit into a multisampled framebuffer.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "bench_floor: no OpenGL 3.3 context: %s\n", SDL_GetError());
        return 1;
    }
    // The swap does not wait for the display, so the work times hold no such wait; the loop's own
    // schedule does the pacing.
    SDL_GL_SetSwapInterval(0);
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples = std::min(samples, int(maxSamples));
    // One sample per pixel smooths nothing, so it counts as none and needs no resolve.
    if (samples < 2) samples = 0;
    glEnable(GL_MULTISAMPLE);

    GLuint meshProgram = Program(MeshVertex, MeshFragment), skyProgram = Program(SkyVertex, SkyFragment);
    GLuint particleProgram = Program(ParticleVertex, ParticleFragment), uiProgram = Program(UiVertex, UiFragment);
    auto U = [](GLuint p, const char* name) { return glGetUniformLocation(p, name); };
    // Looked up once, since they are set again for every mesh drawn. The initialisers must keep
    // the order of the fields.
    struct {
        GLint model, normal, color, fillColor, fillOrigin, fillRadius, smoothness, unlit, rainbow;
    } mu{U(meshProgram, "uModel"),      U(meshProgram, "uNormal"),     U(meshProgram, "uColor"),
         U(meshProgram, "uFillColor"),  U(meshProgram, "uFillOrigin"), U(meshProgram, "uFillRadius"),
         U(meshProgram, "uSmoothness"), U(meshProgram, "uUnlit"),      U(meshProgram, "uRainbow")};
    GLuint emptyVao = 0;
    // A core profile draws nothing without a vertex array bound, even when the shader reads no
    // attributes, so the sky binds this empty one.
    glGenVertexArrays(1, &emptyVao);

    std::vector<Mesh> meshes;
    size_t triangles = 0;
    for (auto& m : scene["meshes"]) {
        std::vector<float> vertices = m["vertices"];
        std::vector<unsigned> indices = m["indices"];
        Mesh gpu;
        GLuint vbo = 0, ibo = 0;
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
        // The vertex array remembers the index buffer bound while it is current, which lets
        // drawMesh bind the array alone.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(unsigned)), indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        // Vertices are six floats, position then normal: 24 bytes from one to the next, with the
        // normal 12 bytes in.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(12));
        gpu.count = GLsizei(indices.size());
        meshes.push_back(gpu);
    }
    std::vector<Draw> draws;
    int opaque = 0, transparent = 0, doubleSided = 0;
    for (auto& d : scene["draws"]) {
        glm::mat4 model = M4(d["model"]);
        // The inverse transpose keeps normals perpendicular to their surface under uneven scaling:
        // a scale of (2, 1, 1) stretches positions by 2 along x but multiplies the normal's x by
        // 0.5.
        draws.push_back({d["mesh"], model, glm::transpose(glm::inverse(glm::mat3(model))), V4(d["color"]), V4(d["fillColor"]),
                         V3(d["fillOrigin"]), d["fillRadius"], d["smoothness"], d["unlit"], d["doubleSided"], d["transparent"], d["rainbow"]});
        (draws.back().transparent ? transparent : opaque) += 1;
        doubleSided += draws.back().doubleSided ? 1 : 0;
        // Counted per draw, so a mesh drawn twice adds its triangles twice.
        triangles += size_t(meshes[draws.back().mesh].count / 3);
    }
    std::vector<Particle> particles;
    for (auto& p : scene["particles"]) particles.push_back({V3(p["position"]), p["size"], V4(p["color"])});
    const glm::mat4 view = M4(scene["view"]), viewProj = M4(scene["projection"]) * view;
    const glm::vec3 eye = V3(scene["cameraPosition"]), lightDir = V3(scene["lightDirection"]), lightColor = V3(scene["lightColor"]);
    const glm::vec3 ambient = V3(scene["ambient"]);
    const glm::vec4 skyTop = V4(scene["skyTop"]), skyBottom = V4(scene["skyBottom"]);

    GLuint particleVao = 0, particleVbo = 0;
    glGenVertexArrays(1, &particleVao);
    glGenBuffers(1, &particleVbo);
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
    auto stride = GLsizei(sizeof(ParticlePoint));
    glEnableVertexAttribArray(0);
    // The pointer also records the buffer bound at this moment, so the vertices can be refilled
    // each frame without describing the layout again.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ParticlePoint, center)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ParticlePoint, corner)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ParticlePoint, size)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ParticlePoint, color)));
    std::vector<ParticlePoint> particleVertices;

    GLuint uiVao = 0, uiVbo = 0;
    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVbo);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    stride = GLsizei(sizeof(UiPoint));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiPoint, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiPoint, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiPoint, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiPoint, local)));
    glBindVertexArray(0);
    const unsigned whitePixel = 0xffffffffu;
    GLuint white = MakeTexture(1, 1, GL_RGBA, &whitePixel);
    std::vector<unsigned> spritePixels(64 * 64, 0xffffffffu);
    GLuint sprite = MakeTexture(64, 64, GL_RGBA, spritePixels.data());
    int glyphs = 0;
    std::map<std::string, int> kinds;
    // Counted from the scene and not from the draws built, so an item that BuildUi skips is still
    // in the tally.
    for (auto& item : scene["ui"]) kinds[item["kind"]] += 1;
    std::vector<UiDraw> ui = BuildUi(scene["ui"], white, sprite, fonts, glyphs);

    int dw = width, dh = height;
    // On a high-density display the drawable has more pixels than the window's logical size, so
    // the rendering follows the drawable and the UI keeps to logical units.
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    // The rendered size, at least 1 x 1: a drawable of 1920 x 1080 at a scale of 0.75 gives 1440 x
    // 810.
    glm::ivec2 full{dw, dh}, size = glm::max(glm::ivec2(1), glm::ivec2(glm::round(glm::vec2(full) * scale)));
    const bool direct = samples == 0 && scale >= 1.0f;
    Target picture = direct ? Target{} : MakeTarget(size, samples, true);
    // A multisampled picture cannot be resolved and scaled in one blit, so a differing size needs
    // this stop in between. At scale 1 the sizes agree and the picture resolves straight into the
    // window.
    Target resolved = samples > 0 && size != full ? MakeTarget(size, 0, false) : Target{};
    GLint given = 0;  // a driver may round the samples asked for up to the counts it has
    if (!direct) {
        glBindRenderbuffer(GL_RENDERBUFFER, picture.color);
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &given);
    }

    long drawCalls = 0;
    // Expects the mesh program to be in use, and leaves culling and the front-face direction as
    // this mesh needed them, so later passes set their own.
    auto drawMesh = [&](const Draw& d) {
        glUniformMatrix4fv(mu.model, 1, GL_FALSE, glm::value_ptr(d.model));
        glUniformMatrix3fv(mu.normal, 1, GL_FALSE, glm::value_ptr(d.normal));
        glUniform4fv(mu.color, 1, glm::value_ptr(d.color));
        glUniform4fv(mu.fillColor, 1, glm::value_ptr(d.fillColor));
        glUniform3fv(mu.fillOrigin, 1, glm::value_ptr(d.fillOrigin));
        glUniform1f(mu.fillRadius, d.fillRadius);
        glUniform1f(mu.smoothness, d.smoothness);
        glUniform1i(mu.unlit, d.unlit ? 1 : 0);
        glUniform1i(mu.rainbow, d.rainbow ? 1 : 0);
        if (d.doubleSided) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            // A mirroring matrix, such as a scale of (-1, 1, 1) with its determinant of -1, turns
            // the triangles' winding round. Without the switch the outside would be culled and the
            // inside shown.
            glFrontFace(glm::determinant(glm::mat3(d.model)) < 0.0f ? GL_CW : GL_CCW);
        }
        glBindVertexArray(meshes[d.mesh].vao);
        glDrawElements(GL_TRIANGLES, meshes[d.mesh].count, GL_UNSIGNED_INT, nullptr);
        ++drawCalls;
    };
    // Has to be called again after drawParticles, which leaves another program and blend function
    // behind. Mesh colours are not premultiplied, hence the source-alpha blending.
    auto useMeshProgram = [&] {
        glUseProgram(meshProgram);
        glUniformMatrix4fv(U(meshProgram, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform3fv(U(meshProgram, "uLightDir"), 1, glm::value_ptr(lightDir));
        glUniform3fv(U(meshProgram, "uLightColor"), 1, glm::value_ptr(lightColor));
        glUniform3fv(U(meshProgram, "uAmbient"), 1, glm::value_ptr(ambient));
        glUniform3fv(U(meshProgram, "uCameraPos"), 1, glm::value_ptr(eye));
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    };
    // Draws the particles from the first index up to but not including the second, six vertices
    // each, in one call. An empty range returns before touching any state.
    auto drawParticles = [&](size_t from, size_t to) {
        if (from >= to) return;
        glUseProgram(particleProgram);
        glUniformMatrix4fv(U(particleProgram, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        // The rows of the view's rotation are the camera's axes in world space. glm indexes by
        // column first, so the first row is [0][0], [1][0], [2][0].
        glm::vec3 right{view[0][0], view[1][0], view[2][0]}, up{view[0][1], view[1][1], view[2][1]};
        glUniform3fv(U(particleProgram, "uRight"), 1, glm::value_ptr(right));
        glUniform3fv(U(particleProgram, "uUp"), 1, glm::value_ptr(up));
        glBindVertexArray(particleVao);
        glDisable(GL_CULL_FACE);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDrawArrays(GL_TRIANGLES, GLint(from * 6), GLsizei((to - from) * 6));
        ++drawCalls;
    };
    // The squared distance orders things just as the distance does and saves the root.
    auto distance = [&](glm::vec3 p) { return glm::dot(p - eye, p - eye); };

    std::vector<double> work, turns;
    // Reserved up front, so that recording a time does not allocate in the middle of the measured
    // frames.
    work.reserve(size_t(frames)), turns.reserve(size_t(frames));
    auto schedule = Clock::now(), lastTurn = schedule;
    const auto budget = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
    long callsPerFrame = 0;
    for (long frame = 0; frame < frames; ++frame) {
        SDL_Event e;
        // Events are taken off the queue and dropped, which keeps the window responsive. A request
        // to close it is dropped too, so the run ends when its frames are done.
        while (SDL_PollEvent(&e)) {
        }
        drawCalls = 0;
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_FRAMEBUFFER, direct ? 0 : picture.fbo);
        glm::ivec2 at = direct ? full : size;
        glViewport(0, 0, at.x, at.y);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        // Clearing depth obeys the depth mask, so writing must be on before the clear.
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);  // the sky covers every pixel: it stands in for a colour clear
        glUseProgram(skyProgram);
        glUniform4fv(U(skyProgram, "uTop"), 1, glm::value_ptr(skyTop));
        glUniform4fv(U(skyProgram, "uBottom"), 1, glm::value_ptr(skyBottom));
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++drawCalls;
        glEnable(GL_DEPTH_TEST);
        // Opaque meshes, then see-through meshes and particles back to front without depth writes.
        useMeshProgram();
        for (auto& d : draws)
            if (!d.transparent) drawMesh(d);
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        if (!particles.empty()) {
            static constexpr glm::vec2 corners[6] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
            // The vertices are rebuilt and uploaded every frame. Clearing keeps the vector's
            // capacity, so after the first frame the rebuilding does not allocate.
            particleVertices.clear();
            for (auto& p : particles)
                for (auto c : corners) particleVertices.push_back({p.position, c, p.size, p.color});
            glBindVertexArray(particleVao);
            glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(particleVertices.size() * sizeof(ParticlePoint)), particleVertices.data(), GL_STREAM_DRAW);
        }
        // Merges two lists that must already run from far to near, as nothing here sorts them.
        // With particles at squared distances 90, 50 and 20 and meshes at 60 and 30, the order
        // becomes particle 90, mesh 60, particle 50, mesh 30, particle 20.
        size_t particle = 0;
        bool meshProgramInUse = false;
        for (auto& d : draws) {
            if (!d.transparent) continue;
            float meshDistance = distance(glm::vec3(d.model[3]));
            size_t farther = particle;
            while (farther < particles.size() && distance(particles[farther].position) >= meshDistance) ++farther;
            // All particles up to the next mesh go in one draw call, after which the mesh program
            // and its blending have to be set again.
            if (farther > particle) drawParticles(particle, farther), particle = farther, meshProgramInUse = false;
            if (!meshProgramInUse) useMeshProgram(), meshProgramInUse = true;
            drawMesh(d);
        }
        // What is left is nearer than the last see-through mesh, or is every particle when there
        // is no such mesh.
        drawParticles(particle, particles.size());
        glDepthMask(GL_TRUE);
        glDisable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        // The UI, premultiplied, one draw per item.
        glUseProgram(uiProgram);
        // The projection covers the logical size with y up, so the UI fills the picture alike at
        // every render scale.
        glm::mat4 proj = glm::ortho(0.0f, float(width), 0.0f, float(height), -1.0f, 1.0f);
        glUniformMatrix4fv(U(uiProgram, "uProj"), 1, GL_FALSE, glm::value_ptr(proj));
        glUniform1i(U(uiProgram, "uTexture"), 0);
        // Logical units per rendered pixel, which keeps the rounded edges one pixel soft: a height
        // of 1080 rendered at 810 gives about 1.33.
        glUniform1f(U(uiProgram, "uPixel"), float(height) / float(at.y));
        GLint halfSize = U(uiProgram, "uHalfSize"), radius = U(uiProgram, "uRadius");
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        for (auto& d : ui) {
            glBindTexture(GL_TEXTURE_2D, d.texture);
            glUniform2f(halfSize, d.half.x, d.half.y);
            glUniform1f(radius, d.radius);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(d.vertices.size() * sizeof(UiPoint)), d.vertices.data(), GL_STREAM_DRAW);
            glDrawArrays(GL_TRIANGLES, 0, GLsizei(d.vertices.size()));
            ++drawCalls;
        }
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        if (!direct) {
            GLuint from = picture.fbo;
            if (resolved.fbo) {
                glBindFramebuffer(GL_READ_FRAMEBUFFER, picture.fbo);
                glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved.fbo);
                // Averages the samples at unchanged size, as a multisampled source demands; the
                // scaling is left to the next blit.
                glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
                from = resolved.fbo;
            }
            glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glViewport(0, 0, dw, dh);
            // Equal sizes copy pixel for pixel, or resolve the samples; the linear filter is used
            // when the picture has to be stretched.
            glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, dw, dh, GL_COLOR_BUFFER_BIT, size == full ? GL_NEAREST : GL_LINEAR);
        }
        SDL_GL_SwapWindow(window);
        // Taken after the swap and before the sleep, so a frame's work includes handing the
        // picture over but not the wait that follows.
        auto worked = Clock::now();
        // The scene does not change, so the last frame's count stands for each of them.
        callsPerFrame = drawCalls;
        if (frame == 0) {
            std::printf("First frame on screen after %.0f ms (the scene file's read, %.0f ms, included)\n", Ms(worked - started), readMs);
            std::fflush(stdout);
        }
        // Paced as the game paces: a fixed schedule, a late frame starting a new one.
        schedule += budget;
        // More than one frame behind, the schedule restarts from now, so no burst of frames
        // follows to catch up. With 16.7 ms a frame and a turn due at 100 ms, being at 110 means
        // no sleep and the next turn due at 116.7, while being at 120 moves the schedule to 120.
        if (schedule + budget < Clock::now()) schedule = Clock::now();
        else std::this_thread::sleep_until(schedule);
        auto now = Clock::now();
        // Both times start where the last sleep ended: the work stops at the swap, and the turn
        // also takes in the sleep, so it stays near 16.7 ms when the work fits.
        work.push_back(Ms(worked - lastTurn));
        turns.push_back(Ms(now - lastTurn));
        lastTurn = now;
    }
    std::string uiKinds;
    // The map is sorted by kind, so the text comes out in alphabetical order, such as "3 rect, 2
    // text".
    for (auto& [kind, n] : kinds) uiKinds += (uiKinds.empty() ? "" : ", ") + std::to_string(n) + " " + kind;
    int pieSectors = 0;
    for (auto& item : scene["ui"])
        if (item["kind"] == "pie") pieSectors += int(item["sectors"].size());
    std::printf("Frame: camera at (%.2f, %.2f, %.2f); meshes %d opaque + %d transparent (%d double-sided), %zu triangles; %zu particles; "
                "UI %zu items (%s), %d glyphs, %d pie sectors\n",
                eye.x, eye.y, eye.z, opaque, transparent, doubleSided, triangles, particles.size(), scene["ui"].size(),
                uiKinds.empty() ? "none" : uiKinds.c_str(), glyphs, pieSectors);
    // The samples shown as asked are those left after the cap at the driver's maximum. The given
    // count stays 0 when drawing straight into the window.
    std::printf("Floor at %s (%dx asked, %dx given, render scale %.2f), %dx%d, %ld draw calls a frame\n", quality.c_str(), samples,
                int(given), scale, dw, dh, callsPerFrame);
    std::printf("Work per frame: median %.3f ms, 99th percentile %.3f ms; real time per frame: median %.3f ms, 99th percentile %.3f ms over %ld frames\n",
                Percentile(work, 0.5), Percentile(work, 0.99), Percentile(turns, 0.5), Percentile(turns, 0.99), frames);
    // The context goes before its window and both before SDL_Quit; the buffers and textures are
    // released along with the context.
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
