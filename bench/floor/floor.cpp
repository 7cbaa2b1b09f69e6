// The floor: a bare SDL2 + OpenGL program of our own that opens the game's window and draws a
// played level's worth of pixels (a sky, a ring of sector slabs, falling balls, the scenery, a UI
// pill with labels) with nothing else, so the game's frame and start-up can be measured against
// what any program drawing the same picture costs. It paces and times its frames as the game does
// and draws at the game's quality levels (--quality High|Medium|Low).
//
//   bench_floor [--frames N] [--quality High|Medium|Low] [--sectors N] [--balls N] [--fonts DIR]
// prints the start -> first frame time and the frames' work and real time (median, 99th percentile).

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
#include <numbers>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Width = 720, Height = 1280;
constexpr int Hills = 4;

const char* MeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec3 vWorld;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(uModel) * aNormal;
    gl_Position = uViewProj * world;
})";

// The game's lighting: ambient, one sun, a smooth highlight.
const char* MeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
uniform vec4 uColor;
uniform vec3 uCameraPos;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 l = normalize(vec3(0.3, 0.8, 0.5));
    float diffuse = max(dot(n, l), 0.0);
    vec3 h = normalize(l + normalize(uCameraPos - vWorld));
    float x = max(dot(n, h), 0.0);
    float p = 52.0;
    float specular = x / (p - p * x + x) * 0.5 * 0.6;
    fragColor = vec4(uColor.rgb * (vec3(0.45) + vec3(0.8) * diffuse) + vec3(specular), uColor.a);
})";

const char* SkyVertex = R"(#version 330 core
out float vHeight;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vHeight = p.y;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
})";

const char* SkyFragment = R"(#version 330 core
in float vHeight;
out vec4 fragColor;
void main() { fragColor = mix(vec4(0.66, 0.73, 0.55, 1.0), vec4(0.42, 0.55, 0.66, 1.0), clamp(vHeight, 0.0, 1.0)); })";

const char* UiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
uniform mat4 uProj;
out vec2 vUv;
void main() { vUv = aUv; gl_Position = uProj * vec4(aPos, 0.0, 1.0); })";

const char* UiFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * uColor; })";

GLuint Compile(GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    return s;
}

GLuint Program(const char* vertex, const char* fragment) {
    GLuint p = glCreateProgram(), v = Compile(GL_VERTEX_SHADER, vertex), f = Compile(GL_FRAGMENT_SHADER, fragment);
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    return p;
}

struct Mesh {
    GLuint vao = 0;
    GLsizei count = 0;
};

// Positions and normals, interleaved, as triangles.
Mesh Upload(const std::vector<float>& data) {
    Mesh m;
    GLuint vbo = 0;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(12));
    m.count = GLsizei(data.size() / 6);
    return m;
}

void Push(std::vector<float>& out, glm::vec3 p, glm::vec3 n) { out.insert(out.end(), {p.x, p.y, p.z, n.x, n.y, n.z}); }

Mesh Sphere(int rings, int segments) {
    std::vector<float> d;
    auto at = [&](int r, int s) {
        float t = std::numbers::pi_v<float> * float(r) / float(rings), a = 2 * std::numbers::pi_v<float> * float(s) / float(segments);
        return glm::vec3(std::sin(t) * std::cos(a), std::cos(t), std::sin(t) * std::sin(a));
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s)
            for (auto [dr, ds] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}}) Push(d, at(r + dr, s + ds), at(r + dr, s + ds));
    return Upload(d);
}

// One sector: a wedge of a disc, a slab of the given thickness, its outer edge in `steps`.
Mesh Wedge(float degrees, int steps, float inner, float thickness) {
    std::vector<float> d;
    float a0 = 0, a1 = glm::radians(degrees);
    auto point = [&](float a, float r, float z) { return glm::vec3(r * std::cos(a), r * std::sin(a), z); };
    for (int i = 0; i < steps; ++i) {
        float s0 = a0 + (a1 - a0) * float(i) / float(steps), s1 = a0 + (a1 - a0) * float(i + 1) / float(steps);
        for (float z : {thickness * 0.5f, -thickness * 0.5f}) {
            glm::vec3 n{0, 0, z > 0 ? 1.0f : -1.0f};
            for (auto p : {point(s0, inner, z), point(s0, 1, z), point(s1, 1, z), point(s0, inner, z), point(s1, 1, z), point(s1, inner, z)})
                Push(d, p, n);
        }
        glm::vec3 n = glm::normalize(glm::vec3(std::cos((s0 + s1) / 2), std::sin((s0 + s1) / 2), 0));
        float h = thickness * 0.5f;
        for (auto p : {point(s0, 1, h), point(s0, 1, -h), point(s1, 1, -h), point(s0, 1, h), point(s1, 1, -h), point(s1, 1, h)}) Push(d, p, n);
    }
    return Upload(d);
}

