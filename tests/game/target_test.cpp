// The target driven frame by frame on a headless engine: the raised-sector staircase, the struck
// sector under rotation, division, recolouring, pushing, erasing into falling copies, and the end of
// the disc (redrawn whole, then exploded with no element erased twice).

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "game/erased/erased_sectors.h"
#include "game/target/hit_target.h"
#include "platform/log/log.h"
#include "support/harness.h"
#include "game_fakes.h"

namespace {

using namespace Orvane::Splotter;
using Platform::ChartElement;

// A fully raised sector is drawn at scale 1 + 0.2 = 1.2, and the staircase steps are fractions of
// this.
constexpr float M = 0.2f;  // maxShiftAdditiveScale
// The value given to a sector newly made by a division, and the size it starts to grow from.
constexpr float MinValue = 0.1f;

// Floats come from the script in order (then the range's minimum); integers are the minimum.
class ScriptedRandom final : public Orvane::Levels::IRandom {
public:
    int Range(int minInclusive, int) override { return minInclusive; }
    // A scripted 0.25 over the range 4 to 8 gives 5. Nothing is clamped, so a script value outside
    // 0 to 1 would leave the range.
    float Range(float minInclusive, float maxInclusive) override {
        if (script.empty()) return minInclusive;
        float value = script.front();
        script.pop_front();
        return minInclusive + value * (maxInclusive - minInclusive);
    }
    std::deque<float> script;  // 0..1 along each range
};

// The defaults let a test write just a colour for a plain sector of value 1 that isn't raised.
struct Authored {
    const char* color;
    float value = 1.0f;
    bool shifted = false;
};

// Wires a real target, animator and pool to scripted chance and code-made copies. The order of the
// members at the end is part of the design: they are built top to bottom and destroyed bottom to
// top.
class TargetTest : public ::testing::Test {
protected:
    TargetTest() {
        animation = std::make_shared<HitTargetAnimationSettings>();
        animation->elementResizingDuration = 0.25f;  // 15 frames
        animation->fillDuration = 0.3f;              // 18 frames
        animation->maxShiftAdditiveScale = M;
        animation->elementPushDuration = 0.2f;       // 12 frames
        animation->elementPushEase = Platform::Ease::Linear;
        animation->minExplosionForce = 4.0f;
        animation->maxExplosionForce = 8.0f;
        animation->explosionRadius = 3.0f;
        palette = std::make_shared<PaletteSettings>();
        // White is marked overpainted, so it doesn't count as paint when a pushed sector looks for
        // a colour; gold alone has its own material.
        nlohmann::json::parse(R"({"colors": [
            {"id": "white", "color": [1, 1, 1], "overpainted": true}, {"id": "any", "color": [0.5, 0.5, 0.5]},
            {"id": "red", "color": [1, 0, 0]}, {"id": "blue", "color": [0, 0, 1]}, {"id": "green", "color": [0, 1, 0]},
            {"id": "gold", "color": [1, 0.8, 0], "chartElementOverrideMaterial": {"Name": "Gold"}}],
            "chartElementDefaultMaterial": {"Name": "Sector"}})")
            .get_to(*palette);
        poolSettings = std::make_shared<ErasedSectorsPoolsSettings>();
        nlohmann::json::parse(R"({"settings": [{"Template": "Templates/Pools/ErasedSector", "id": "Default"}]})").get_to(*poolSettings);
        container.Bind<HitTargetAnimationSettings>().FromInstance(animation);
        container.Bind<Platform::TweenFactory>().FromInstance(std::make_shared<Platform::TweenFactory>(test.Engine()));
        container.Bind<IPaletteProvider, PaletteSettings>().FromInstance(palette);
        container.Bind<ErasedSectorsPoolsSettings>().FromInstance(poolSettings);
        // The member itself is shared with the game, so a test can fill its script after the
        // container has started.
        container.Bind<Orvane::Levels::IRandom, ScriptedRandom>().FromInstance(random);
        container.Bind<IMainCameraSource, GameFakes::NoMainCamera>().FromInstance(camera);
        container.Bind<Platform::FrameTime>().FromInstance(test.Engine().GetTime());
        container.Bind<Platform::AsyncClock>().FromInstance(std::make_shared<Platform::AsyncClock>(test.Engine()));
        container.Bind<IFactory<ErasedSectorId, ErasedSector>, GameFakes::CodeCopies>().FromInstance(factory);
        container.Bind<ErasedSectorsPool>().AsSingle();
        container.Bind<ErasedSectorsSpawner>().AsSingle();
        container.Start();
        // Resolved only once the container has started, and used by the tests to look at the
        // copies in play.
        spawner = &container.Resolve<ErasedSectorsSpawner>();
    }

    // A started target facing +Z with its hit axis along world +Y (as the shipped areas place it).
    PieTarget& MakeTarget(const std::vector<Authored>& authored) {
        auto& object = test.Engine().Scenes().Persistent().CreateObject("Target");
        // Kept inactive while it is put together, so that no component starts before its sectors
        // are authored and its services injected.
        object.SetActive(false);
        object.GetTransform().localPosition = {0.0f, 1.0f, 0.0f};
        object.GetTransform().localRotation = glm::quat(glm::radians(glm::vec3(-90.0f, 180.0f, 0.0f)));
        auto& target = object.AddComponent<PieTarget>();
        target.minChartElementValue = MinValue;
        // The null is the primitive: an authored sector has none yet, and gets it when the target
        // builds its chart.
        for (auto& a : authored) target.elements.push_back({a.value, a.color, nullptr, a.shifted});
        object.AddComponent<Platform::PieChartMesh>().overrideRadius = 1.0f;
        object.AddComponent<HitTargetAnimator>().InjectFrom(container);
        target.InjectFrom(container);
        object.SetActive(true);
        // Lets the target start and draw itself before a test reads the chart.
        test.Step();
        // Subscribed after that first frame, so the journal begins with what the test does. A
        // second target replaces both connections, and the journal then follows the newest one.
        changed = target.ElementsChanged().Subscribe([this] { journal.push_back("ElementsChanged"); });
        updated = target.UpdatedView().Subscribe([this] { journal.push_back("UpdatedView"); });
        return target;
    }

    // Counts in mesh order, where erased sectors keep their place. ActiveElements() closes up when
    // one goes, so the same index can mean different sectors in the two lists.
    static ChartElement& Chart(HitTarget& target, size_t i) { return *target.Chart().Elements().at(i); }
    static std::vector<std::string> Names(HitTarget& target) {
        std::vector<std::string> names;
        for (auto& e : target.Chart().Elements()) names.push_back(e->name);
        return names;
    }
    static float Scale(HitTarget& target, size_t i) { return Chart(target, i).primitive->GetTransform().localScale.x; }
    int Count(const std::string& entry) const { return int(std::count(journal.begin(), journal.end(), entry)); }

    Platform::DiContainer container;
    std::shared_ptr<HitTargetAnimationSettings> animation;
    std::shared_ptr<PaletteSettings> palette;
    std::shared_ptr<ErasedSectorsPoolsSettings> poolSettings;
    ScriptedRandom random;
    GameFakes::NoMainCamera camera;
    // Takes the container by reference, so it must be declared below it.
    GameFakes::CodeCopies factory{container, DetachSettings{2.0f, 3.0f, 3.0f, 10.0f, 20.0f}};
    ErasedSectorsSpawner* spawner = nullptr;
    std::vector<std::string> journal;
    Testing::TestEngine test;  // its objects go before the services they use
    // Declared last and so released first, before the engine destroys the targets and before the
    // journal goes away; a late event can't write to a dead list.
    Platform::Connection changed, updated;
};

