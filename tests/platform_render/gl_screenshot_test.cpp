// Draws a small scene with the OpenGL backend off-screen and reads the screenshot back.

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include "platform/canvas/canvas.h"
#include "platform/render.h"
#include "platform/render/sdl/gl_backend.h"
#include "support/harness.h"

namespace {

using namespace Platform;

struct Pixels {
    int w = 0, h = 0;
    std::vector<unsigned char> data;
    glm::ivec3 At(int x, int y) const {
        const unsigned char* p = &data[(size_t(y) * size_t(w) + size_t(x)) * 4];
        return {p[0], p[1], p[2]};
    }
};

Pixels Load(const std::filesystem::path& path) {
    Pixels out;
    int n = 0;
    unsigned char* raw = stbi_load(path.c_str(), &out.w, &out.h, &n, 4);
    if (!raw) return out;
    out.data.assign(raw, raw + size_t(out.w) * size_t(out.h) * 4);
    stbi_image_free(raw);
    return out;
}

// SPLOTTER_SCREENSHOTS=DIR keeps a copy of every screenshot for looking at.
void Keep(const std::filesystem::path& shot) {
    if (const char* dir = std::getenv("SPLOTTER_SCREENSHOTS"); dir && *dir) {
        std::filesystem::create_directories(dir);
        std::filesystem::copy_file(shot, std::filesystem::path(dir) / shot.filename(), std::filesystem::copy_options::overwrite_existing);
    }
}

bool Near(glm::ivec3 a, glm::ivec3 b, int tolerance = 12) {
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance && std::abs(a.z - b.z) <= tolerance;
}

class GlScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        backend = GlRenderBackend::Create({"test", 720, 1280, true});
        if (!backend) GTEST_SKIP() << "no OpenGL 3.3 context on this machine";
    }
    void TearDown() override { backend.reset(); }

    // Draws the current frame and reads the screenshot back (kept when SPLOTTER_SCREENSHOTS is set).
    Pixels Shoot(const std::string& name) {
        FrameRenderer renderer(*backend);
        renderer.Render();
        auto path = out.Path() / name;
        if (!backend->SaveScreenshot(path)) return {};
        Keep(path);
        return Load(path);
    }

    Testing::TestEngine test;
    std::unique_ptr<GlRenderBackend> backend;
    Testing::TempDir out;
};

TEST_F(GlScreenshot, SkyMeshesAndUiLandWhereTheyShould) {
    test.Engine().Scenes().Register("Shot", [](Scene& scene) {
        auto& env = scene.CreateObject("Environment").AddComponent<RenderSettings>();
        env.skyTop = {0.0f, 0.0f, 1.0f, 1.0f};
        env.skyBottom = {0.0f, 1.0f, 0.0f, 1.0f};
        env.ambient = glm::vec3(1.0f);  // flat lighting makes the cube's colour exact

        auto& cam = scene.CreateObject("Camera");
        cam.GetTransform().localPosition = {0.0f, 0.0f, 5.0f};
        cam.AddComponent<Camera>();

        // One shared white material; the property block paints this renderer red only.
        auto material = std::make_shared<Material>("Shared", glm::vec4(1.0f));
        auto& cube = scene.CreateObject("Cube");
        auto& r = cube.AddComponent<MeshRenderer>();
        r.mesh = Mesh::Cube();
        r.sharedMaterial = material;
        MaterialPropertyBlock block;
        block.SetColor(BaseColorProperty, {1.0f, 0.0f, 0.0f, 1.0f});
        r.SetPropertyBlock(block);
        auto& other = scene.CreateObject("Other");
        other.GetTransform().localPosition = {1.5f, 0.0f, 0.0f};
        auto& r2 = other.AddComponent<MeshRenderer>();
        r2.mesh = Mesh::Cube();
        r2.sharedMaterial = material;

        // An open quad turned away from the camera still shows: only closed meshes skip back faces.
        auto& back = scene.CreateObject("BackQuad");
        back.GetTransform().localPosition = {-1.5f, 0.0f, 0.0f};
        back.GetTransform().localRotation = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0));
        auto& r3 = back.AddComponent<MeshRenderer>();
        r3.mesh = Mesh::Quad();
        r3.sharedMaterial = std::make_shared<Material>("Green", glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));

        auto& canvasObject = scene.CreateObject("Canvas");
        canvasObject.AddComponent<Canvas>();
        auto& panel = canvasObject.CreateChild("Panel");
        auto& rt = panel.AddComponent<RectTransform>();
        rt.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});  // a strip along the bottom, 200 units high
        rt.pivot = {0.5f, 0.0f};
        rt.sizeDelta = {0.0f, 200.0f};
        panel.AddComponent<Image>().color = {1.0f, 1.0f, 0.0f, 1.0f};
        auto& label = panel.CreateChild("Label");
        label.AddComponent<RectTransform>().Stretch();
        auto& text = label.AddComponent<Text>();
        text.text = "<b>Hello</b> <color=#0000FF>world</color>";
        text.color = {0.0f, 0.0f, 0.0f, 1.0f};
        text.fontSize = 60;
    });
    test.Engine().Scenes().LoadSceneAsync("Shot");
    test.Step(2);

    Pixels px = Shoot("shot.png");
    ASSERT_EQ(px.w, 720);
    ASSERT_EQ(px.h, 1280);

    EXPECT_TRUE(Near(px.At(360, 640), {255, 0, 0})) << "cube centre";
    EXPECT_TRUE(Near(px.At(360 + 230, 640), {255, 255, 255})) << "second cube, shared material unpainted";
    EXPECT_TRUE(Near(px.At(60, 640), {0, 255, 0})) << "quad seen from behind";
    EXPECT_TRUE(Near(px.At(10, 2), {0, 0, 255}, 16)) << "sky top";
    EXPECT_TRUE(Near(px.At(10, 1075), {0, 255, 0}, 50)) << "sky near the bottom";
    EXPECT_TRUE(Near(px.At(5, 1275), {255, 255, 0})) << "UI strip";
    // The label draws dark glyphs and blue ones across the strip's middle.
    int dark = 0, blue = 0;
    for (int x = 0; x < 720; ++x)
        for (int y = 1140; y < 1220; ++y) {
            auto c = px.At(x, y);
            dark += c.x < 60 && c.y < 60 && c.z < 60;
            blue += c.z > 200 && c.x < 60 && c.y < 60;
        }
    EXPECT_GT(dark, 200);
    EXPECT_GT(blue, 200);
}

}  // namespace

