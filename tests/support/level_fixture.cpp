#include "support/level_fixture.h"

namespace Testing {

namespace fs = std::filesystem;

namespace {
bool IsLevelContent(const fs::path& config) {
    auto name = config.filename().string();
    return name.rfind("level_", 0) == 0 || name == "levels_order.json" || name == "tutorials_levels.json";
}
}  // namespace

LevelFixture::LevelFixture() {
    fs::copy(Platform::Resources::DefaultRoot(), copy.Path(), fs::copy_options::recursive);
    // Only the fixture's levels and areas remain: a shipped level left in would be a second source of content.
    for (const auto& entry : fs::directory_iterator(copy.Path() / "Configs"))
        if (IsLevelContent(entry.path())) fs::remove(entry.path());
    fs::remove_all(copy.Path() / "Areas");
    fs::copy(Source(), copy.Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

const fs::path& LevelFixture::Shared() {
    static const LevelFixture shared;
    return shared.Root();
}

fs::path LevelFixture::Source() { return fs::path(SPLOTTER_TEST_DATA_DIR) / "levels"; }

}  // namespace Testing