TEST_F(TargetTest, RaisedSectorsStickOutByTheStaircaseRule) {
    struct Case {
        const char* name;
        std::vector<bool> shifted;
        std::vector<float> offsets;  // scale − 1 per sector
    };
    // In a run of n raised neighbours the k-th along the list gets M * k / n. For the wrapped run
    // of 0, 2 and 3 that is 0.067, 0.133 and 0.2, counted from index 0 even though the run on the
    // disc begins at 2.
    const Case cases[] = {
        {"one raised sector sticks out by the full offset", {true, false, false}, {M, 0, 0}},
        {"two adjacent of two raised: half, then full", {false, true, true, false}, {0, M / 2, M, 0}},
        {"two apart: each on its own, full", {true, false, true, false}, {M, 0, M, 0}},
        {"a run across the wrap grows along the list", {true, false, true, true}, {M / 3, 0, 2 * M / 3, M}},
        {"a lone sector is never raised", {true}, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Authored> authored;
        for (bool s : c.shifted) authored.push_back({"red", 1.0f, s});
        auto& target = MakeTarget(authored);
        for (size_t i = 0; i < c.offsets.size(); ++i) EXPECT_NEAR(Scale(target, i), 1.0f + c.offsets[i], 1e-5f) << "sector " << i;
        // The old target has to be gone, with a frame for the destruction to happen, before the
        // next one is made in the same place.
        target.Owner().Destroy();
        test.Step();
    }
}

TEST_F(TargetTest, TheStruckSectorIsTheOneAtTheBottomAsTheDiscTurns) {
    auto& target = MakeTarget({{"red"}, {"blue"}, {"green"}, {"white"}});
    // Centre 1, radius 1 and a margin of 0.4 put the point at about y = -0.4. A raised sector
    // reaches only to -0.2, so a ray from here starts outside the disc either way.
    EXPECT_LT(target.BottomChartPoint().y, 1.0f - 1.0f - 2 * M + 1e-4f);  // below the rim, beyond the raise
    EXPECT_NEAR(target.TopChartPoint().y, 1.0f + 1.0f + 2 * M, 1e-4f);
    std::set<std::string> struck;
    auto& transform = target.GetTransform();
    const glm::quat start = transform.localRotation;
    // Four equal sectors take 90 degrees each, so turns that lie 90 apart must bring up four
    // different ones.
    for (float degrees : {45.0f, 135.0f, 225.0f, 315.0f}) {
        // Each turn is applied to the starting pose, not added to the previous one, and on the
        // right-hand side, which makes it a turn about the disc's own axis.
        transform.localRotation = start * glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
        auto* hit = target.Raycast({target.BottomChartPoint(), target.TopChartPoint() - target.BottomChartPoint()});
        ASSERT_NE(hit, nullptr);
        // The four sectors have four different colours, so the colour serves as the sector's
        // identity in the set.
        struck.insert(hit->color);
    }
    EXPECT_EQ(struck.size(), 4u) << "each quarter turn brings another sector to the bottom";

    // A ray that meets nothing falls back to the first sector in play; none in play: nothing.
    auto* missed = target.Raycast({{5, 5, 5}, {1, 0, 0}});
    ASSERT_NE(missed, nullptr);
    EXPECT_EQ(missed, target.ActiveElements().front());
}

TEST_F(TargetTest, DivisionPlacesNewSectorsAndGrowsThemFromTheMinimum) {
    struct Case {
        const char* name;
        size_t divided;
        int denominator;
        std::vector<std::string> names;  // mesh order afterwards
    };
    // The names show the mesh order, which decides where on the disc a new sector appears.
    // Dividing the first sector is the special case: its new parts go to the end of the list, not
    // in front of it.
    const Case cases[] = {
        {"the first sector: new ones appended", 0, 3, {"Element 0", "Element 1", "Element 2", "Value 0", "Value 1"}},
        {"another sector: new ones inserted before it", 2, 3, {"Element 0", "Element 1", "Value 0", "Value 1", "Element 2"}},
        {"denominator 1 only resizes", 1, 1, {"Element 0", "Element 1", "Element 2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        auto& target = MakeTarget({{"red", 2.0f}, {"blue", 2.0f}, {"white", 2.0f}});
        auto& divided = *target.ActiveElements()[c.divided];
        // Taken before the division, since inserting new elements ahead of it can change its
        // index; the reference stays with the same chart element.
        auto& dividedChart = Chart(target, c.divided);
        target.DivideElement(divided, 0.25f, c.denominator, "green");
        // The reduction comes off first and the rest is split: 2 - 0.5 = 1.5, which is 0.5 each
        // for three parts and 1.5 for one.
        const float part = (2.0f - 2.0f * 0.25f) / float(c.denominator);

        EXPECT_EQ(Names(target), c.names);
        // The logical value is new at once while the drawn one still shows 2; the animation closes
        // the gap later.
        EXPECT_FLOAT_EQ(divided.value, part);
        EXPECT_EQ(divided.color, "green");
        EXPECT_FLOAT_EQ(dividedChart.value, 2.0f) << "recoloured at once, size unchanged";
        EXPECT_EQ(dividedChart.mainColor, glm::vec4(0, 1, 0, 1));
        // The divided sector remains as one of the parts, so 3 sectors with denominator 3 become
        // 5, and denominator 1 adds none.
        ASSERT_EQ(target.ActiveElements().size(), size_t(3 + c.denominator - 1));
        // Among the active sectors new ones stand at the end, from index 3, even when the mesh has
        // them in the middle.
        for (size_t i = 3; i < target.ActiveElements().size(); ++i) {
            EXPECT_FLOAT_EQ(target.ActiveElements()[i]->value, MinValue) << "logical value of a new sector";
            EXPECT_EQ(target.ActiveElements()[i]->color, "green");
        }
        EXPECT_EQ(Count("ElementsChanged"), 0) << "raised one frame later";
        test.Step();
        EXPECT_EQ(Count("ElementsChanged"), 1);

        // With the frame above this makes 17, just past the 15 frames of the resize.
        test.Step(16);  // the divided sector has shrunk; the new ones start growing a frame later
        EXPECT_FLOAT_EQ(dividedChart.value, part);
        // Seventeen more cover the 15 frames of growth and the one by which it starts late.
        test.Step(17);
        for (auto* e : target.ActiveElements()) {
            // Leaves the new sectors alone: the divided one is told apart by address, since it
            // shares their colour, and the untouched ones by not being green.
            if (e == &divided || e->color != "green") continue;
            // The primitive links a logical sector to its drawn one; an index wouldn't do, as the
            // two lists differ in order.
            EXPECT_FLOAT_EQ(target.GetChartElementByPrimitive(e->primitive)->value, part) << "drawn at the part";
            EXPECT_FLOAT_EQ(e->value, MinValue) << "while its logical value stays the minimum";
        }
        // Two new sectors finish growing in the case of three parts, yet the event must come once
        // and not for each of them.
        EXPECT_EQ(Count("UpdatedView"), 1) << "once the last new sector has grown, or the resize ended";
        EXPECT_TRUE(target.Chart().sharpCenter) << "any division draws the sectors meeting in a point";
        target.Owner().Destroy();
        test.Step();
    }
}

TEST_F(TargetTest, RecolouringSweepsFromTheBottomAndEndsInTheNewColour) {
    auto& target = MakeTarget({{"red"}, {"blue"}});
    auto& sector = *target.ActiveElements()[0];
    auto& chart = Chart(target, 0);
    // The logical colour and the event come at once, so the rules see the new colour while the
    // sweep is still being drawn.
    target.ChangeColor(sector, "green");
    EXPECT_EQ(journal, std::vector<std::string>{"ElementsChanged"});
    EXPECT_EQ(sector.color, "green");
    // The sweep spreads from the point where a ball strikes, which is the disc's lowest point at
    // the moment of the call.
    EXPECT_EQ(chart.fillOrigin, target.BottomChartPoint());
    // Nine of the 18 frames are about half the sweep. The wide bounds below leave room for easing
    // and the starting frame.
    test.Step(9);
    EXPECT_GT(chart.fillAmount, 0.2f);
    EXPECT_LT(chart.fillAmount, 0.9f);
    EXPECT_EQ(chart.mainColor, glm::vec4(1, 0, 0, 1)) << "the old colour under the sweep";
    EXPECT_EQ(chart.fillColor, glm::vec4(0, 1, 0, 1));
    // Past the end the new colour moves into the main colour and the fill drops to 0, ready for
    // the next sweep.
    test.Step(10);
    EXPECT_EQ(chart.mainColor, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(chart.fillAmount, 0.0f);
    EXPECT_EQ(Count("UpdatedView"), 1);

    // A colour with its own material changes at once, with no sweep.
    target.ChangeColor(sector, "gold");
    EXPECT_EQ(chart.renderer->sharedMaterial->Name(), "Gold");
    EXPECT_EQ(chart.mainColor, glm::vec4(1, 0.8f, 0, 1));
    // No frame has passed since the call, so the view's event must come from within it when there
    // is no sweep to wait for.
    EXPECT_EQ(Count("UpdatedView"), 2);
    EXPECT_THROW(target.ChangeColor(sector, "nowhere"), std::exception) << "a colour missing from the palette";

    // Recoloured mid-sweep, and the other sector after it: each sweep starts from nothing, the one
    // cut short leaves its colour, and every sweep ends in its own colour on its own sector.
    target.ChangeColor(sector, "blue");
    test.Step(9);
    target.ChangeColor(sector, "red");
    // The interrupted sweep to blue is completed on the spot, and the sweep to red then starts
    // over blue, not over the older gold.
    EXPECT_EQ(chart.mainColor, glm::vec4(0, 0, 1, 1));
    target.ChangeColor(*target.ActiveElements()[1], "green");
    test.Step(9);
    EXPECT_GT(chart.fillAmount, 0.2f);
    EXPECT_LT(chart.fillAmount, 0.9f);
    // Both sweeps are half done: starting one on the second sector neither stopped nor finished
    // the first.
    EXPECT_GT(Chart(target, 1).fillAmount, 0.2f);
    test.Step(10);
    EXPECT_EQ(chart.mainColor, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(Chart(target, 1).mainColor, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(Chart(target, 1).fillAmount, 0.0f);
}

TEST_F(TargetTest, ANewSweepNeverEndsTheSweepOfAnotherSectorWithTheSameName) {
    auto& target = MakeTarget({{"red"}, {"blue"}, {"white"}});
    // Each division numbers its new sectors from 0 again, so two divisions leave two sectors
    // called "Value 0". The index 2 below is still the white one, because the new sector was added
    // at the end of the active list.
    target.DivideElement(*target.ActiveElements()[1], 0.0f, 2, "red");
    target.DivideElement(*target.ActiveElements()[2], 0.0f, 2, "blue");
    // Long enough for the shrinking and growing of both divisions to finish, so only the sweeps
    // are running later.
    test.Step(40);
    std::vector<ChartElement*> twins;
    for (auto& e : target.Chart().Elements())
        if (e->name == "Value 0") twins.push_back(e.get());
    ASSERT_EQ(twins.size(), 2u);
    // The twins were found in the mesh, and ChangeColor wants the logical sector, so the primitive
    // is used to get from one to the other.
    target.ChangeColor(*target.GetActiveHitElementByPrimitive(twins[0]->primitive), "green");
    // Only 3 of the first sweep's 18 frames, so it must still be running when the second begins.
    test.Step(3);
    target.ChangeColor(*target.GetActiveHitElementByPrimitive(twins[1]->primitive), "green");
    // A running sweep belongs to the element itself. Were it kept by name, the second twin's sweep
    // would have ended this one.
    EXPECT_TRUE(target.Animator().IsFilling(*twins[0]));
    EXPECT_LT(twins[0]->fillAmount, 1.0f);
    EXPECT_NE(twins[0]->mainColor, glm::vec4(0, 1, 0, 1)) << "the first sweep still runs";
}

TEST_F(TargetTest, APushedSectorGoesBackThenTakesAPaintedNeighboursColour) {
    struct Case {
        const char* name;
        std::vector<Authored> sectors;  // sector 1 is the raised one that is pushed
        float draw;                     // < 0.5: left neighbour, else right
        std::string expected;
    };
    // White neighbours don't count as painted. With white on both sides the search comes round to
    // the pushed sector itself and leaves it red; if that is white too, white is the answer.
    const Case cases[] = {
        {"left neighbour", {{"blue"}, {"red", 1, true}, {"green"}}, 0.2f, "blue"},
        {"right neighbour", {{"blue"}, {"red", 1, true}, {"green"}}, 0.7f, "green"},
        {"left of the first wraps to the last", {{"red", 1, true}, {"blue"}, {"green"}}, 0.2f, "green"},
        {"only itself painted: keeps its colour", {{"white"}, {"red", 1, true}, {"white"}}, 0.2f, "red"},
        {"nothing painted at all: white", {{"white"}, {"white", 1, true}, {"white"}}, 0.2f, "white"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        auto& target = MakeTarget(c.sectors);
        // Only the wrapping case raises the first sector; the others raise the second.
        size_t pushedIndex = c.sectors[0].shifted ? 0 : 1;
        auto& pushed = *target.ActiveElements()[pushedIndex];
        EXPECT_GT(Scale(target, pushedIndex), 1.0f);
        // Set after the target is made, so that its start can't use up the number. A draw of 0.2
        // picks the left neighbour and 0.7 the right.
        random.script = {c.draw};
        target.PushElement(pushed);
        // The flag drops and the event comes with the push itself, while the way back and the new
        // colour take their frames.
        EXPECT_FALSE(pushed.isShifted);
        EXPECT_EQ(journal, std::vector<std::string>{"ElementsChanged"});
        // One frame more than the 12 of the push, because the colour is taken only when the sector
        // is back in line.
        test.Step(13);
        EXPECT_FLOAT_EQ(Scale(target, pushedIndex), 1.0f);
        EXPECT_EQ(pushed.color, c.expected);
        target.Owner().Destroy();
        test.Step();
    }
}

// A neighbour colour that cannot be looked up is logged, and the sector becomes the empty colour:
// the empty id would fail the palette look-up of the recolour that follows.
TEST_F(TargetTest, APushedSectorWhoseNeighbourColourIsUnknownBecomesWhite) {
    struct Sink final : Platform::ILogSink {
        void Write(const Platform::LogEntry& entry) override {
            if (entry.level == Platform::LogLevel::Error) errors.push_back(entry.text);
        }
        std::vector<std::string> errors;
    } sink;
    // The log keeps a pointer to an object on this test's stack, so the sink has to be removed
    // before the function ends.
    Platform::Log::AddSink(&sink);
    auto& target = MakeTarget({{"blue"}, {"red", 1, true}, {"green"}});
    // Written straight into the sector, since ChangeColor would throw for a colour that isn't in
    // the palette.
    target.ActiveElements()[2]->color = "ghost";  // not in the palette
    // The empty script draws the minimum, which means the left neighbour, blue. The result is
    // still white, so an unknown colour on the side that wasn't drawn matters too.
    target.PushElement(*target.ActiveElements()[1]);
    EXPECT_NO_THROW(test.Step(13));
    Platform::Log::RemoveSink(&sink);
    EXPECT_EQ(target.ActiveElements()[1]->color, "white");
    EXPECT_EQ(sink.errors.size(), 1u);
}

TEST_F(TargetTest, DestroyingTheLastSectorRedrawsTheDiscWholeAndExplodesItNextFrame) {
    auto& target = MakeTarget({{"red", 1.0f}, {"blue", 2.0f}, {"green", 1.0f}});
    target.TryDestroyElement(*target.ActiveElements()[0]);
    EXPECT_EQ(journal, std::vector<std::string>{"ElementsChanged"}) << "at once, not after the shrink";
    // With red gone, index 1 is now green. Blue, the widest, is left as the last sector.
    target.TryDestroyElement(*target.ActiveElements()[1]);
    // Both shrink side by side over 15 frames, so 20 are enough for the two.
    test.Step(20);  // both have shrunk away
    EXPECT_FLOAT_EQ(Chart(target, 0).value, 0.0f);
    EXPECT_FLOAT_EQ(Chart(target, 2).value, 0.0f);
    journal.clear();

    target.TryDestroyElement(*target.ActiveElements()[0]);
    // The order matters: first the change of sectors is announced, then the redrawn view, both
    // within the call.
    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(journal[0], "ElementsChanged");
    EXPECT_EQ(journal[1], "UpdatedView");
    for (size_t i = 0; i < 3; ++i) {
        // The destroyed sectors are no longer in play, but their chart elements remain at value 0.
        // Giving each the value 2 in blue makes the disc look whole again before it flies apart.
        EXPECT_FLOAT_EQ(Chart(target, i).value, 2.0f) << "every shrunk sector gets the last one's value";
        EXPECT_EQ(Chart(target, i).mainColor, glm::vec4(0, 0, 1, 1)) << "and its colour";
        EXPECT_TRUE(Chart(target, i).primitive->ActiveSelf()) << "the explosion waits a frame";
    }
    EXPECT_TRUE(spawner->ErasedSectors().empty());
    // A single frame takes the disc from whole to exploded: the sectors are hidden and their
    // copies appear together.
    test.Step();
    for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(Chart(target, i).primitive->ActiveSelf());
    EXPECT_EQ(spawner->ErasedSectors().size(), 3u) << "one copy per sector";
    EXPECT_EQ(factory.made, 3) << "no sector erased twice while the view check re-enters the explosion";
}

TEST_F(TargetTest, ASingleSectorDiscExplodesTheFrameAfterItsLastHit) {
    auto& target = MakeTarget({{"red"}});
    target.TryDestroyElement(*target.ActiveElements()[0]);
    // Nothing has to be refilled here, yet the same two events come in the same order before the
    // frame ends.
    EXPECT_EQ(journal, (std::vector<std::string>{"ElementsChanged", "UpdatedView"}));
    EXPECT_TRUE(Chart(target, 0).primitive->ActiveSelf());
    test.Step();
    EXPECT_FALSE(Chart(target, 0).primitive->ActiveSelf());
    EXPECT_EQ(factory.made, 1);
}

TEST_F(TargetTest, ErasingHidesTheSectorAndDropsACopyThatLooksAsItDid) {
    auto& target = MakeTarget({{"red"}, {"blue", 1, true}, {"green"}, {"white"}});
    auto& raised = Chart(target, 1);
    target.ChangeColor(*target.ActiveElements()[0], "blue");
    // Six of the 18 frames, so the sector is erased with its sweep visibly unfinished.
    test.Step(6);  // the sweep a third of the way
    // A copy of the drawn properties taken before the erase, to compare the falling copy with
    // later.
    const auto atErase = Chart(target, 0).PropertyBlock();
    // If the sweep hadn't begun, the comparison below would only match 0 with 0 and prove nothing
    // about freezing.
    ASSERT_GT(atErase.GetFloat(Platform::FillRadiusProperty), 0.0f);

    target.EraseElement(*target.ActiveElements()[0]);
    EXPECT_EQ(journal.back(), "ElementsChanged");
    EXPECT_EQ(target.ActiveElements().size(), 3u);
    EXPECT_FALSE(Chart(target, 0).primitive->ActiveSelf());
    EXPECT_EQ(target.Chart().Elements().size(), 4u) << "the chart element stays, inactive";
    target.EraseElement(*target.ActiveElements()[0]);  // the raised one
    ASSERT_EQ(spawner->ErasedSectors().size(), 2u);
    // Copies are listed in the order of erasing, so the first is the one caught in its sweep and
    // the second the raised one.
    auto& copy = *spawner->ErasedSectors()[0];
    auto& raisedCopy = *spawner->ErasedSectors()[1];
    auto& body = *copy.Owner().GetComponent<Platform::Rigidbody>();
    auto& renderer = *copy.Owner().GetComponent<Platform::MeshRenderer>();
    const glm::vec3 start = copy.GetTransform().Position();
    EXPECT_EQ(start, Chart(target, 0).primitive->GetTransform().Position());

    test.Step(30);
    Platform::MaterialPropertyBlock drawn;
    // The copy's properties are read after half a second of falling, when a sweep that still ran
    // would long have finished.
    renderer.GetPropertyBlock(drawn);
    // Red under blue is the unfinished state. A copy that took the sector's final colour would
    // show blue as its main colour.
    EXPECT_EQ(drawn.GetColor(Platform::BaseColorProperty), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(drawn.GetColor(Platform::FillColorProperty), glm::vec4(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(drawn.GetFloat(Platform::FillRadiusProperty), atErase.GetFloat(Platform::FillRadiusProperty))
        << "the sweep is frozen as it was when erased";
    EXPECT_LT(copy.GetTransform().Position().y, start.y - 0.5f) << "falls";
    EXPECT_GT(glm::length(body.AngularVelocity()), 1.0f) << "spins";
    EXPECT_NEAR(raisedCopy.GetTransform().localScale.x, 1.0f + M, 1e-5f) << "a raised copy keeps its scale";

    // It turns about the middle of its drawn shape, not about the disc centre it was laid out around.
    glm::vec3 lo(1e9f), hi(-1e9f);
    // Finds the box around the mesh's points. The starting corners are far out and the wrong way
    // round, so the first point replaces both.
    for (auto& v : renderer.mesh->vertices) lo = glm::min(lo, v.position), hi = glm::max(hi, v.position);
    EXPECT_LT(glm::distance(body.CenterOfMass(), (lo + hi) * 0.5f), 0.02f);
    // Keeps the check above honest: the middle of this wedge lies well away from the mesh's
    // origin, so a body turning about the disc's centre can't pass.
    EXPECT_GT(glm::length(body.CenterOfMass()), 0.2f);
    EXPECT_NE(renderer.mesh, raised.renderer->mesh) << "a copy of the mesh, not the sector's own";

    // The target going away gives every copy back.
    target.Owner().Destroy();
    test.Step();
    EXPECT_TRUE(copy.IsDespawned());
    EXPECT_FALSE(copy.Owner().ActiveSelf());
    EXPECT_TRUE(spawner->ErasedSectors().empty());
}

TEST_F(TargetTest, ColoursAndQueriesFollowTheSectorsInPlay) {
    auto& target = MakeTarget({{"red"}, {"red"}, {"blue"}});
    EXPECT_EQ(target.ElementsColors(), (std::vector<std::string>{"red", "red", "blue"}));
    EXPECT_FALSE(target.IsAllElementsSameColor("red"));
    // Removes the only blue sector. The question is about sectors in play, so the answer turns
    // true although blue is still on the chart.
    target.EraseElement(*target.ActiveElements()[2]);
    EXPECT_TRUE(target.IsAllElementsSameColor("red"));
    target.EraseElement(*target.ActiveElements()[0]);
    // The same index again, because the list closed up after the previous erase.
    target.EraseElement(*target.ActiveElements()[0]);
    EXPECT_FALSE(target.AnyActiveElementExist());
    EXPECT_TRUE(target.IsAllElementsSameColor("green")) << "true when none is in play";
    // With no sector in play even a ray straight through the disc gives null, so callers must
    // check the result.
    EXPECT_EQ(target.Raycast({target.BottomChartPoint(), {0, 1, 0}}), nullptr);
    // This list keeps the erased sectors as well and still counts the three that were authored.
    EXPECT_EQ(target.OverallElements().size(), 3u);
}

}  // namespace