namespace {

struct Box {
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    void Add(int x, int y) { minX = std::min(minX, x), minY = std::min(minY, y), maxX = std::max(maxX, x), maxY = std::max(maxY, y); }
};

TEST_F(GlScreenshot, SquareWindowIsFilledAndTextKeepsItsAlignment) {
    backend.reset();
    backend = GlRenderBackend::Create({"test", 1000, 1000, true});
    ASSERT_NE(backend, nullptr);
    test.Engine().Scenes().Register("Labels", [](Scene& scene) {
        auto& env = scene.CreateObject("Environment").AddComponent<RenderSettings>();
        env.skyTop = env.skyBottom = glm::vec4(1.0f);
        auto& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        auto label = [&](const char* name, TextAlignment alignment, const char* text) {
            auto& o = canvas.CreateChild(name);
            auto& rt = o.AddComponent<RectTransform>();
            rt.Stretch();
            rt.sizeDelta = {-40, -40};  // 20 units of margin all round
            auto& t = o.AddComponent<Text>();
            t.text = text;
            t.alignment = alignment;
            t.fontSize = 48;
            t.wrap = false;
        };
        label("TopLeft", TextAlignment::TopLeft, "<color=black>Top left</color>");
        label("BottomRight", TextAlignment::BottomRight, "<color=red>Bottom right</color>");
    });
    test.Engine().Scenes().LoadSceneAsync("Labels");
    test.Step(2);
    FrameRenderer renderer(*backend);
    renderer.Render();
    auto path = out.Path() / "labels.png";
    ASSERT_TRUE(backend->SaveScreenshot(path));
    Keep(path);
    Pixels px = Load(path);
    Screen::SetWindow({720, 1280}, {720, 1280}, 96);

    // 1000x1000 shows a 1280x1280 logical screen: the whole window, no bars.
    ASSERT_EQ(px.w, 1000);
    ASSERT_EQ(px.h, 1000);
    Box black, red;
    for (int y = 0; y < px.h; ++y)
        for (int x = 0; x < px.w; ++x) {
            auto c = px.At(x, y);
            if (c.x < 80 && c.y < 80 && c.z < 80) black.Add(x, y);
            if (c.x > 200 && c.y < 80 && c.z < 80) red.Add(x, y);
        }
    const float scale = 1000.0f / 1280.0f;  // screen pixels per canvas unit
    ASSERT_GE(black.maxX, 0);
    ASSERT_GE(red.maxX, 0);
    EXPECT_NEAR(black.minX, 20 * scale, 6);
    EXPECT_NEAR(black.minY, 20 * scale, 14);  // the font's ascent leaves a little room above
    EXPECT_LT(black.maxY, 100);
    EXPECT_NEAR(red.maxX, px.w - 20 * scale, 6);
    EXPECT_NEAR(red.maxY, px.h - 20 * scale, 20);  // and its descent below the glyphs
    EXPECT_GT(red.minY, px.h - 120);
}

}  // namespace

#include <stb_image_write.h>

