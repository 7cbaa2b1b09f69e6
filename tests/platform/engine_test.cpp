// The object model's life cycle and scene loading as operations that finish on a later frame.

#include <gtest/gtest.h>

#include <fstream>

#include "support/harness.h"

namespace {

using namespace Platform;

struct Probe final : Component {
    std::vector<std::string>& journal;
    std::string name;
    Probe(std::vector<std::string>& journal, std::string name) : journal(journal), name(std::move(name)) {}
    void Awake() override { journal.push_back(name + " awake"); }
    void OnEnable() override { journal.push_back(name + " enable"); }
    void Start() override { journal.push_back(name + " start"); }
    void Update() override { journal.push_back(name + " update"); }
    void OnDisable() override { journal.push_back(name + " disable"); }
    void OnDestroy() override { journal.push_back(name + " destroy"); }
};

TEST(Engine, ComponentLifeCycleAndDeferredDestruction) {
    Testing::TestEngine test;
    std::vector<std::string> journal;
    auto& object = test.Engine().Scenes().Persistent().CreateObject("probe");
    object.AddComponent<Probe>(journal, "p");
    EXPECT_EQ(journal, (std::vector<std::string>{"p awake", "p enable"}));
    test.Step();
    object.SetActive(false);
    test.Step();  // inactive: no update
    object.SetActive(true);
    object.Destroy();
    EXPECT_EQ(test.Engine().Scenes().Persistent().FindObject("probe"), nullptr) << "destroyed objects are not found";
    test.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"p awake", "p enable", "p start", "p update", "p disable", "p enable",
                                                 "p disable", "p destroy"}));
}

TEST(Engine, SceneLoadsFinishOnALaterFrameAndWakeTheirObjectsTogether) {
    Testing::TestEngine test;
    std::vector<std::string> journal;
    test.Engine().Scenes().Register("Level", [&](Scene& scene) {
        scene.CreateObject("a").AddComponent<Probe>(journal, "a");
        journal.push_back("built");
        scene.CreateObject("b").AddComponent<Probe>(journal, "b");
    });
    auto load = test.Engine().Scenes().LoadSceneAsync("Level");
    EXPECT_FALSE(load.IsDone());
    test.Step();
    EXPECT_TRUE(load.IsDone());
    EXPECT_EQ(journal, (std::vector<std::string>{"built", "a awake", "a enable", "b awake", "b enable"}));
    auto unload = test.Engine().Scenes().UnloadSceneAsync("Level");
    EXPECT_FALSE(unload.IsDone());
    test.Step();
    EXPECT_TRUE(unload.IsDone());
    EXPECT_EQ(test.Engine().Scenes().GetSceneByName("Level"), nullptr);
    EXPECT_THROW(test.Engine().Scenes().LoadSceneAsync("Nowhere"), std::invalid_argument);
}

TEST(Resources, PathsThatLeaveTheFolderAreNotResources) {
    Testing::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "Settings");
    std::ofstream(dir.Path() / "Settings" / "A.json") << "{}";
    Resources resources(dir.Path() / "Settings");
    EXPECT_TRUE(resources.LoadText("A").has_value());
    EXPECT_FALSE(resources.LoadText("../Settings/A").has_value());
    EXPECT_FALSE(resources.LoadText((dir.Path() / "Settings" / "A").string()).has_value());
}

TEST(Tasks, WhenAllWaitsForEveryTaskAndRethrowsTheFirstError) {
    CompletionSource<> a, b;
    auto all = WhenAll({a.Task(), b.Task()});
    b.TrySetError(std::make_exception_ptr(std::runtime_error("b failed")));
    EXPECT_FALSE(all.IsDone());
    a.TrySetResult();
    ASSERT_TRUE(all.IsDone());
    EXPECT_THROW(all.Get(), std::runtime_error);

    CompletionSource<> c, d;
    auto any = WhenAny({c.Task(), d.Task()});
    d.TrySetResult();
    ASSERT_TRUE(any.IsDone());
    EXPECT_EQ(any.Get(), 1u);
}

TEST(Tasks, SuspendedCoroutinesAreDestroyedWithTheEngine) {
    size_t before = CoroutineRegistry::Count();
    {
        Testing::TestEngine test;
        CompletionSource<> never;
        auto wait = [](Task<> t) -> Task<> { co_await t; };
        auto pending = wait(never.Task());
        EXPECT_EQ(CoroutineRegistry::Count(), before + 1);
    }
    EXPECT_EQ(CoroutineRegistry::Count(), 0u);
}

TEST(Log, RichTextColoursBecomeAnsiOrAreStripped) {
    EXPECT_EQ(StripRichText("<color=green>Loading level 3</color> <b>now</b>"), "Loading level 3 now");
    EXPECT_EQ(RichTextToAnsi("<color=red>x</color>"), "\x1b[31mx\x1b[39m");
    EXPECT_EQ(StripRichText("a < b > c"), "a < b > c");
}

}  // namespace
