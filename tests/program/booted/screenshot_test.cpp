// What the player sees at the two ends of the boot, drawn off-screen by the real program.

#include <gtest/gtest.h>

#include <stb_image.h>

#include <cstdlib>
#include <filesystem>

#include "support/harness.h"

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    glm::ivec3 At(int x, int y) const {  // from the top-left corner
        auto* p = &rgba[static_cast<size_t>((y * width + x) * 4)];
        return {p[0], p[1], p[2]};
    }
};

// Runs the windowed program off-screen for `frames` frames and reads its last frame.
Picture Shoot(const Testing::TempDir& dir, int frames) {
    auto png = dir.Path() / ("frame" + std::to_string(frames) + ".png");
    auto command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=1 " + std::string(SPLOTTER_BINARY) +
                   " --frames " + std::to_string(frames) + " --data-dir " + (dir.Path() / "data").string() +
                   " --screenshot " + png.string() + " > " + (dir.Path() / "log.txt").string() + " 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    Picture picture;
    int channels = 0;
    unsigned char* raw = stbi_load(png.c_str(), &picture.width, &picture.height, &channels, 4);
    if (!raw) {
        ADD_FAILURE() << "no picture at " << png;
        return picture;
    }
    picture.rgba.assign(raw, raw + picture.width * picture.height * 4);
    stbi_image_free(raw);
    return picture;
}

void ExpectColour(const Picture& p, int x, int y, glm::ivec3 expected, const char* what) {
    auto got = p.At(x, y);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(got[c], expected[c], 8) << what << " at (" << x << ", " << y << ")";
}

TEST(Screenshots, SplashShowsTheEmblemOnItsBackgroundThenTheGameSceneHasItsSky) {
    Testing::TempDir dir;
    auto splash = Shoot(dir, 2);  // only "Splash" is loaded for the first three frames
    ASSERT_EQ(splash.width, 720);
    ASSERT_EQ(splash.height, 1280);
    ExpectColour(splash, 10, 10, {0x1E, 0x22, 0x35}, "background");
    // The emblem's centre is 170 units above the middle; its first sector starts at the top and
    // runs counter-clockwise, so the red one sits up and to the left, the green one straight below.
    ExpectColour(splash, 360, 470, {0x1E, 0x22, 0x35}, "hollow centre of the emblem");
    ExpectColour(splash, 313, 405, {0xF2, 0x54, 0x5B}, "first (red) sector");
    ExpectColour(splash, 360, 560, {0x43, 0xAA, 0x8B}, "third (green) sector");

    auto game = Shoot(dir, 120);
    ASSERT_EQ(game.width, 720);
    auto sky = game.At(360, 5);
    EXPECT_GT(sky.b, sky.r + 40) << "a blue sky at the top, not the splash";
    EXPECT_GT(sky.b, 150);
}

}  // namespace