namespace {

// A 32x32 sprite: an 8-pixel red frame around a green middle.
void WriteFramedSprite(const std::filesystem::path& file) {
    std::vector<unsigned char> rgba(32 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            bool frame = x < 8 || y < 8 || x >= 24 || y >= 24;
            unsigned char* p = &rgba[size_t(y * 32 + x) * 4];
            p[0] = frame ? 255 : 0, p[1] = frame ? 0 : 255, p[2] = 0, p[3] = 255;
        }
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(stbi_write_png(file.c_str(), 32, 32, 4, rgba.data(), 32 * 4));
}

TEST(GlSprites, SlicedSpritesKeepTheirCornersPlainOnesStretch) {
    Testing::TempDir resources;
    WriteFramedSprite(resources.Path() / "UI" / "Frame.png");
    Testing::TestEngine test(resources.Path());
    auto backend = GlRenderBackend::Create({"test", 720, 1280, true});
    if (!backend) GTEST_SKIP() << "no OpenGL 3.3 context on this machine";
    test.Engine().Scenes().Register("Sprites", [](Scene& scene) {
        auto& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        auto image = [&](const char* name, float bottom, bool sliced) {
            auto& o = canvas.CreateChild(name);
            auto& rt = o.AddComponent<RectTransform>();
            rt.SetAnchors({0, 0}, {0, 0});
            rt.pivot = {0, 0};
            rt.anchoredPosition = {100, bottom};
            rt.sizeDelta = {400, 200};
            auto& img = o.AddComponent<Image>();
            img.sprite = "UI/Frame";
            img.sliced = sliced;
            img.sliceBorder = 8;
        };
        image("Sliced", 900, true);  // screen rows 180..380 from the top
        image("Plain", 300, false);  // screen rows 780..980
    });
    test.Engine().Scenes().LoadSceneAsync("Sprites");
    test.Step(2);
    FrameRenderer renderer(*backend);
    renderer.Render();
    Testing::TempDir out;
    ASSERT_TRUE(backend->SaveScreenshot(out.Path() / "sprites.png"));
    Keep(out.Path() / "sprites.png");
    Pixels px = Load(out.Path() / "sprites.png");
    const glm::ivec3 red{255, 0, 0}, green{0, 255, 0};
    // Sliced: an 8-unit red frame whatever the size, green inside.
    EXPECT_TRUE(Near(px.At(103, 280), red));
    EXPECT_TRUE(Near(px.At(300, 184), red));
    EXPECT_TRUE(Near(px.At(115, 280), green));
    EXPECT_TRUE(Near(px.At(300, 195), green));
    // Plain: the frame scales with the picture, a quarter of each side.
    EXPECT_TRUE(Near(px.At(180, 880), red));
    EXPECT_TRUE(Near(px.At(300, 820), red));
    EXPECT_TRUE(Near(px.At(300, 880), green));
}

}  // namespace

