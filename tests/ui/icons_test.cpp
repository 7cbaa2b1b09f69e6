// The icon registry, and the registration of the window layer's components for templates.

#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/di.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "support/harness.h"
#include "ui/faders/slide_faders.h"
#include "ui/ui.h"
#include "ui/widgets/animated_value.h"
#include "ui/widgets/notification_icon.h"
#include "ui/widgets/slide_out_rectangle.h"
#include "ui_test_support.h"

namespace {

using Orvane::Ui::DefaultIcons;
using Orvane::Ui::Icons;

// Loads icon sets from JSON files in a temporary folder into a registry that keeps one set per
// type, then checks the container binding and the building of UI components from a template.
// ShopIcons is a second set beside the default one, to show that types do not disturb each other.
// A set is written to disk first and registered afterwards; registering again reads the file anew.
struct ShopIcons final : Platform::SettingsAsset {
    std::string coin;
};
// Found by the JSON library through argument-dependent lookup, so it must stay in the namespace of
// ShopIcons. The at call throws when "coin" is absent, which is what makes a set broken in the
// test below.
void from_json(const nlohmann::json& j, ShopIcons& icons) { j.at("coin").get_to(icons.coin); }

class IconsTest : public ::testing::Test {
protected:
    // An output file stream does not create folders, so the directories must exist before Write is
    // called.
    IconsTest() : resources(folder.Path()) { std::filesystem::create_directories(folder.Path() / "Ui" / "Icons"); }
    // The stream is a temporary that is flushed and closed at the end of the statement, so a
    // Register that follows reads the whole text. Writing the same name again replaces the old
    // contents.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(folder.Path() / "Ui" / "Icons" / (name + ".json")) << text;
    }

    // The order matters: the resources are built from the folder's path and the registry from the
    // resources.
    Testing::TempDir folder;
    Platform::Resources resources;
    Icons icons{resources};
};

TEST_F(IconsTest, RegistersEachSetUnderItsTypeAndReplacesAnEarlierOne) {
    EXPECT_EQ(icons.Get<DefaultIcons>(), nullptr);
    EXPECT_EQ(icons.NullImage(), nullptr);

    // The file name equals the type name, which is how Register finds the file for a set.
    Write("DefaultIcons", R"({"nullIcon": "UI/Sprites/Missing"})");
    Write("ShopIcons", R"({"coin": "UI/Sprites/Coin"})");
    icons.Register<DefaultIcons>();
    icons.Register<ShopIcons>();
    ASSERT_NE(icons.NullImage(), nullptr);
    EXPECT_EQ(*icons.NullImage(), "UI/Sprites/Missing");
    ASSERT_NE(icons.Get<ShopIcons>(), nullptr);
    EXPECT_EQ(icons.Get<ShopIcons>()->coin, "UI/Sprites/Coin");

    Write("DefaultIcons", R"({"nullIcon": "UI/Sprites/Blank"})");
    icons.Register<DefaultIcons>();
    EXPECT_EQ(*icons.NullImage(), "UI/Sprites/Blank");
}

TEST_F(IconsTest, AMissingOrBrokenSetLeavesTheRegistryAsItWas) {
    Write("ShopIcons", R"({"coin": "UI/Sprites/Coin"})");
    icons.Register<ShopIcons>();
    // No DefaultIcons file was written, so loading throws and the type stays unregistered.
    EXPECT_THROW(icons.Register<DefaultIcons>(), Platform::SettingsLoadError);
    EXPECT_EQ(icons.Get<DefaultIcons>(), nullptr);

    // The file is there but lacks "coin". The old set must still be readable afterwards, so a new
    // one may replace it only once it has loaded in full.
    Write("ShopIcons", R"({"gem": "UI/Sprites/Gem"})");
    EXPECT_THROW(icons.Register<ShopIcons>(), Platform::SettingsLoadError);
    ASSERT_NE(icons.Get<ShopIcons>(), nullptr);
    EXPECT_EQ(icons.Get<ShopIcons>()->coin, "UI/Sprites/Coin");
}

TEST(IconsService, TheUiModuleBindsOneRegistryMadeFromTheResources) {
    Testing::TestApp app(Corvid::AutoInstalledModules().Add<Corvid::Ui::UiInstaller>());
    auto& icons = app.Container().Resolve<Icons>();
    // Equal addresses from two resolves show a single shared instance.
    EXPECT_EQ(&icons, &app.Container().Resolve<Icons>());
    EXPECT_EQ(icons.NullImage(), nullptr);
}

TEST(UiComponents, TemplatesBuildFadersAndWidgetsWithTheirFields) {
    Testing::TestEngine test;
    Platform::ComponentRegistry registry;
    Testing::RegisterPresentationTypes(registry);
    Corvid::Ui::RegisterUiComponents(registry);
    Platform::TemplateBuilder builder(registry, test.Engine().GetResources());
    // The slider's path "Drawer/Body" starts at the root's name and points to a child listed after
    // the components, so such references can be settled only once the children exist.
    auto object = nlohmann::json::parse(R"({
        "name": "Drawer",
        "components": [
            {"type": "RectTransform"},
            {"type": "BottomUpFader", "delta": 120, "duration": 0.4, "invert": true},
            {"type": "SlideOutRectangle", "slidingBody": "Drawer/Body", "slidingDirection": "Left",
             "defaultToggleDuration": 4, "slidingEaseType": "OutBack", "isActiveAtStartup": true}
        ],
        "children": [
            {"name": "Body", "components": [{"type": "RectTransform"}, {"type": "AnimatedValue", "speed": 0.5}]},
            {"name": "Safe", "components": [{"type": "RectTransform"}, {"type": "SafeAreaScaler", "Panel": "Drawer/Safe"}]}
        ]
    })");
    auto& built = builder.Instantiate(object, test.Engine().Scenes().Persistent());
    auto* fader = built.GetComponent<Corvid::Ui::Faders::BottomUpFader>();
    ASSERT_NE(fader, nullptr);
    // Without invert the sign would be turned, as in the slide cases where a delta of 300 starts
    // at -300.
    EXPECT_EQ(fader->delta, 120) << "inverted: kept as authored";
    EXPECT_FLOAT_EQ(fader->duration, 0.4f);
    auto* slider = built.GetComponent<Orvane::Shared::Tools::Ui::SlideOutRectangle>();
    ASSERT_NE(slider, nullptr);
    // The direction and the ease are written as names in the template and must arrive as the
    // matching enum values.
    EXPECT_EQ(slider->slidingDirection, Orvane::Shared::Tools::Ui::SlidingDirection::Left);
    EXPECT_EQ(slider->slidingEaseType, Platform::Ease::OutBack);
    EXPECT_FLOAT_EQ(slider->defaultToggleDuration, 4.0f);
    EXPECT_TRUE(slider->IsCurrentlyOut());
    EXPECT_EQ(slider->slidingBody, built.FindChild("Body")->GetComponent<Platform::RectTransform>());
    EXPECT_FLOAT_EQ(built.FindChild("Body")->GetComponent<Corvid::Ui::AnimatedValue>()->speed, 0.5f);
}

}  // namespace
