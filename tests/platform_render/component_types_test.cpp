// Authored JSON into drawing, canvas and camera components.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/camera/camera.h"
#include "platform/canvas/canvas.h"
#include "platform/render/component_types.h"
#include "platform/render/components.h"
#include "support/harness.h"

namespace {

using namespace Platform;
using nlohmann::json;

// Builds components from JSON by type name and checks the fields that come out. Add finds the
// entry in PresentationComponentTypes and calls its add function, which attaches the component to
// the object and returns it as a base reference. The first test casts that reference to the
// concrete type to read its fields, while the second expects bad values to throw.
Component& Add(GameObject& o, std::string_view type, const json& fields) {
    for (auto& t : PresentationComponentTypes())
        if (t.name == type) return t.add(o, fields);
    // An unknown name also satisfies EXPECT_ANY_THROW, so type names in the mistakes test must
    // match the table exactly.
    throw std::runtime_error("no such type");
}

TEST(ComponentTypes, FieldsAreReadByTheirNamesAndAbsentOnesKeepDefaults) {
    Testing::TestEngine test;
    auto& o = test.Engine().Scenes().Persistent().CreateObject("Label");
    // The cast is unchecked, so the type string and the cast target must name the same class.
    auto& rt = static_cast<RectTransform&>(Add(o, "RectTransform", json::parse(R"({"anchorMin": [0, 1], "sizeDelta": [300, 60]})")));
    EXPECT_EQ(rt.anchorMin, glm::vec2(0, 1));
    EXPECT_EQ(rt.anchorMax, glm::vec2(0.5f)) << "default kept";
    EXPECT_EQ(rt.sizeDelta, glm::vec2(300, 60));
    auto& text = static_cast<Text&>(Add(o, "Text", json::parse(R"({"text": "v1", "alignment": "TopLeft", "color": "#FF000080"})")));
    EXPECT_EQ(text.text, "v1");
    EXPECT_EQ(text.alignment, TextAlignment::TopLeft);
    // The last hex pair is alpha: 0x80 is 128, so about 0.502.
    EXPECT_NEAR(text.color.a, 128.0f / 255.0f, 1e-6f);

    // Two renderers naming one material share it; a base colour goes into the renderer's block.
    auto& a = static_cast<MeshRenderer&>(Add(o, "MeshRenderer", json::parse(R"({"mesh": "Cube", "material": "Floor", "color": [0, 0, 1]})")));
    auto& b = static_cast<MeshRenderer&>(Add(o, "MeshRenderer", json::parse(R"({"mesh": "Cube", "material": "Floor", "baseColor": "red"})")));
    EXPECT_EQ(a.sharedMaterial, b.sharedMaterial);
    EXPECT_EQ(a.mesh, b.mesh);
    // Three numbers are enough for a colour; alpha becomes 1.
    EXPECT_EQ(a.GetColor(), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(b.GetColor(), glm::vec4(1, 0, 0, 1));

    auto& brain = static_cast<CameraBrain&>(Add(o, "CameraBrain", json::parse(R"({"blendTime": 0.7, "blendEase": "OutQuad"})")));
    // The flat blendTime and blendEase keys land in the nested defaultBlend.
    EXPECT_FLOAT_EQ(brain.defaultBlend.time, 0.7f);
    EXPECT_EQ(brain.defaultBlend.ease, Ease::OutQuad);
}

TEST(ComponentTypes, AuthoringMistakesAreErrors) {
    Testing::TestEngine test;
    auto& o = test.Engine().Scenes().Persistent().CreateObject("Broken");
    EXPECT_ANY_THROW(Add(o, "Text", json::parse(R"({"alignment": "Middle"})")));
    EXPECT_ANY_THROW(Add(o, "MeshRenderer", json::parse(R"({"mesh": "Teapot"})")));
    EXPECT_ANY_THROW(Add(o, "Image", json::parse(R"({"color": "mauve-ish"})")));
}

}  // namespace