namespace {

// A scene of one full-screen label of solid blocks, black at `alpha` over a white sky, loaded.
Text& BlackLabelOnWhite(Testing::TestEngine& test, const char* name, float alpha) {
    Text* label = nullptr;
    test.Engine().Scenes().Register(name, [&label, alpha](Scene& scene) {
        auto& env = scene.CreateObject("Environment").AddComponent<RenderSettings>();
        env.skyTop = env.skyBottom = glm::vec4(1.0f);
        auto& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        auto& o = canvas.CreateChild("Label");
        o.AddComponent<RectTransform>().Stretch();
        label = &o.AddComponent<Text>();
        label->text = "\xe2\x96\x88\xe2\x96\x88\xe2\x96\x88";  // full blocks: solid ink to sample
        label->fontSize = 200;
        label->color = {0.0f, 0.0f, 0.0f, alpha};
    });
    test.Engine().Scenes().LoadSceneAsync(name);
    test.Step(2);
    return *label;
}

TEST(GlText, HalfTransparentLabelBlendsOnce) {
    Testing::TestEngine test;
    auto backend = GlRenderBackend::Create({"test", 720, 1280, true});
    if (!backend) GTEST_SKIP() << "no OpenGL 3.3 context on this machine";
    BlackLabelOnWhite(test, "Fade", 0.5f);
    FrameRenderer renderer(*backend);
    renderer.Render();
    Testing::TempDir out;
    ASSERT_TRUE(backend->SaveScreenshot(out.Path() / "fade.png"));
    Pixels px = Load(out.Path() / "fade.png");
    // Black at half alpha over white: mid grey, not the quarter-alpha light grey of a double blend.
    EXPECT_TRUE(Near(px.At(360, 640), {128, 128, 128}, 10)) << px.At(360, 640).x;
}

// The backend finds a label's texture from its look on the last frame: a new colour or text on the
// next frame must still show.
TEST(GlText, ALabelShowsItsNewColourAndTextOnTheNextFrame) {
    Testing::TestEngine test;
    auto backend = GlRenderBackend::Create({"test", 720, 1280, true});
    if (!backend) GTEST_SKIP() << "no OpenGL 3.3 context on this machine";
    Text* label = &BlackLabelOnWhite(test, "Label", 1.0f);
    FrameRenderer renderer(*backend);
    Testing::TempDir out;
    auto centre = [&] {
        renderer.Render();
        EXPECT_TRUE(backend->SaveScreenshot(out.Path() / "label.png"));
        return Load(out.Path() / "label.png").At(360, 640);
    };
    EXPECT_TRUE(Near(centre(), {0, 0, 0}, 10));
    label->color = {1.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_TRUE(Near(centre(), {255, 0, 0}, 10)) << "a new colour";
    label->text = " ";
    EXPECT_TRUE(Near(centre(), {255, 255, 255}, 10)) << "a new text";
}

}  // namespace

namespace {

TEST(GlEffects, ParticlesFaceTheCameraAndRoundedCornersCutTheirRects) {
    Testing::TestEngine test;
    auto backend = GlRenderBackend::Create({"test", 720, 1280, true});
    if (!backend) GTEST_SKIP() << "no OpenGL 3.3 context on this machine";
    test.Engine().Scenes().Register("Effects", [](Scene& scene) {
        auto& env = scene.CreateObject("Environment").AddComponent<RenderSettings>();
        env.skyTop = env.skyBottom = glm::vec4(1.0f);
        auto& cam = scene.CreateObject("Camera");
        cam.GetTransform().localPosition = {0, 0, 5};
        cam.GetTransform().localRotation = glm::angleAxis(glm::radians(60.0f), glm::vec3(0, 1, 0));  // turned: billboards must turn too
        cam.AddComponent<Camera>();
        auto& ps = scene.CreateObject("Puff").AddComponent<ParticleSystem>();
        ps.GetTransform().localPosition = cam.GetTransform().localPosition + cam.GetTransform().localRotation * glm::vec3(0, 0, -4);
        ps.startSpeed = {0, 0};
        ps.radius = 0;
        ps.startSize = {1, 1};
        ps.startLifetime = {10, 10};
        ps.startColor = Gradient::Constant({1, 0, 0, 1});
        ps.playOnAwake = false;
        ps.Emit(1);

        auto& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        auto& card = canvas.CreateChild("Card");
        auto& rt = card.AddComponent<RectTransform>();
        rt.SetAnchors({0, 0}, {0, 0});
        rt.pivot = {0, 0};
        rt.anchoredPosition = {100, 100};
        rt.sizeDelta = {300, 200};
        auto& img = card.AddComponent<Image>();
        img.color = {0, 0, 1, 1};
        img.cornerRadius = 50;
    });
    test.Engine().Scenes().LoadSceneAsync("Effects");
    test.Step(2);
    FrameRenderer renderer(*backend);
    renderer.Render();
    Testing::TempDir out;
    ASSERT_TRUE(backend->SaveScreenshot(out.Path() / "effects.png"));
    Keep(out.Path() / "effects.png");
    Pixels px = Load(out.Path() / "effects.png");
    // The particle sits on the view axis 4 m ahead: a round red puff at the centre, and the
    // corners of its quad stay clear (soft round sprite, premultiplied).
    EXPECT_TRUE(Near(px.At(360, 640), {255, 0, 0}, 16));
    int halfQuad = int(0.5f / (2.0f * 4.0f * std::tan(glm::radians(30.0f))) * 1280.0f);  // half the quad's side in pixels
    EXPECT_TRUE(Near(px.At(360 + halfQuad - 3, 640 + halfQuad - 3), {255, 255, 255}, 16)) << "outside the round sprite";
    // A quad left facing the world's Z would look half as wide from a camera turned 60 degrees.
    EXPECT_TRUE(Near(px.At(360 + halfQuad * 55 / 100, 640), {255, 0, 0}, 40)) << "as wide as it is high";
    EXPECT_TRUE(Near(px.At(360, 640 + halfQuad * 55 / 100), {255, 0, 0}, 40));
    // The card spans screen rows 980..1180 (from the top) and columns 100..400.
    EXPECT_TRUE(Near(px.At(250, 1080), {0, 0, 255}));
    EXPECT_TRUE(Near(px.At(102, 1178), {255, 255, 255})) << "a rounded corner leaves the background";
    EXPECT_TRUE(Near(px.At(102, 1080), {0, 0, 255})) << "a straight edge does not";
}

}  // namespace

namespace {

// A five-sector chart facing the camera, one sector half swept by a fill: colours, gaps and the
// sweep land where they should.
TEST_F(GlScreenshot, PieChartSectorsGapsAndFillSweep) {
    const std::vector<glm::vec4> colours{{0.9f, 0.2f, 0.2f, 1}, {0.2f, 0.8f, 0.3f, 1}, {0.2f, 0.4f, 0.95f, 1},
                                         {0.95f, 0.85f, 0.2f, 1}, {0.6f, 0.3f, 0.8f, 1}};
    test.Engine().Scenes().Register("Chart", [&](Scene& scene) {
        auto& env = scene.CreateObject("Environment").AddComponent<RenderSettings>();
        env.skyTop = env.skyBottom = {0.0f, 0.0f, 0.0f, 1.0f};
        env.ambient = glm::vec3(0.6f);
        auto& light = scene.CreateObject("Light");
        light.GetTransform().localRotation = glm::angleAxis(glm::radians(-20.0f), glm::vec3(1, 0, 0));
        light.AddComponent<Light>().intensity = 0.5f;
        auto& cam = scene.CreateObject("Camera");
        cam.GetTransform().localPosition = {0.0f, 0.0f, 6.0f};
        cam.AddComponent<Camera>();

        auto& target = scene.CreateObject("Target");
        // The chart's up axis towards the camera: local XZ becomes the screen plane.
        target.GetTransform().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
        auto& chart = target.AddComponent<PieChartMesh>();
        chart.overrideRadius = 1.5f;
        chart.gap = 0.08f;
        chart.material = std::make_shared<Material>("Sectors");
        for (size_t i = 0; i < colours.size(); ++i) chart.AddElement(std::string(1, char('a' + i)), 1, colours[i]);
        auto& swept = *chart.Elements()[0];
        swept.fillColor = {1, 1, 1, 1};
        swept.fillOrigin = glm::vec3(1.5f, 0.0f, 0.0f);  // on the rim, where sector a starts
        swept.fillAmount = 0.3f;
    });
    test.Engine().Scenes().LoadSceneAsync("Chart");
    test.Step(2);

    Pixels px = Shoot("pie_chart.png");
    ASSERT_EQ(px.w, 720);

    // Screen position of a chart point at angle `a` (radians from local +X) and distance `d`.
    auto* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    auto& chartTransform = test.Engine().Scenes().GetSceneByName("Chart")->FindObject("Target")->GetTransform();
    auto screen = [&](float a, float d) {
        glm::vec3 world = glm::vec3(chartTransform.WorldMatrix() * glm::vec4(d * std::cos(a), 0, d * std::sin(a), 1));
        glm::vec3 s = camera->WorldToScreenPoint(world);
        return glm::ivec2(int(s.x), int(1280 - s.y));  // image rows run top-down
    };
    auto hue = [](glm::ivec3 c) { return glm::vec3(c) / float(std::max({c.x, c.y, c.z, 1})); };
    auto sameHue = [&](glm::ivec3 c, glm::vec4 want) {
        glm::vec3 w = glm::vec3(want) / std::max({want.x, want.y, want.z});
        return glm::distance(hue(c), w) < 0.15f;
    };
    const float step = 2.0f * 3.14159265f / 5.0f;
    for (size_t i = 1; i < colours.size(); ++i) {
        auto p = screen(step * (float(i) + 0.5f), 1.0f);
        EXPECT_TRUE(sameHue(px.At(p.x, p.y), colours[i])) << "sector " << i;
        auto g = screen(step * float(i), 0.9f);  // on the line between two sectors
        EXPECT_LT(px.At(g.x, g.y).x + px.At(g.x, g.y).y + px.At(g.x, g.y).z, 60) << "gap before sector " << i;
    }
    auto nearOrigin = screen(step * 0.25f, 1.35f), farFromOrigin = screen(step * 0.8f, 0.5f);
    auto swept = px.At(nearOrigin.x, nearOrigin.y), unswept = px.At(farFromOrigin.x, farFromOrigin.y);
    EXPECT_GT(std::min({swept.x, swept.y, swept.z}), 150) << "white sweep near its origin";
    EXPECT_TRUE(sameHue(unswept, colours[0])) << "main colour beyond the sweep";
}

}  // namespace

namespace {

// A white square turned 20° on black, unlit: without multisampling every pixel is black or white;
// with it, the slanted edges are blended.
TEST(GlMultisampling, SlantedEdgesBlendWhereTheDriverOffersIt) {
    struct Case {
        int samples;
        const char* quality;  // a quality level applied after opening; nullptr: the options' samples
        bool blended;
    };
    // Low draws a smaller picture without samples: its edges blend only by the scaling up, and the
    // square still covers the same share of the screen.
    int fullScaleWhite = 0;
    for (auto c : {Case{4, nullptr, true}, Case{0, nullptr, false}, Case{0, "Medium", true}, Case{4, "Low", true}}) {
        SCOPED_TRACE(c.quality ? c.quality : std::to_string(c.samples));
        Testing::TestEngine test;
        Testing::TempDir out;
        LogCapture log;
        WindowOptions options{"test", 720, 1280, true};
        options.multisamples = c.samples;
        auto backend = GlRenderBackend::Create(options);
        if (!backend) GTEST_SKIP() << "no OpenGL 3.3 context on this machine";
        if (c.quality) backend->ApplyQuality(QualityLevels[size_t(QualityIndexOf(c.quality))]);
        int lines = 0;
        for (auto& text : log.Texts(LogLevel::Info)) lines += text.starts_with("Multisampling");
        EXPECT_EQ(lines, 1) << "one line says whether the window multisamples";

        test.Engine().Scenes().Register("Edges", [](Scene& scene) {
            auto& env = scene.CreateObject("Environment").AddComponent<RenderSettings>();
            env.skyTop = env.skyBottom = {0.0f, 0.0f, 0.0f, 1.0f};
            env.ambient = glm::vec3(1.0f);
            auto& cam = scene.CreateObject("Camera");
            cam.GetTransform().localPosition = {0.0f, 0.0f, 5.0f};
            cam.AddComponent<Camera>();
            auto& square = scene.CreateObject("Square");
            square.GetTransform().localRotation = glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 0, 1));
            square.GetTransform().localScale = glm::vec3(2.0f);
            auto& r = square.AddComponent<MeshRenderer>();
            r.mesh = Mesh::Quad();
            r.sharedMaterial = std::make_shared<Material>("White", glm::vec4(1.0f));
        });
        test.Engine().Scenes().LoadSceneAsync("Edges");
        test.Step(2);
        FrameRenderer renderer(*backend);
        renderer.Render();
        auto path = out.Path() / fmt::format("edges_{0}_{1}.png", c.samples, c.quality ? c.quality : "window");
        ASSERT_TRUE(backend->SaveScreenshot(path));
        Keep(path);
        Pixels px = Load(path);
        ASSERT_EQ(px.w, 720);
        int white = 0, between = 0;
        for (int y = 400; y < 880; ++y)
            for (int x = 0; x < px.w; ++x) {
                int v = px.At(x, y).x;
                white += v > 240;
                between += v > 25 && v < 230;
            }
        EXPECT_GT(white, 20000) << "the square is there";
        if (c.samples && !c.quality) fullScaleWhite = white;
        if (c.quality) {
            EXPECT_NEAR(white, fullScaleWhite, fullScaleWhite / 50) << "the square where the full picture has it";
        }
        if (c.blended) EXPECT_GT(between, 480) << "blended pixels on the slanted edges of every row";
        else EXPECT_EQ(between, 0);
    }
}

