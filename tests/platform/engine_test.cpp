// The object model's life cycle and scene loading as operations that finish on a later frame.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "support/harness.h"

namespace {

using namespace Platform;

// Steps a small engine and checks what its objects, scenes, resources and tasks report back. Probe
// writes each life-cycle call to a journal shared by reference, so the order across several
// objects can be compared as one list, and the journal must outlive the objects writing to it.
// Destroying an object or loading a scene is only requested between frames and finishes during a
// later Step. The engine keeps its list of components to update from frame to frame, so several
// tests step first, change something and then step again.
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
    // Awake and OnEnable run inside AddComponent, while Start waits for the first frame and comes
    // just before the first update.
    EXPECT_EQ(journal, (std::vector<std::string>{"p awake", "p enable"}));
    test.Step();
    object.SetActive(false);
    test.Step();  // inactive: no update
    // Switching back on repeats OnEnable but not Start. The object is destroyed before another
    // frame runs, so no second update is recorded.
    object.SetActive(true);
    object.Destroy();
    EXPECT_EQ(test.Engine().Scenes().Persistent().FindObject("probe"), nullptr) << "destroyed objects are not found";
    test.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"p awake", "p enable", "p start", "p update", "p disable", "p enable",
                                                 "p disable", "p destroy"}));
}

// The engine keeps its update list between frames; every change of what is live must reach it.
TEST(Engine, UpdateListFollowsEveryChangeOfWhatIsLive) {
    struct Tally {
        int updates = 0;
        int lateUpdates = 0;
    };
    struct Counter final : Component {
        Tally& tally;  // outlives the component, so a destroyed one is still watched
        explicit Counter(Tally& tally) : tally(tally) {}
        void Update() override { ++tally.updates; }
        void LateUpdate() override { ++tally.lateUpdates; }
    };
    using Arrange = std::function<Counter&(Testing::TestEngine&, Tally&)>;
    Arrange root = [](Testing::TestEngine& t, Tally& tally) -> Counter& {
        return t.Engine().Scenes().Persistent().CreateObject("a").AddComponent<Counter>(tally);
    };
    // The child is active in itself but lives under an inactive parent, so its counter does not
    // run until the parent is activated.
    Arrange childOfInactive = [](Testing::TestEngine& t, Tally& tally) -> Counter& {
        auto& parent = t.Engine().Scenes().Persistent().CreateObject("parent");
        parent.SetActive(false);
        return parent.CreateChild("child").AddComponent<Counter>(tally);
    };
    // `act` makes one change to a running engine, and `runsAfter` says whether the counter should
    // still advance afterwards.
    struct Row {
        const char* change;
        Arrange arrange;
        std::function<void(Testing::TestEngine&, Counter&)> act;
        bool runsAfter;
    };
    std::vector<Row> rows{
        {"component disabled", root, [](auto&, Counter& c) { c.SetEnabled(false); }, false},
        {"object deactivated", root, [](auto&, Counter& c) { c.Owner().SetActive(false); }, false},
        {"object destroyed", root, [](auto&, Counter& c) { c.Owner().Destroy(); }, false},
        {"parent activated", childOfInactive, [](auto&, Counter& c) { c.Owner().Parent()->SetActive(true); }, true},
        {"moved under an inactive parent", root,
         [](Testing::TestEngine& t, Counter& c) {
             // The counter's own object is left active; the inactive parent alone has to stop it.
             auto& hidden = t.Engine().Scenes().Persistent().CreateObject("hidden");
             hidden.SetActive(false);
             c.Owner().SetParent(&hidden);
         },
         false},
    };
    for (const auto& row : rows) {
        // A new engine for each row, so no row starts with a list that an earlier change has
        // touched.
        Testing::TestEngine test;
        Tally tally;
        auto& counter = row.arrange(test, tally);
        // Without these frames a change that never reached the list would go unnoticed, as the
        // list would be gathered only after it.
        test.Step(2);  // the list is gathered and kept
        row.act(test, counter);
        // A copy, so the checks look at growth and not totals. An object stopped after two updates
        // must stay at two through the next three frames, while the child of the inactive parent
        // starts from zero and must rise.
        Tally before = tally;
        test.Step(3);
        EXPECT_EQ(tally.updates > before.updates, row.runsAfter) << row.change;
        EXPECT_EQ(tally.lateUpdates > before.lateUpdates, row.runsAfter) << row.change;
    }

    // Added while the list is kept: runs from the next frame on.
    Testing::TestEngine test;
    Tally first, second;
    test.Engine().Scenes().Persistent().CreateObject("first").AddComponent<Counter>(first);
    test.Step(2);
    test.Engine().Scenes().Persistent().CreateObject("second").AddComponent<Counter>(second);
    test.Step(2);
    // Exactly one update for each of the two frames: the newcomer neither misses its first frame
    // nor runs twice in it.
    EXPECT_EQ(second.updates, 2);
}

