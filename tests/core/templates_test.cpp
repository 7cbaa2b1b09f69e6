// Scenes and templates from JSON through the component registry.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "app/scenes.h"
#include "platform/canvas.h"
#include "platform/engine.h"
#include "support/harness.h"
#include "tools/tools.h"

namespace {

using Platform::GameObject;
using Platform::TemplateError;

// Turns JSON into live objects and checks the result, first with a test component and then with
// the program's own component registry. The fixture maps JSON keys to Probe's fields, tests write
// documents into a temporary resource folder, and the builder reads them back as a loaded scene or
// an instantiated template. Probe copies some of its state as it wakes, which lets tests see
// whether fields and references were filled in first. Broken documents are expected to throw with
// a telling message. The last two tests build the shared tools from a template and look up
// component types named by the resource files.
struct Probe final : Platform::Component {
    int count = 0;
    float speed = 0;
    std::string label;
    glm::vec3 offset{0};
    glm::vec4 tint{0};
    Probe* partner = nullptr;
    std::vector<Probe*> crowd;
    GameObject* target = nullptr;
    // What the fields held when the component woke.
    bool wokeWithPartner = false;
    // Starts at -1 because 0 is the default of count: a Probe that never woke stays apart from one
    // that woke with count untouched.
    int wokeWithCount = -1;

protected:
    // Takes copies, so a partner or count assigned after waking leaves them unchanged and the
    // wokeWith checks fail.
    void Awake() override {
        wokeWithPartner = partner != nullptr;
        wokeWithCount = count;
    }
};

class TemplatesTest : public ::testing::Test {
protected:
    TemplatesTest() : test(resources.Path()) {
        // The strings are the keys used in the JSON. Plain values go through Field, while the
        // other three take object paths: Ref ends up as the Probe on the named object, RefList as
        // several of them, and ObjectRef as the object itself.
        registry.Register<Probe>("Probe")
            .Field("count", &Probe::count)
            .Field("speed", &Probe::speed)
            .Field("label", &Probe::label)
            .Field("offset", &Probe::offset)
            .Field("tint", &Probe::tint)
            .Ref("partner", &Probe::partner)
            .RefList("crowd", &Probe::crowd)
            .ObjectRef("target", &Probe::target);
    }
    // Takes a path relative to the resource root and without extension, the same form the builder
    // is given, such as "Templates/Crate". The folders are created first because an ofstream does
    // not create them.
    void Write(const std::string& path, const std::string& text) {
        auto file = resources.Path() / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before anything loads it.
        std::ofstream(file) << text;
    }
    // Needs Scenes/<name>.json to be written beforehand. The load is asynchronous, so one engine
    // step is run before the scene is looked up and dereferenced.
    Platform::Scene& LoadScene(const std::string& name) {
        builder.RegisterScene(test.Engine().Scenes(), name);
        test.Engine().Scenes().LoadSceneAsync(name);
        test.Step();
        return *test.Engine().Scenes().GetSceneByName(name);
    }