// An opaque red wall behind two half-transparent panes, listed nearest first, and a white puff
// between them: the panes blend over each other from the far one to the near one, and no pane
// hides what is drawn after it (the puff, behind the near one).
TEST_F(GlScreenshot, TransparentPanesBlendBackToFrontOverOpaqueOnes) {
    test.Engine().Scenes().Register("Panes", [](Scene& scene) {
        auto& env = scene.CreateObject("Environment").AddComponent<RenderSettings>();
        env.skyTop = env.skyBottom = {0.0f, 0.0f, 0.0f, 1.0f};
        env.ambient = glm::vec3(1.0f);
        auto& cam = scene.CreateObject("Camera");
        cam.GetTransform().localPosition = {0.0f, 0.0f, 6.0f};
        cam.AddComponent<Camera>();
        auto pane = [&](const char* name, glm::vec4 colour, glm::vec3 at, float size = 1.0f) {
            auto& o = scene.CreateObject(name);
            o.GetTransform().localPosition = at;
            o.GetTransform().localScale = glm::vec3(size);
            auto& r = o.AddComponent<MeshRenderer>();
            r.mesh = Mesh::Quad();
            r.sharedMaterial = std::make_shared<Material>(name, colour);
        };
        pane("Blue", {0.0f, 0.0f, 1.0f, 0.5f}, {0.0f, 0.0f, 2.0f});
        pane("Green", {0.0f, 1.0f, 0.0f, 0.5f}, {0.3f, 0.0f, 1.0f});
        pane("Red", {1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f}, 3.0f);
        auto& puff = scene.CreateObject("Puff").AddComponent<ParticleSystem>();
        puff.GetTransform().localPosition = {-0.35f, 0.0f, 1.5f};  // behind the blue pane only
        puff.startSpeed = {0, 0};
        puff.radius = 0;
        puff.startSize = {0.1f, 0.1f};
        puff.startLifetime = {10, 10};
        puff.startColor = Gradient::Constant({1, 1, 1, 1});
        puff.playOnAwake = false;
        puff.Emit(1);
    });
    test.Engine().Scenes().LoadSceneAsync("Panes");
    test.Step(2);
    Pixels px = Shoot("panes.png");
    ASSERT_EQ(px.w, 720);
    // Red, then green over it, then blue over both: (0.25, 0.25, 0.5). The other order would give
    // (0.25, 0.5, 0.25); a near pane writing depth would hide the far one: (0.5, 0, 0.5).
    auto middle = px.At(360, 640);
    EXPECT_TRUE(Near(middle, {64, 64, 128}, 8)) << middle.x << "," << middle.y << "," << middle.z;
    auto* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    glm::vec3 greenOnly = camera->WorldToScreenPoint({0.75f, 0.0f, 1.0f});  // right of the blue pane's edge
    EXPECT_TRUE(Near(px.At(int(greenOnly.x), 1280 - int(greenOnly.y)), {128, 128, 0}, 8));
    glm::vec3 puff = camera->WorldToScreenPoint({-0.35f, 0.0f, 1.5f});
    auto puffPixel = px.At(int(puff.x), 1280 - int(puff.y));
    EXPECT_TRUE(Near(puffPixel, {128, 128, 255}, 10)) << puffPixel.x << "," << puffPixel.y << "," << puffPixel.z;
}

}  // namespace