Mesh Box() {
    std::vector<float> d;
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.0f, 1.0f}) {
            glm::vec3 n(0), u(0), v(0);
            n[axis] = sign, u[(axis + 1) % 3] = 1, v[(axis + 2) % 3] = 1;
            glm::vec3 c = n * 0.5f;
            for (auto [a, b] : {std::pair{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}})
                Push(d, c + u * a + v * b, n);
        }
    return Upload(d);
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    size_t k = std::min(values.size() - 1, size_t(share * double(values.size())));
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(k), values.end());
    return values[k];
}

struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
};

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

}  // namespace

int main(int argc, char** argv) {
    const auto started = Clock::now();
    long frames = 600;
    int sectors = 24, balls = 30;  // the counts of the level being compared
    std::string quality = "High", fonts = SPLOTTER_FONTS_DIR;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string option = argv[i];
        if (option == "--frames") frames = std::max(1L, std::atol(argv[i + 1]));
        else if (option == "--quality") quality = argv[i + 1];
        else if (option == "--fonts") fonts = argv[i + 1];
        else if (option == "--sectors") sectors = std::clamp(std::atoi(argv[i + 1]), 1, 360);
        else if (option == "--balls") balls = std::clamp(std::atoi(argv[i + 1]), 0, 1000);
    }
    // The game's levels: samples per pixel and render scale.
    int samples = quality == "High" ? 4 : quality == "Medium" ? 2 : 0;
    float scale = quality == "Low" ? 0.75f : 1.0f;

    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "bench_floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Width, Height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "bench_floor: no OpenGL 3.3 context: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    glEnable(GL_MULTISAMPLE);

    GLuint mesh = Program(MeshVertex, MeshFragment), sky = Program(SkyVertex, SkyFragment), ui = Program(UiVertex, UiFragment);
    GLuint emptyVao = 0;
    glGenVertexArrays(1, &emptyVao);
    Mesh wedge = Wedge(360.0f / float(sectors) - 2.0f, 8, 0.25f, 0.3f), ball = Sphere(16, 24), box = Box();

    // The UI: a pill and three labels, rasterised once as the game caches its label textures.
    TTF_Font* font = TTF_OpenFont((fonts + "/DejaVuSans-Bold.ttf").c_str(), 44);
    struct Label {
        GLuint texture;
        glm::vec2 at, size;
    };
    std::vector<Label> labels;
    float y = Height - 120.0f;
    for (const char* text : {"Level 12", "Score 3400", "Clear every sector"}) {
        SDL_Surface* raw = font ? TTF_RenderUTF8_Blended(font, text, SDL_Color{255, 255, 255, 255}) : nullptr;
        if (!raw) continue;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, s->pitch / 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, s->w, s->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, s->pixels);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        labels.push_back({t, {(Width - s->w) / 2.0f, y}, {float(s->w), float(s->h)}});
        y -= 70.0f;
        SDL_FreeSurface(s);
        SDL_FreeSurface(raw);
    }
    GLuint white = 0;
    const unsigned whitePixel = 0xffffffffu;
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &whitePixel);
    GLuint uiVao = 0, uiVbo = 0;
    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVbo);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<void*>(8));

    int dw = Width, dh = Height;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    glm::ivec2 full{dw, dh}, size = glm::max(glm::ivec2(1), glm::ivec2(glm::round(glm::vec2(full) * scale)));
    const bool direct = samples == 0 && scale >= 1.0f;
    Target scene = direct ? Target{} : MakeTarget(size, samples, true);
    Target resolved = samples > 0 && size != full ? MakeTarget(size, 0, false) : Target{};
    GLint given = 0;  // a driver may round the samples asked for up to the counts it has
    if (!direct) {
        glBindRenderbuffer(GL_RENDERBUFFER, scene.color);
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &given);
    }

    glm::vec3 eye{0, 1.5f, 9.0f};
    glm::mat4 viewProj = glm::perspective(glm::radians(50.0f), float(dw) / float(dh), 0.1f, 100.0f) *
                         glm::lookAt(eye, glm::vec3(0, 0.5f, 0), glm::vec3(0, 1, 0));
    auto draw = [&](const Mesh& m, const glm::mat4& model, glm::vec4 colour) {
        glUniformMatrix4fv(glGetUniformLocation(mesh, "uModel"), 1, GL_FALSE, glm::value_ptr(model));
        glUniform4fv(glGetUniformLocation(mesh, "uColor"), 1, glm::value_ptr(colour));
        glBindVertexArray(m.vao);
        glDrawArrays(GL_TRIANGLES, 0, m.count);
    };
    auto quad = [&](glm::vec2 lo, glm::vec2 hi, GLuint texture, glm::vec4 colour) {
        float v[] = {lo.x, lo.y, 0, 1, hi.x, lo.y, 1, 1, hi.x, hi.y, 1, 0, lo.x, lo.y, 0, 1, hi.x, hi.y, 1, 0, lo.x, hi.y, 0, 0};
        glBindTexture(GL_TEXTURE_2D, texture);
        glUniform4fv(glGetUniformLocation(ui, "uColor"), 1, glm::value_ptr(colour));
        glBufferData(GL_ARRAY_BUFFER, sizeof(v), v, GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, 6);
    };

    std::vector<double> work, turns;
    work.reserve(size_t(frames)), turns.reserve(size_t(frames));
    double firstFrameMs = 0;
    auto schedule = Clock::now(), lastTurn = schedule;
    const auto budget = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
    for (long frame = 0; frame < frames; ++frame) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        float t = float(frame) / 60.0f;
        glBindFramebuffer(GL_FRAMEBUFFER, direct ? 0 : scene.fbo);
        glViewport(0, 0, direct ? dw : size.x, direct ? dh : size.y);
        glDisable(GL_BLEND);
        glClear(GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glUseProgram(sky);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glUseProgram(mesh);
        glUniformMatrix4fv(glGetUniformLocation(mesh, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform3fv(glGetUniformLocation(mesh, "uCameraPos"), 1, glm::value_ptr(eye));
        glDisable(GL_CULL_FACE);  // the wedges are open at the inside
        glm::mat4 chart = glm::scale(glm::rotate(glm::translate(glm::mat4(1), {0, 2.2f, 0}), t, {0, 0, 1}), glm::vec3(1.8f));
        for (int s = 0; s < sectors; ++s)
            draw(wedge, glm::rotate(chart, glm::radians(360.0f * float(s) / float(sectors)), {0, 0, 1}),
                 s % 3 ? glm::vec4(0.15f, 0.35f, 0.85f, 1) : glm::vec4(0.55f, 0.65f, 0.95f, 1));
        glEnable(GL_CULL_FACE);
        for (int b = 0; b < balls; ++b) {
            float fall = std::fmod(t * 2.0f + float(b) * 0.37f, 6.0f);
            glm::vec3 at{std::sin(float(b) * 1.7f) * 2.5f, 5.0f - fall, std::cos(float(b) * 0.9f) * 0.8f};
            draw(ball, glm::scale(glm::translate(glm::mat4(1), at), glm::vec3(0.12f)), glm::vec4(0.9f, 0.5f + 0.1f * float(b % 4), 0.7f, 1));
        }
        draw(ball, glm::scale(glm::translate(glm::mat4(1), {0, -2.5f, 0}), {6.0f, 0.6f, 3.0f}), {0.68f, 0.76f, 0.92f, 1});  // the ground disc
        for (int h = 0; h < Hills; ++h)
            draw(ball, glm::scale(glm::translate(glm::mat4(1), {h < 2 ? -3.5f - float(h) : 3.5f + float(h - 2), -2.2f, -1.0f}), {1.8f, 0.9f, 1.2f}),
                 {0.6f, 0.8f, 0.35f, 1});
        draw(box, glm::translate(glm::mat4(1), {0, -1.8f, 0.5f}), {0.4f, 0.42f, 0.48f, 1});
        draw(box, glm::rotate(glm::translate(glm::mat4(1), {3.2f, -1.2f, -0.5f}), 0.4f, {0, 1, 0}), {0.7f, 0.7f, 0.65f, 1});
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(ui);
        glm::mat4 proj = glm::ortho(0.0f, float(Width), 0.0f, float(Height), -1.0f, 1.0f);
        glUniformMatrix4fv(glGetUniformLocation(ui, "uProj"), 1, GL_FALSE, glm::value_ptr(proj));
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        quad({160, Height - 150.0f}, {560, Height - 50.0f}, white, {0.1f, 0.1f, 0.2f, 0.6f});  // the pill
        for (auto& l : labels) quad(l.at, l.at + l.size, l.texture, glm::vec4(1));
        if (!direct) {
            GLuint from = scene.fbo;
            if (resolved.fbo) {
                glBindFramebuffer(GL_READ_FRAMEBUFFER, scene.fbo);
                glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved.fbo);
                glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
                from = resolved.fbo;
            }
            glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, dw, dh, GL_COLOR_BUFFER_BIT, size == full ? GL_NEAREST : GL_LINEAR);
        }
        SDL_GL_SwapWindow(window);
        auto worked = Clock::now();
        if (frame == 0) firstFrameMs = Ms(worked - started);
        // Paced as the game paces: a fixed schedule, a late frame starting a new one.
        schedule += budget;
        if (schedule + budget < Clock::now()) schedule = Clock::now();
        else std::this_thread::sleep_until(schedule);
        auto now = Clock::now();
        work.push_back(Ms(worked - lastTurn));
        turns.push_back(Ms(now - lastTurn));
        lastTurn = now;
    }
    std::printf("Floor at %s (%dx asked, %dx given, render scale %.2f), %dx%d, %d sectors, %d balls: first frame after %.0f ms\n",
                quality.c_str(), samples, int(given), scale, dw, dh, sectors, balls, firstFrameMs);
    std::printf("Work per frame: median %.3f ms, 99th percentile %.3f ms; real time per frame: median %.3f ms, 99th percentile %.3f ms over %ld frames\n",
                Percentile(work, 0.5), Percentile(work, 0.99), Percentile(turns, 0.5), Percentile(turns, 0.99), frames);
    if (font) TTF_CloseFont(font);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