    // Members are built in this order and destroyed in reverse: the engine's constructor takes the
    // folder's path, and the builder's initializer uses both the registry and the engine.
    Testing::TempDir resources;
    Testing::TestEngine test;
    Platform::ComponentRegistry registry;
    Platform::TemplateBuilder builder{registry, test.Engine().GetResources()};
};

TEST_F(TemplatesTest, SceneBuildsObjectsFieldsTransformsAndReferencesBeforeAnythingWakes) {
    // The single number 2 for scale stands for all three axes, checked below as vec3(2).
    Write("Templates/Crate", R"({"name": "Crate", "scale": 2, "components": [{"type": "Probe", "label": "crate"}],
                                 "children": [{"name": "Lid"}]})");
    // Object A comes first yet points at objects listed after it, one under an inactive parent and
    // one inside a template's instance. Its references can therefore be resolved only once those
    // objects exist.
    Write("Scenes/Yard", R"({"objects": [
        {"name": "A", "position": [1, 2, 3], "rotation": [0, 90, 0],
         "components": [{"type": "Probe", "count": 7, "speed": 1.5, "offset": [1, 0, -1], "tint": "#FF800040",
                         "partner": "Later/Inner", "crowd": ["Later/Inner", "A"], "target": "Box/Lid"}]},
        {"name": "Later", "active": false, "children": [{"name": "Inner", "components": [{"type": "Probe"}]}]},
        {"template": "Templates/Crate", "name": "Box", "children": [{"name": "Extra"}]}
    ]})");
    auto& scene = LoadScene("Yard");

    auto* a = scene.FindObject("A")->GetComponent<Probe>();
    auto* inner = scene.FindObject("Later/Inner")->GetComponent<Probe>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->count, 7);
    EXPECT_FLOAT_EQ(a->speed, 1.5f);
    EXPECT_EQ(a->offset, glm::vec3(1, 0, -1));
    // The colour string reads as red, green, blue, alpha in hex pairs: 80 is 128 and 40 is 64,
    // each divided by 255, giving about 0.502 and 0.251.
    EXPECT_NEAR(a->tint.g, 128.0f / 255.0f, 1e-6);
    EXPECT_NEAR(a->tint.a, 64.0f / 255.0f, 1e-6);
    EXPECT_EQ(a->partner, inner);  // a reference to an object defined later in the document
    // The list keeps the order of the JSON, and an object may refer to itself.
    EXPECT_EQ(a->crowd, (std::vector<Probe*>{inner, a}));
    EXPECT_EQ(a->target, scene.FindObject("Box/Lid"));
    EXPECT_TRUE(a->wokeWithPartner);
    EXPECT_EQ(a->wokeWithCount, 7);
    EXPECT_EQ(scene.FindObject("A")->GetTransform().localPosition, glm::vec3(1, 2, 3));
    auto turned = scene.FindObject("A")->GetTransform().localRotation * glm::vec3(1, 0, 0);  // 90 degrees about y
    EXPECT_NEAR(glm::distance(turned, glm::vec3(0, 0, -1)), 0.0f, 1e-5f);
    EXPECT_FALSE(scene.FindObject("Later")->ActiveSelf());

    // The template's object, renamed, keeps its own components and children and gains the new child.
    auto* box = scene.FindObject("Box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetTransform().localScale, glm::vec3(2));
    EXPECT_EQ(box->GetComponent<Probe>()->label, "crate");
    EXPECT_NE(box->FindChild("Lid"), nullptr);
    EXPECT_NE(box->FindChild("Extra"), nullptr);
}

TEST_F(TemplatesTest, InstantiatedTemplateWakesOnlyOnceComplete) {
    Write("Templates/Pair", R"({"name": "Pair", "children": [
        {"name": "Left", "components": [{"type": "Probe", "count": 3, "partner": "Pair/Right"}]},
        {"name": "Right", "components": [{"type": "Probe"}]}]})");
    auto& scene = test.Engine().Scenes().Persistent();
    auto& parent = scene.CreateObject("Parent");
    // The path "Pair/Right" starts at the template's own root, so it must resolve even though the
    // instance hangs under Parent.
    auto& pair = builder.Instantiate("Templates/Pair", scene, &parent);
    EXPECT_EQ(pair.Parent(), &parent);
    EXPECT_TRUE(pair.ActiveSelf());
    auto* left = pair.FindChild("Left")->GetComponent<Probe>();
    EXPECT_EQ(left->partner, pair.FindChild("Right")->GetComponent<Probe>());
    // Left is listed before Right, so a partner present at waking means Left did not wake until
    // Right had been built.
    EXPECT_TRUE(left->wokeWithPartner);
    EXPECT_EQ(left->wokeWithCount, 3);
}