namespace {

// A see-through pane drawn first must not hide a later one where that one is behind it: a green
// pane, nearer by its middle but turned so one side passes behind a blue pane, still shows there.
TEST_F(GlScreenshot, TransparentMeshesWriteNoDepth) {
    test.Engine().Scenes().Register("Crossing", [](Scene& scene) {
        auto& env = scene.CreateObject("Environment").AddComponent<RenderSettings>();
        env.skyTop = env.skyBottom = {0.0f, 0.0f, 0.0f, 1.0f};
        env.ambient = glm::vec3(1.0f);
        auto& cam = scene.CreateObject("Camera");
        cam.GetTransform().localPosition = {0.0f, 0.0f, 6.0f};
        cam.AddComponent<Camera>();
        auto& blue = scene.CreateObject("Blue");
        blue.GetTransform().localPosition = {0.0f, 0.0f, 1.0f};
        auto& b = blue.AddComponent<MeshRenderer>();
        b.mesh = Mesh::Quad();
        b.sharedMaterial = std::make_shared<Material>("Blue", glm::vec4(0.0f, 0.0f, 1.0f, 0.5f));
        auto& green = scene.CreateObject("Green");
        green.GetTransform().localPosition = {0.0f, 0.0f, 1.2f};
        green.GetTransform().localRotation = glm::angleAxis(glm::radians(70.0f), glm::vec3(0, 1, 0));
        green.GetTransform().localScale = glm::vec3(3.0f);
        auto& g = green.AddComponent<MeshRenderer>();
        g.mesh = Mesh::Quad();
        g.sharedMaterial = std::make_shared<Material>("Green", glm::vec4(0.0f, 1.0f, 0.0f, 0.5f));
    });
    test.Engine().Scenes().LoadSceneAsync("Crossing");
    test.Step(2);
    Pixels px = Shoot("crossing.png");
    ASSERT_EQ(px.w, 720);
    auto* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    glm::vec3 behind = camera->WorldToScreenPoint({0.3f, 0.0f, 1.0f});  // the green pane is at z ≈ 0.4 there
    auto c = px.At(int(behind.x), 1280 - int(behind.y));
    EXPECT_GT(c.y, 60) << "green shows through";
    EXPECT_GT(c.z, 40) << "and so does blue";
}

}  // namespace

