// The debug option lists: what a development build keeps and restores, and that the release build
// keeps, reads and applies nothing.

#include <gtest/gtest.h>

#include "debug_options/debug_options.h"
#include "support/harness.h"

namespace {

using namespace Corvid::DebugOptions;
using Corvid::AppEnvironment;
using Corvid::BuildType;

// Feeds sliders, switches and buttons through the router and checks what reaches the option lists,
// the callbacks and the preference store, for a release and a debug build. Each test makes its own
// Lists over a temporary folder, usually storing values before adding options, since adding is the
// moment a value is restored and applied. The members' order matters: the environment is handed to
// the three lists, and these and the store to the router. The last test uses the store alone.
struct Lists {
    explicit Lists(BuildType build, const std::filesystem::path& folder)
        : environment{build}, store(folder), runtime(environment), toggles(environment), invokables(environment),
          router(runtime, toggles, invokables, store) {}
    AppEnvironment environment;
    Platform::PreferenceStore store;
    RuntimeOptions runtime;
    ToggleOptions toggles;
    InvokableOptions invokables;
    DebugOptionsRouter router;
};

TEST(DebugOptions, ReleaseKeepsNothingReadsNothingAndAppliesNothing) {
    Testing::TempDir dir;
    Lists lists(BuildType::Release, dir.Path());
    // Both stored values differ from the defaults passed below, so restoring them or writing a
    // default over them would show.
    lists.store.SetFloat("Time Scale", 5.0f);
    lists.store.SetInt("Enable saves", 0);
    int calls = 0;
    lists.router.AddSlider("Time Scale", 0.0f, 3.0f, 1.0f, [&](float) { ++calls; });
    lists.router.AddSwitch("Enable saves", true, [&](bool) { ++calls; });
    lists.router.AddButtons("Ad banner control", {{"Show banner", [&] { ++calls; }}});
    EXPECT_TRUE(lists.router.Runtime().Options().empty());
    EXPECT_TRUE(lists.router.Toggles().Options().empty());
    EXPECT_TRUE(lists.router.Invokables().Options().empty());
    EXPECT_EQ(calls, 0);
    // Nothing was written back over the stored values either.
    EXPECT_EQ(lists.store.GetFloat("Time Scale"), 5.0f);
    // The fallback of -1 keeps a missing key from passing as the stored 0.
    EXPECT_EQ(lists.store.GetInt("Enable saves", -1), 0);
}

TEST(DebugOptions, DevelopmentKeepsEachKindInOrderAndRestoresItAtOnce) {
    Testing::TempDir dir;
    Lists lists(BuildType::Debug, dir.Path());
    lists.store.SetInt("Enable saves", 0);
    std::vector<std::string> seen;
    lists.router.AddSwitch("Enable saves", true, [&](bool on) { seen.push_back(on ? "saves on" : "saves off"); });
    lists.router.AddSwitch("Visible FPS panel", false, [&](bool on) { seen.push_back(on ? "fps on" : "fps off"); });
    lists.router.AddButtons("Ad banner control", {{"Show banner", {}}, {"Hide banner", {}}});
    ASSERT_EQ(lists.router.Toggles().Options().size(), 2u);
    EXPECT_EQ(lists.router.Toggles().Options()[0]->Name, "Enable saves");
    EXPECT_FALSE(lists.router.Toggles().Options()[0]->Value);  // the stored 0, not the default
    // Each callback ran once, while its switch was being added, and in that order.
    EXPECT_EQ(seen, (std::vector<std::string>{"saves off", "fps off"}));
    EXPECT_EQ(lists.store.GetInt("Visible FPS panel", -1), 0);  // a default is stored once applied
    // A group of buttons counts as one option that holds both invocations.
    ASSERT_EQ(lists.router.Invokables().Options().size(), 1u);
    EXPECT_EQ(lists.router.Invokables().Options()[0]->InvocationsList.size(), 2u);
}

// A stored slider value outside its range is applied, shown and stored clamped.
TEST(DebugOptions, SliderValuesAreClampedBeforeTheyApplyOrAreStored) {
    struct Case {
        const char* what;
        std::optional<float> stored;
        float expected;
    };
    for (auto c : {Case{"above the range", 5.0f, 3.0f}, Case{"below the range", -2.0f, 0.0f}, Case{"inside", 0.5f, 0.5f},
                   Case{"nothing stored", std::nullopt, 1.0f}}) {
        Testing::TempDir dir;
        Lists lists(BuildType::Debug, dir.Path());
        if (c.stored) lists.store.SetFloat("Time Scale", *c.stored);
        // Lies outside the range 0 to 3, so a callback that never ran cannot match an expected
        // value.
        float applied = -1.0f;
        lists.router.AddSlider("Time Scale", 0.0f, 3.0f, 1.0f, [&](float v) { applied = v; });
        EXPECT_EQ(applied, c.expected) << c.what;
        EXPECT_EQ(lists.router.Runtime().Options().at(0)->Value, c.expected) << c.what;
        // The store is corrected too: a stored 5 becomes 3 and -2 becomes 0, while with nothing
        // stored the default 1 is written.
        EXPECT_EQ(lists.store.GetFloat("Time Scale"), c.expected) << c.what;
    }
}

TEST(DebugOptions, FloatsReadBackFromTheStoreFileAndNonNumbersGiveTheDefault) {
    Testing::TempDir dir;
    {
        // This store goes out of scope before the second one opens the same folder, so the values
        // below have to come from the file.
        Platform::PreferenceStore store(dir.Path());
        store.SetFloat("Panel alpha", 0.25f);
        store.SetString("broken", "not a number");
        store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());  // refused: JSON has no NaN
    }
    Platform::PreferenceStore reread(dir.Path());
    // Exact comparison works because 0.25 is a power of two and has an exact binary form.
    EXPECT_EQ(reread.GetFloat("Panel alpha"), 0.25f);
    EXPECT_EQ(reread.GetFloat("broken", 7.0f), 7.0f);
    EXPECT_FALSE(reread.HasKey("nan"));
}

}  // namespace