TEST(Engine, SceneLoadsFinishOnALaterFrameAndWakeTheirObjectsTogether) {
    Testing::TestEngine test;
    std::vector<std::string> journal;
    test.Engine().Scenes().Register("Level", [&](Scene& scene) {
        scene.CreateObject("a").AddComponent<Probe>(journal, "a");
        // Sits between the two objects to show that waking waits for the whole builder: "built" is
        // journalled ahead of "a awake" although `a` was created first.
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
    // An unknown scene name throws from the call itself, so the caller need not wait for a frame
    // to learn of it.
    EXPECT_THROW(test.Engine().Scenes().LoadSceneAsync("Nowhere"), std::invalid_argument);
}

TEST(Resources, PathsThatLeaveTheFolderAreNotResources) {
    Testing::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "Settings");
    std::ofstream(dir.Path() / "Settings" / "A.json") << "{}";
    Resources resources(dir.Path() / "Settings");
    EXPECT_TRUE(resources.LoadText("A").has_value());
    // This path leads back to the very file that "A" finds. It is still refused, because it leaves
    // the folder on the way.
    EXPECT_FALSE(resources.LoadText("../Settings/A").has_value());
    // An absolute path needs refusing as well: joining it to a folder with std::filesystem drops
    // the folder and keeps the absolute path alone.
    EXPECT_FALSE(resources.LoadText((dir.Path() / "Settings" / "A").string()).has_value());
}

TEST(Tasks, WhenAllWaitsForEveryTaskAndRethrowsTheFirstError) {
    CompletionSource<> a, b;
    auto all = WhenAll({a.Task(), b.Task()});
    b.TrySetError(std::make_exception_ptr(std::runtime_error("b failed")));
    // One failure does not end the wait. The error is held until the last task is done, so no work
    // is still running when the caller sees it.
    EXPECT_FALSE(all.IsDone());
    a.TrySetResult();
    ASSERT_TRUE(all.IsDone());
    EXPECT_THROW(all.Get(), std::runtime_error);

    CompletionSource<> c, d;
    auto any = WhenAny({c.Task(), d.Task()});
    d.TrySetResult();
    ASSERT_TRUE(any.IsDone());
    // The result is the position of the finished task in the list, counted from zero: `d` is the
    // second, so 1.
    EXPECT_EQ(any.Get(), 1u);
}

TEST(Tasks, SuspendedCoroutinesAreDestroyedWithTheEngine) {
    size_t before = CoroutineRegistry::Count();
    {
        Testing::TestEngine test;
        CompletionSource<> never;
        // The task is taken by value, so the coroutine holds its own copy while suspended. Nothing
        // ever completes the source, which leaves the coroutine waiting when the engine goes.
        auto wait = [](Task<> t) -> Task<> { co_await t; };
        auto pending = wait(never.Task());
        EXPECT_EQ(CoroutineRegistry::Count(), before + 1);
    }
    // Compared with zero and not with `before`: the end of the engine must leave no suspended
    // coroutine behind, whoever started it.
    EXPECT_EQ(CoroutineRegistry::Count(), 0u);
}

TEST(Log, RichTextColoursBecomeAnsiOrAreStripped) {
    EXPECT_EQ(StripRichText("<color=green>Loading level 3</color> <b>now</b>"), "Loading level 3 now");
    // Code 31 sets a red foreground and 39 restores only the default foreground, so the closing
    // tag does not reset other styles.
    EXPECT_EQ(RichTextToAnsi("<color=red>x</color>"), "\x1b[31mx\x1b[39m");
    // Loose angle brackets in ordinary text are not tags and must survive.
    EXPECT_EQ(StripRichText("a < b > c"), "a < b > c");
}

}  // namespace

namespace {

// Sibling order is update and draw order: moving an object among its siblings changes both.
TEST(Engine, SiblingIndexMovesAnObjectAmongItsSiblings) {
    std::vector<std::string> journal;  // outlives the engine, whose shutdown still reports to it
    Testing::TestEngine test;
    auto& parent = test.Engine().Scenes().Persistent().CreateObject("parent");
    for (auto* name : {"a", "b", "c"}) parent.CreateChild(name).AddComponent<Probe>(journal, name);
    auto names = [&] {
        std::string out;
        for (auto& child : parent.Children()) out += child->Name();
        return out;
    };
    auto& c = *parent.FindChild("c");
    EXPECT_EQ(c.SiblingIndex(), 2u);
    // Each move starts from the result of the one before: "abc" becomes "cab", then "acb". Index 7
    // is past the end and means the last place, giving "abc", and moving to 2 then changes
    // nothing.
    const std::vector<std::pair<size_t, std::string>> moves = {{0, "cab"}, {1, "acb"}, {7, "abc"}, {2, "abc"}};
    for (auto& [to, order] : moves) {
        c.SetSiblingIndex(to);
        EXPECT_EQ(names(), order) << "to " << to;
        // The expected text also gives the expected index. After the request for 7, `c` stands at
        // 2, so the index reported is the real place and not the one asked for.
        EXPECT_EQ(c.SiblingIndex(), order.find('c'));
    }
    test.Step(2);  // the update list is gathered in the order "abc" and kept
    c.SetSiblingIndex(0);
    // Drops the waking, starting and earlier update lines, so only the order of the next frame is
    // compared.
    journal.clear();
    test.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"c update", "a update", "b update"}));
}

// The lookup the container uses for a component in a new template: this object first, then each
// child's subtree in order, inactive ones included.
TEST(Engine, FindInChildrenSearchesTheWholeTreeInOrderInactiveIncluded) {
    std::vector<std::string> journal;  // before the engine: its objects write to it as they go
    Testing::TestEngine test;
    auto& root = test.Engine().Scenes().Persistent().CreateObject("root");
    auto& first = root.CreateChild("first");
    first.CreateChild("deep").AddComponent<Probe>(journal, "deep");
    root.CreateChild("second").AddComponent<Probe>(journal, "second");
    // "deep" is now both lower in the tree and inactive. A search level by level, or one that
    // skips inactive objects, would return "second" instead.
    first.SetActive(false);
    // The cast to Probe comes before the conversion to void*, so the pointer returned can be cast
    // straight back to Probe.
    auto probe = [](Component& c) -> void* { return dynamic_cast<Probe*>(&c); };
    auto* found = static_cast<Probe*>(root.FindInChildren(probe));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name, "deep");
    struct Absent final : Component {};
    EXPECT_EQ(root.FindInChildren([](Component& c) -> void* { return dynamic_cast<Absent*>(&c); }), nullptr);
}

}  // namespace
