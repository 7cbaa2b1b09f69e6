/*
 * Builds presentation components from JSON. A table pairs type names with functions that add the
 * component to a game object and then fill its fields, using small readers that touch a field only
 * when its key is present, so an absent key keeps the component's own default. A value of the
 * wrong shape throws from the JSON library, and unknown colours, alignments, meshes and noise
 * profiles throw a runtime_error. Meshes and materials are shared by name through static maps that
 * have no lock, so calls that reach them must not run at the same time on different threads.
 */
#include "platform/render/component_types.h"

#include <nlohmann/json.hpp>

#include <map>
#include <stdexcept>

#include "platform/audio/audio.h"
#include "platform/camera/camera.h"
#include "platform/canvas/canvas.h"
#include "platform/physics/component_types.h"
#include "platform/render/components.h"
#include "platform/render/pie_chart.h"
#include "platform/render/particles.h"

namespace Platform {
namespace {

using nlohmann::json;

// Uses at() rather than [], so an array that is too short throws; extra items are ignored.
glm::vec2 Vec2(const json& j) { return {j.at(0).get<float>(), j.at(1).get<float>()}; }
glm::vec3 Vec3(const json& j) { return {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>()}; }
// Takes either a text for ParseColor or an array of three or four numbers. Alpha is 1 when left
// out, so [1, 0, 0] becomes (1, 0, 0, 1).
glm::vec4 Color(const json& j) {
    if (j.is_string()) {
        glm::vec4 c;
        if (!ParseColor(j.get<std::string>(), c)) throw std::runtime_error("Unknown colour " + j.get<std::string>());
        return c;
    }
    return {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(), j.size() > 3 ? j.at(3).get<float>() : 1.0f};
}

// Only a missing key keeps the current value of out. A key that is present must convert: a null
// given for a number, a bool or a text throws rather than counting as absent.
template <class T>
void Read(const json& j, const char* key, T& out) {
    if (auto it = j.find(key); it != j.end()) out = it->get<T>();
}
void ReadVec2(const json& j, const char* key, glm::vec2& out) {
    if (auto it = j.find(key); it != j.end()) out = Vec2(*it);
}
void ReadVec3(const json& j, const char* key, glm::vec3& out) {
    if (auto it = j.find(key); it != j.end()) out = Vec3(*it);
}
void ReadColor(const json& j, const char* key, glm::vec4& out) {
    if (auto it = j.find(key); it != j.end()) out = Color(*it);
}

// Takes the base type, so Image, PieGraphic and Text read these keys in the same way.
void ReadGraphic(const json& j, Graphic& g) {
    ReadColor(j, "color", g.color);
    Read(j, "raycastTarget", g.raycastTarget);
}

void ReadSelectable(const json& j, Selectable& s) {
    Read(j, "interactable", s.interactable);
    ReadColor(j, "normalColor", s.normalColor);
    ReadColor(j, "highlightedColor", s.highlightedColor);
    ReadColor(j, "pressedColor", s.pressedColor);
    ReadColor(j, "disabledColor", s.disabledColor);
}

// The match is exact, including case: "Center" is found, "center" throws.
TextAlignment Alignment(const std::string& name) {
    static const std::map<std::string, TextAlignment, std::less<>> names = {
        {"TopLeft", TextAlignment::TopLeft}, {"Top", TextAlignment::Top}, {"TopRight", TextAlignment::TopRight},
        {"Left", TextAlignment::Left}, {"Center", TextAlignment::Center}, {"Right", TextAlignment::Right},
        {"BottomLeft", TextAlignment::BottomLeft}, {"Bottom", TextAlignment::Bottom}, {"BottomRight", TextAlignment::BottomRight}};
    auto it = names.find(name);
    if (it == names.end()) throw std::runtime_error("Unknown text alignment " + name);
    return it->second;
}

// A shape is built the first time it is named and then held by a strong pointer for the rest of
// the program, unlike the materials in SharedMaterial. Renderers get the same object, so changing
// a mesh obtained here changes it for all of its users. An unknown name throws before anything is
// stored.
std::shared_ptr<Mesh> MeshByName(const std::string& name) {
    // One mesh per shape, shared by every renderer that names it.
    static std::map<std::string, std::shared_ptr<Mesh>, std::less<>> meshes;
    if (auto it = meshes.find(name); it != meshes.end()) return it->second;
    std::shared_ptr<Mesh> mesh;
    if (name == "Cube") mesh = Mesh::Cube();
    else if (name == "Sphere") mesh = Mesh::Sphere();
    else if (name == "Quad") mesh = Mesh::Quad();
    else if (name == "Disc") mesh = Mesh::Disc();
    else throw std::runtime_error("Unknown mesh " + name);
    meshes[name] = mesh;
    return mesh;
}

// Each key is a pair of a number and a colour, such as [0.5, [1, 0, 0]]. Keys are kept in the
// order given; nothing here sorts them.
Gradient ReadGradient(const json& j) {
    Gradient g;
    for (auto& key : j) g.keys.push_back({key.at(0).get<float>(), Color(key.at(1))});
    return g;
}

Curve ReadCurve(const json& j) {
    Curve c;
    for (auto& key : j) c.keys.push_back({key.at(0).get<float>(), key.at(1).get<float>()});
    return c;
}

// A single number stands for a range with equal ends: 2 becomes {2, 2}, while [1, 3] becomes {1,
// 3}. The order of the two ends is not checked.
MinMax ReadMinMax(const json& j) {
    if (j.is_number()) return {j.get<float>(), j.get<float>()};
    return {j.at(0).get<float>(), j.at(1).get<float>()};
}

// Makes one table entry. The component is added first and filled second, so the JSON overwrites
// the defaults it was constructed with. The fill function is captured by value, which lets the
// entry outlive this call.
template <class T, class Fill>
ComponentType Type(std::string_view name, Fill fill) {
    return {name, [fill](GameObject& o, const json& j) -> Component& {
                T& c = o.AddComponent<T>();
                fill(j, c);
                return c;
            }};
}

}  // namespace

// The map holds weak pointers, so a material lives only as long as something else uses it. The
// colour counts only when the material is created: if "Default" was made white and is still in
// use, asking for it in red returns the white one. Once its last user is gone, the next call makes
// a new material with the colour passed then and replaces the expired entry.
std::shared_ptr<Material> SharedMaterial(const std::string& name, glm::vec4 color) {
    static std::map<std::string, std::weak_ptr<Material>, std::less<>> materials;
    if (auto it = materials.find(name); it != materials.end())
        if (auto m = it->second.lock()) return m;
    auto m = std::make_shared<Material>(name, color);
    materials[name] = m;
    return m;
}

const std::vector<ComponentType>& PresentationComponentTypes() {
    // Built on the first call and kept for the whole program, so the returned reference stays
    // valid.
    static const std::vector<ComponentType> types = {
        Type<RectTransform>("RectTransform", [](const json& j, RectTransform& c) {
            ReadVec2(j, "anchorMin", c.anchorMin);
            ReadVec2(j, "anchorMax", c.anchorMax);
            ReadVec2(j, "pivot", c.pivot);
            ReadVec2(j, "anchoredPosition", c.anchoredPosition);
            ReadVec2(j, "sizeDelta", c.sizeDelta);
        }),
        Type<Canvas>("Canvas", [](const json& j, Canvas& c) {
            ReadVec2(j, "referenceResolution", c.referenceResolution);
            Read(j, "sortOrder", c.sortOrder);
        }),
        Type<CanvasGroup>("CanvasGroup", [](const json& j, CanvasGroup& c) {
            Read(j, "alpha", c.alpha);
            Read(j, "interactable", c.interactable);
            Read(j, "blocksRaycasts", c.blocksRaycasts);
        }),
        Type<Image>("Image", [](const json& j, Image& c) {
            ReadGraphic(j, c);
            Read(j, "sprite", c.sprite);
            Read(j, "sliced", c.sliced);
            Read(j, "sliceBorder", c.sliceBorder);
            Read(j, "cornerRadius", c.cornerRadius);
            Read(j, "fillAmount", c.fillAmount);
        }),
        Type<PieGraphic>("PieGraphic", [](const json& j, PieGraphic& c) {
            ReadGraphic(j, c);
            // Colours are appended to those the component already has, and each may be a text or
            // an array.
            if (auto it = j.find("sectorColors"); it != j.end())
                for (auto& color : *it) c.sectorColors.push_back(Color(color));
            Read(j, "startDegrees", c.startDegrees);
            Read(j, "gapDegrees", c.gapDegrees);
            Read(j, "innerRadius", c.innerRadius);
        }),
        Type<Text>("Text", [](const json& j, Text& c) {
            ReadGraphic(j, c);
            Read(j, "text", c.text);
            Read(j, "fontSize", c.fontSize);
            if (auto it = j.find("alignment"); it != j.end()) c.alignment = Alignment(it->get<std::string>());
            Read(j, "wrap", c.wrap);
            Read(j, "richText", c.richText);
            Read(j, "bold", c.bold);
            Read(j, "minFontSize", c.minFontSize);
        }),
        Type<Button>("Button", [](const json& j, Button& c) { ReadSelectable(j, c); }),
        Type<Toggle>("Toggle", [](const json& j, Toggle& c) {
            ReadSelectable(j, c);
            if (auto it = j.find("isOn"); it != j.end()) c.SetIsOnWithoutNotify(it->get<bool>());
        }),
        Type<Slider>("Slider", [](const json& j, Slider& c) {
            ReadSelectable(j, c);
            Read(j, "minValue", c.minValue);
            Read(j, "maxValue", c.maxValue);
            Read(j, "wholeNumbers", c.wholeNumbers);
            // Comes after the limits and wholeNumbers, so the setter runs on a slider that already
            // has the range from the JSON.
            if (auto it = j.find("value"); it != j.end()) c.SetValueWithoutNotify(it->get<float>());
        }),
        Type<SafeArea>("SafeArea", [](const json&, SafeArea&) {}),
        Type<MeshRenderer>("MeshRenderer", [](const json& j, MeshRenderer& c) {
            if (auto it = j.find("mesh"); it != j.end()) c.mesh = MeshByName(it->get<std::string>());
            // White is used when no colour is given. It reaches the material only if this call is
            // the one that creates it.
            glm::vec4 color{1.0f};
            ReadColor(j, "color", color);
            std::string material = "Default";
            Read(j, "material", material);
            c.sharedMaterial = SharedMaterial(material, color);
            // Set on this renderer alone through a property block, so the shared material is not
            // changed and others using it keep their look. This is how two renderers can name one
            // material and still differ in colour.
            if (auto it = j.find("baseColor"); it != j.end()) {
                MaterialPropertyBlock block;
                block.SetColor(BaseColorProperty, Color(*it));
                c.SetPropertyBlock(block);
            }
        }),
        Type<PieChartMesh>("PieChartMesh", [](const json& j, PieChartMesh& c) {
            // The key "radius" fills overrideRadius; the other keys here share their field's name.
            Read(j, "radius", c.overrideRadius);
            Read(j, "thickness", c.thickness);
            Read(j, "gap", c.gap);
            Read(j, "hideThreshold", c.hideThreshold);
            Read(j, "sharpCenter", c.sharpCenter);
            glm::vec4 color{1.0f};
            ReadColor(j, "color", color);
            std::string material = "Default";
            Read(j, "material", material);
            c.material = SharedMaterial(material, color);
            if (auto it = j.find("elements"); it != j.end())
                for (auto& e : *it) {
                    // The count is taken before the element is added, so in a chart that starts
                    // empty an unnamed first element is called "Value 0" and an unnamed third one
                    // "Value 2". A missing value counts as 1 and a missing colour falls back to
                    // the chart's. An element that is not a JSON object throws.
                    auto& element = c.AddElement(e.value("name", "Value " + std::to_string(c.Elements().size())),
                                                 e.value("value", 1.0f), e.contains("color") ? Color(e.at("color")) : color);
                    Read(e, "cornerRadius", element.sliceCornerRadius);
                }
        }),
        Type<Light>("Light", [](const json& j, Light& c) {
            // Read as three plain numbers, so a colour text throws here and a fourth number is
            // ignored. The ambient colour of RenderSettings follows the same rule.
            ReadVec3(j, "color", c.color);
            Read(j, "intensity", c.intensity);
        }),
        Type<RenderSettings>("RenderSettings", [](const json& j, RenderSettings& c) {
            ReadColor(j, "skyTop", c.skyTop);
            ReadColor(j, "skyBottom", c.skyBottom);
            ReadVec3(j, "ambient", c.ambient);
        }),
        Type<Camera>("Camera", [](const json& j, Camera& c) {
            Read(j, "fieldOfView", c.fieldOfView);
            Read(j, "nearClip", c.nearClip);
            Read(j, "farClip", c.farClip);
            Read(j, "depth", c.depth);
        }),
        Type<CameraBrain>("CameraBrain", [](const json& j, CameraBrain& c) {
            // Time and ease are set separately inside defaultBlend, so giving one leaves the other
            // at its default.
            Read(j, "blendTime", c.defaultBlend.time);
            if (auto it = j.find("blendEase"); it != j.end()) c.defaultBlend.ease = it->get<Ease>();
        }),
        Type<VirtualCamera>("VirtualCamera", [](const json& j, VirtualCamera& c) {
            Read(j, "priority", c.priority);
            Read(j, "fieldOfView", c.fieldOfView);
            ReadVec3(j, "followOffset", c.followOffset);
        }),
        Type<CameraNoise>("CameraNoise", [](const json& j, CameraNoise& c) {
            Read(j, "amplitudeGain", c.amplitudeGain);
            Read(j, "frequencyGain", c.frequencyGain);
            // Without this key the component keeps the profile it was constructed with.
            if (auto it = j.find("profile"); it != j.end()) {
                auto name = it->get<std::string>();
                if (name == "Handheld") c.profile = NoiseProfile::Handheld();
                else if (name == "Shake") c.profile = NoiseProfile::Shake();
                else throw std::runtime_error("Unknown noise profile " + name);
            }
        }),
        Type<ParticleSystem>("ParticleSystem", [](const json& j, ParticleSystem& c) {
            Read(j, "duration", c.duration);
            Read(j, "loop", c.loop);
            Read(j, "playOnAwake", c.playOnAwake);
            Read(j, "worldSpace", c.worldSpace);
            // Lifetime, speed and size each accept a single number or a pair, as ReadMinMax
            // describes.
            if (auto it = j.find("startLifetime"); it != j.end()) c.startLifetime = ReadMinMax(*it);
            if (auto it = j.find("startSpeed"); it != j.end()) c.startSpeed = ReadMinMax(*it);
            if (auto it = j.find("startSize"); it != j.end()) c.startSize = ReadMinMax(*it);
            if (auto it = j.find("startColor"); it != j.end()) c.startColor = ReadGradient(*it);
            Read(j, "gravity", c.gravity);
            Read(j, "maxParticles", c.maxParticles);
            Read(j, "seed", c.seed);
            Read(j, "rateOverTime", c.rateOverTime);
            // Each burst is a pair such as [0.5, 20], appended to the existing ones. The second
            // number is stored as an int, so 20.7 is cut to 20.
            if (auto it = j.find("bursts"); it != j.end())
                for (auto& b : *it) c.bursts.push_back({b.at(0).get<float>(), b.at(1).get<int>()});
            // Only the exact text "Cone" selects the cone; other text selects the sphere, and a
            // missing key keeps the component's default.
            if (auto it = j.find("shape"); it != j.end()) c.shape = it->get<std::string>() == "Cone" ? ParticleSystem::Shape::Cone : ParticleSystem::Shape::Sphere;
            Read(j, "radius", c.radius);
            Read(j, "coneAngle", c.coneAngle);
            if (auto it = j.find("colorOverLifetime"); it != j.end()) c.colorOverLifetime = ReadGradient(*it);
            if (auto it = j.find("sizeOverLifetime"); it != j.end()) c.sizeOverLifetime = ReadCurve(*it);
        }),
        Type<AudioSource>("AudioSource", [](const json& j, AudioSource& c) {
            if (auto it = j.find("clip"); it != j.end()) c.clip = AudioClip::Load(it->get<std::string>());
            Read(j, "volume", c.volume);
            Read(j, "pitch", c.pitch);
            Read(j, "loop", c.loop);
            Read(j, "mute", c.mute);
            Read(j, "playOnAwake", c.playOnAwake);
            Read(j, "mixerParameter", c.mixerParameter);
        }),
        RigidbodyComponentType(),
    };
    return types;
}

}  // namespace Platform