namespace {

// The disc as a level shows it: twelve lit sectors facing the game camera under the sun, one of
// them raised. At the phone's size and at half of it, the gaps between sectors show the sky, the
// raised sector reaches past the rim, and the chamfered rim shades apart from the top faces.
TEST(GlDisc, GapsRimAndRaisedSectorReadAtPhoneSizes) {
    const std::vector<glm::vec4> colours{{0.93f, 0.26f, 0.26f, 1}, {0.98f, 0.8f, 0.2f, 1}, {0.25f, 0.5f, 0.95f, 1},
                                         {0.3f, 0.8f, 0.4f, 1},    {0.7f, 0.35f, 0.85f, 1}, {0.98f, 0.55f, 0.2f, 1}};
    const int raised = 4;
    struct Size {
        int w, h;
    };
    for (auto size : {Size{720, 1280}, Size{360, 640}}) {
        SCOPED_TRACE(size.w);
        Testing::TestEngine test;
        Testing::TempDir out;
        auto backend = GlRenderBackend::Create({"test", size.w, size.h, true});
        if (!backend) GTEST_SKIP() << "no OpenGL 3.3 context on this machine";
        test.Engine().Scenes().Register("Disc", [&](Scene& scene) {
            auto& env = scene.CreateObject("Environment").AddComponent<RenderSettings>();
            env.skyTop = {0.55f, 0.75f, 0.95f, 1.0f};
            env.skyBottom = {0.85f, 0.92f, 0.98f, 1.0f};
            auto& sun = scene.CreateObject("Sun");
            sun.GetTransform().localRotation = glm::quat(glm::radians(glm::vec3(-50.0f, 30.0f, 0.0f)));
            auto& light = sun.AddComponent<Light>();
            light.color = {1.0f, 0.96f, 0.9f};
            light.intensity = 1.1f;
            auto& cam = scene.CreateObject("Camera");
            cam.GetTransform().localPosition = {0.0f, 0.5f, 11.0f};
            cam.AddComponent<Camera>().fieldOfView = 55.0f;
            auto& target = scene.CreateObject("Target");
            target.GetTransform().localPosition = {0.0f, 1.6f, 0.0f};
            target.GetTransform().localScale = glm::vec3(3.2f);
            target.GetTransform().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
            auto& chart = target.AddComponent<PieChartMesh>();
            chart.material = std::make_shared<Material>("Sectors");
            for (int i = 0; i < 12; ++i) chart.AddElement(std::to_string(i), 1, colours[size_t(i) % colours.size()]);
            chart.Elements()[raised]->primitive->GetTransform().localScale = glm::vec3(1.12f);
        });
        test.Engine().Scenes().LoadSceneAsync("Disc");
        test.Step(2);
        FrameRenderer renderer(*backend);
        renderer.Render();
        auto path = out.Path() / ("disc_" + std::to_string(size.w) + ".png");
        ASSERT_TRUE(backend->SaveScreenshot(path));
        Keep(path);
        Pixels px = Load(path);
        ASSERT_EQ(px.w, size.w);

        auto* camera = Camera::Main();
        ASSERT_NE(camera, nullptr);
        auto& chartTransform = test.Engine().Scenes().GetSceneByName("Disc")->FindObject("Target")->GetTransform();
        float toPixels = float(size.w) / 720.0f;
        // The pixel of a chart point at angle `a` (radians from local +X) and distance `d`, on its top face.
        auto at = [&](float a, float d) {
            glm::vec4 local(d * std::cos(a), 0.06f, d * std::sin(a), 1.0f);
            glm::vec3 s = camera->WorldToScreenPoint(glm::vec3(chartTransform.WorldMatrix() * local));
            return px.At(int(s.x * toPixels), int((1280.0f - s.y) * toPixels));
        };
        auto luma = [](glm::ivec3 c) { return 0.3f * float(c.x) + 0.59f * float(c.y) + 0.11f * float(c.z); };
        auto differ = [](glm::ivec3 a, glm::ivec3 b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z); };
        const float step = 2.0f * 3.14159265f / 12.0f;
        int rimsSeen = 0;
        for (int i = 0; i < 12; ++i) {
            auto inside = at(step * (float(i) + 0.5f), 0.7f);
            // The gap before sector i, half way out: the sky's colour, far from both sectors'.
            auto gap = at(step * float(i), 0.6f);
            auto before = at(step * (float(i) - 0.5f), 0.6f);
            EXPECT_GT(differ(gap, inside), 60) << "gap before sector " << i;
            EXPECT_GT(differ(gap, before), 60) << "gap before sector " << i;
            // The chamfer, just inside the rim, against the top face.
            rimsSeen += std::abs(luma(at(step * (float(i) + 0.5f), 0.985f)) - luma(inside)) > 12.0f;
        }
        EXPECT_GE(rimsSeen, 9) << "the rim shades apart from the top face around most of the disc";
        auto sky = at(step * (raised - 1.5f), 1.06f);
        EXPECT_GT(differ(at(step * (raised + 0.5f), 1.06f), sky), 60) << "the raised sector reaches past the rim";
    }
    Screen::SetWindow({720, 1280}, {720, 1280}, 96);
}

}  // namespace