TEST_F(TemplatesTest, AnIncludedTemplatesOwnReferencesResolveInsideTheTemplateThatIncludesIt) {
    // References written from the included template's root, as when it is instantiated alone.
    Write("Templates/Pair", R"({"name": "Pair", "children": [
        {"name": "Left", "components": [{"type": "Probe", "partner": "Pair/Right"}]},
        {"name": "Right", "components": [{"type": "Probe"}]}]})");
    Write("Templates/Screen", R"({"name": "Screen", "children": [
        {"name": "Row", "children": [{"template": "Templates/Pair"}]},
        {"name": "Own", "components": [{"type": "Probe", "partner": "Screen/Row/Pair/Left"}]}]})");
    auto& scene = test.Engine().Scenes().Persistent();
    auto& screen = builder.Instantiate("Templates/Screen", scene, nullptr);
    // Here Pair sits at Screen/Row/Pair, yet its inner path is still written as "Pair/Right".
    auto* left = screen.FindChild("Row/Pair/Left")->GetComponent<Probe>();
    EXPECT_EQ(left->partner, screen.FindChild("Row/Pair/Right")->GetComponent<Probe>());
    EXPECT_TRUE(left->wokeWithPartner);
    EXPECT_EQ(screen.FindChild("Own")->GetComponent<Probe>()->partner, left) << "the outer template's paths still resolve";
}

// Each case pairs a faulty document with a fragment that the error text must contain, so the rest
// of the wording may change without breaking the test.
TEST_F(TemplatesTest, AuthoringMistakesNameTheObjectAndTheField) {
    struct Case {
        const char* name;
        const char* document;
        const char* message;
    };
    const Case cases[] = {
        {"unknown type", R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})", "Object X: unknown component type Nope"},
        {"unknown field", R"({"objects": [{"name": "X", "components": [{"type": "Probe", "colour": 1}]}]})",
         "Object X: Probe has no field colour"},
        {"wrong value", R"({"objects": [{"name": "X", "components": [{"type": "Probe", "count": "many"}]}]})",
         "Object X: field Probe.count"},
        {"bad colour", R"({"objects": [{"name": "X", "components": [{"type": "Probe", "tint": "red"}]}]})",
         "Colours are"},
        {"dangling reference", R"({"objects": [{"name": "X", "components": [{"type": "Probe", "partner": "Y"}]}]})",
         "Field partner refers to Y"},
        {"reference to an object without the component", R"({"objects": [{"name": "X", "components": [{"type": "Probe", "partner": "X/Y"}], "children": [{"name": "Y"}]}]})",
         "object X/Y has no component"},
        {"missing template", R"({"objects": [{"template": "Templates/Gone"}]})", "Template not found: Templates/Gone"},
        {"template including itself", R"({"objects": [{"template": "Templates/Loop"}]})", "nest too deeply"},
    };
    // Expanding this template asks for the same template again, so without a depth limit the build
    // would never end.
    Write("Templates/Loop", R"({"template": "Templates/Loop"})");
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case keeps objects left by a failed build from affecting the next
        // one.
        Platform::Scene scene("Broken");
        try {
            builder.BuildScene(nlohmann::json::parse(c.document), scene);
            // Reached only when the build returns normally; a TemplateError jumps straight to the
            // handler.
            ADD_FAILURE() << "no error raised";
        } catch (const TemplateError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// The shared tools through the program's own registry, as a template names them.
TEST(ProgramTemplates, NameTheSharedTools) {
    Testing::TempDir resources;
    std::filesystem::create_directories(resources.Path() / "Templates");
    std::ofstream(resources.Path() / "Templates" / "Tools.json") << R"({"name": "Tools", "children": [
        {"name": "Panel"},
        {"name": "Switch", "components": [{"type": "Button"},
                                          {"type": "EnableSwitcher", "id": "Panel", "listToSwitch": ["Tools/Panel"]}]},
        {"name": "Version", "components": [{"type": "Text"}, {"type": "VersionIndicator", "prefix": "build "}]},
        {"name": "Splash", "components": [{"type": "BuildVersionView", "buildVersion": "Tools/Splash/Label"}],
         "children": [{"name": "Label", "components": [{"type": "Text"}]}]},
        {"name": "DebugVersion", "components": [{"type": "BuildVersionDebug", "label": "Tools/DebugVersion/Label"}],
         "children": [{"name": "Label", "components": [{"type": "Text"}]}]},
        {"name": "Quiet", "components": [{"type": "LoggerDisabler"}]}]})";
    Testing::TestEngine test(resources.Path());
    // The version and the stored preference are set before the template is instantiated, because
    // the version labels are checked without an engine step in between.
    test.Engine().App().version = "4.5.6";
    test.Engine().Prefs().SetString("local:SwitcherPanel", "False");
    auto registry = Splotter::ProgramComponents(test.Engine());
    Platform::TemplateBuilder builder(registry, test.Engine().GetResources());
    // Capturing has to begin before Instantiate, since the LoggerDisabler's message is expected
    // from that call.
    Platform::LogCapture log;

    auto& tools = builder.Instantiate("Templates/Tools", test.Engine().Scenes().Persistent());
    // The state is sampled and logging switched back on before the checks, so the disabled state
    // does not carry over into later tests.
    bool logOn = Platform::Log::IsEnabled();
    Platform::Log::SetEnabled(true);
    EXPECT_FALSE(logOn);
    EXPECT_TRUE(log.Contains("All debug logs will be disabled after this line in release build. You can enable logs in "
                             "release builds in the LoggerDisabler script"));
    EXPECT_EQ(tools.FindChild("Version")->GetComponent<Platform::Text>()->text, "build 4.5.6");
    // The splash's and the debug panel's labels: the same label under their templates' names.
    EXPECT_EQ(tools.FindChild("Splash")->FindChild("Label")->GetComponent<Platform::Text>()->text, "v4.5.6");
    EXPECT_EQ(tools.FindChild("DebugVersion")->FindChild("Label")->GetComponent<Platform::Text>()->text, "4.5.6");
    test.Step();  // the switcher starts
    // The stored "False" has hidden the panel. The click below must both show it and change the
    // stored value to "True".
    EXPECT_FALSE(tools.FindChild("Panel")->ActiveSelf());
    tools.FindChild("Switch")->GetComponent<Platform::Button>()->Click();
    EXPECT_TRUE(tools.FindChild("Panel")->ActiveSelf());
    EXPECT_EQ(test.Engine().Prefs().GetString("local:SwitcherPanel"), "True");
}

// Every component type a shipped scene or template names is one the program registers: each module
// registers its own beside its installer, so a module that forgets would leave its templates unbuildable.
TEST(ProgramTemplates, EveryComponentTypeTheResourcesNameIsRegistered) {
    std::set<std::string> named;
    // Held in a std::function so that the lambda can call itself. It notes the types in a node's
    // components array, then descends into every value, which finds components of nested children
    // at any depth.
    std::function<void(const nlohmann::json&)> collect = [&](const nlohmann::json& node) {
        if (node.is_object()) {
            if (auto components = node.find("components"); components != node.end() && components->is_array())
                for (auto& component : *components)
                    if (component.is_object() && component.contains("type")) named.insert(component["type"].get<std::string>());
            for (auto& [key, child] : node.items()) collect(child);
        } else if (node.is_array()) {
            for (auto& child : node) collect(child);
        }
    };
    // Passing false turns off parse exceptions: a malformed file yields a discarded value, neither
    // object nor array, which collect passes over.
    for (auto& entry : std::filesystem::recursive_directory_iterator(Platform::Resources::DefaultRoot()))
        if (entry.path().extension() == ".json") collect(nlohmann::json::parse(std::ifstream(entry.path()), nullptr, false));
    // Without this check an empty walk would leave the set empty, and the loop at the end would
    // pass having compared nothing.
    ASSERT_TRUE(named.count("FakeAdWindow") && named.count("UiRoot"));  // the walk found the templates

    Testing::TestEngine test;
    auto registry = Splotter::ProgramComponents(test.Engine());
    // EXPECT rather than ASSERT, so one run lists all the unregistered types.
    for (auto& type : named) EXPECT_TRUE(registry.Has(type)) << type;
}

}  // namespace