// The wild ball's material draws bands of every hue, never one colour: a white sphere with "_Rainbow"
// shows red, green and blue hues where a plain white one shows none.
TEST_F(GlScreenshot, ARainbowMaterialPaintsEveryHueOnOneSphere) {
    for (bool rainbow : {true, false}) {
        SCOPED_TRACE(rainbow ? "rainbow" : "plain");
        Testing::TestEngine engine;
        const std::string name = rainbow ? "Rainbow" : "Plain";
        engine.Engine().Scenes().Register(name, [rainbow](Scene& scene) {
            auto& env = scene.CreateObject("Environment").AddComponent<RenderSettings>();
            env.skyTop = env.skyBottom = {0.0f, 0.0f, 0.0f, 1.0f};
            env.ambient = glm::vec3(1.0f);
            auto& cam = scene.CreateObject("Camera");
            cam.GetTransform().localPosition = {0.0f, 0.0f, 3.0f};
            cam.AddComponent<Camera>();
            auto material = std::make_shared<Material>("Ball", glm::vec4(1.0f));
            if (rainbow) material->Properties().SetFloat("_Rainbow", 1.0f);
            auto& r = scene.CreateObject("Ball").AddComponent<MeshRenderer>();
            r.mesh = Mesh::Sphere();
            r.sharedMaterial = material;
        });
        engine.Engine().Scenes().LoadSceneAsync(name);
        engine.Step(2);
        FrameRenderer renderer(*backend);
        renderer.Render();
        auto path = out.Path() / (name + ".png");
        ASSERT_TRUE(backend->SaveScreenshot(path));
        Keep(path);
        auto pixels = Load(path);
        bool red = false, green = false, blue = false;
        for (int y = 440; y < 840; y += 4)
            for (int x = 160; x < 560; x += 4) {
                auto c = pixels.At(x, y);
                red = red || (c.x > 150 && c.y < c.x - 60 && c.z < c.x - 60);
                green = green || (c.y > 150 && c.x < c.y - 60 && c.z < c.y - 60);
                blue = blue || (c.z > 150 && c.x < c.z - 60 && c.y < c.z - 60);
            }
        EXPECT_EQ(red && green && blue, rainbow);
    }
}
