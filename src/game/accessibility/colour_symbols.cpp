/*
 * Builds the flat symbol meshes and keeps them placed over coloured objects. SymbolKit makes the
 * meshes up front, and its Paint gives an object one reusable child with the right shape and ink.
 * ColourSymbol needs Inject before Show, then follows the camera in LateUpdate; SectorSymbols
 * works from the current disc's chart on each Tick. Both read the mode every time they run, so a
 * toggle needs no notification.
 */
#include "game/accessibility/colour_symbols.h"

#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "game/target/hit_target.h"

namespace Orvane::Splotter {
namespace {

constexpr float SymbolPi = 3.14159265f;

// A polygon that its centre sees whole, as a fan around the origin.
void AddSymbolFan(Platform::Mesh& mesh, const std::vector<glm::vec2>& outline) {
    // Indices are offset by the vertices already present, so several fans can share one mesh, as
    // the two bars of Cross do.
    const auto base = uint32_t(mesh.vertices.size());
    mesh.vertices.push_back({{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}});
    for (auto p : outline) mesh.vertices.push_back({{p.x, p.y, 0.0f}, {0.0f, 0.0f, 1.0f}});
    const auto n = uint32_t(outline.size());
    // The modulo closes the fan: with four outline points the last triangle is base, base + 4,
    // base + 1. Outlines must run counter-clockwise for the triangles to wind towards +Z.
    for (uint32_t i = 0; i < n; ++i) mesh.indices.insert(mesh.indices.end(), {base, base + 1 + i, base + 1 + (i + 1) % n});
}

void AddSymbolRect(Platform::Mesh& mesh, glm::vec2 half) {
    AddSymbolFan(mesh, {{half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}, {-half.x, -half.y}});
}

// `turn` is the angle of the first point. Triangle passes a quarter turn, which puts its corners
// at 90, 210 and 330 degrees, so it stands point up.
std::vector<glm::vec2> SymbolCircle(float radius, int segments, float turn = 0.0f) {
    std::vector<glm::vec2> points;
    for (int i = 0; i < segments; ++i) {
        float a = turn + 2.0f * SymbolPi * float(i) / float(segments);
        points.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return points;
}

std::shared_ptr<Platform::Mesh> BuildShape(SymbolShape shape) {
    auto mesh = std::make_shared<Platform::Mesh>();
    switch (shape) {
        case SymbolShape::None: break;
        case SymbolShape::Circle: AddSymbolFan(*mesh, SymbolCircle(0.42f, 28)); break;
        case SymbolShape::Triangle: AddSymbolFan(*mesh, SymbolCircle(0.5f, 3, SymbolPi / 2.0f)); break;
        case SymbolShape::Square: AddSymbolRect(*mesh, {0.36f, 0.36f}); break;
        case SymbolShape::Diamond: AddSymbolFan(*mesh, {{0.0f, -0.5f}, {0.36f, 0.0f}, {0.0f, 0.5f}, {-0.36f, 0.0f}}); break;
        case SymbolShape::Cross:
            AddSymbolRect(*mesh, {0.46f, 0.14f});
            AddSymbolRect(*mesh, {0.14f, 0.46f});
            break;
        case SymbolShape::Bar: AddSymbolRect(*mesh, {0.46f, 0.15f}); break;
        case SymbolShape::Star: {
            std::vector<glm::vec2> points;
            for (int i = 0; i < 10; ++i) {
                // Ten points, 36 degrees apart from the top, alternate between the tips at 0.5 and
                // the notches at 0.21. The outline is concave, yet the centre still sees every
                // edge, so a fan can fill it.
                float a = SymbolPi / 2.0f + SymbolPi * float(i) / 5.0f, r = i % 2 ? 0.21f : 0.5f;
                points.push_back({r * std::cos(a), r * std::sin(a)});
            }
            AddSymbolFan(*mesh, points);
            break;
        }
        case SymbolShape::Ring: {
            // A band of quads between two circles.
            auto outer = SymbolCircle(0.46f, 28), inner = SymbolCircle(0.27f, 28);
            for (size_t i = 0; i < outer.size(); ++i) {
                mesh->vertices.push_back({{outer[i], 0.0f}, {0.0f, 0.0f, 1.0f}});
                mesh->vertices.push_back({{inner[i], 0.0f}, {0.0f, 0.0f, 1.0f}});
            }
            const auto n = uint32_t(outer.size());
            for (uint32_t i = 0; i < n; ++i) {
                // Outer points have even indices and inner ones odd. The last quad, i = 27, joins
                // vertices 54 and 55 back to 0 and 1.
                uint32_t o0 = 2 * i, i0 = o0 + 1, o1 = 2 * ((i + 1) % n), i1 = o1 + 1;
                mesh->indices.insert(mesh->indices.end(), {o0, o1, i1, o0, i1, i0});
            }
            break;
        }
    }
    return mesh;
}

}  // namespace

std::shared_ptr<Platform::Mesh> BuildSymbolMesh(SymbolShape shape) { return BuildShape(shape); }

SymbolKit::SymbolKit() : ink(std::make_shared<Platform::Material>("ColourSymbol")) {
    ink->Properties().SetFloat("_Unlit", 1.0f);
    // The array index is the enum value, and MeshOf looks shapes up the same way, so a new shape
    // needs both a larger array and a case in BuildShape.
    for (size_t i = 0; i < meshes.size(); ++i) meshes[i] = BuildShape(SymbolShape(i));
}

Platform::GameObject& SymbolKit::Paint(Platform::GameObject& parent, const PaletteColor& color) const {
    auto* symbol = parent.FindChild(ObjectName);
    if (!symbol) {
        symbol = &parent.CreateChild(ObjectName);
        symbol->AddComponent<Platform::MeshRenderer>().sharedMaterial = ink;
    }
    auto& renderer = *symbol->GetComponent<Platform::MeshRenderer>();
    renderer.mesh = MeshOf(color.symbol);
    Platform::MaterialPropertyBlock block;
    // The ink goes into this renderer's property block because the material is shared by all the
    // kit's symbols; setting it there would recolour every one.
    block.SetColor(Platform::BaseColorProperty, SymbolInk(color.color));
    renderer.SetPropertyBlock(block);
    return *symbol;
}

// Converts sRGB channels to linear before weighing them, and ignores alpha. Pure green gives
// 0.7152 and gets dark ink; pure red gives 0.2126 and gets white.
glm::vec4 SymbolInk(glm::vec4 color) {
    auto linear = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
    float luminance = 0.2126f * linear(color.r) + 0.7152f * linear(color.g) + 0.0722f * linear(color.b);
    return luminance > 0.3f ? glm::vec4(0.08f, 0.09f, 0.11f, 1.0f) : glm::vec4(1.0f);
}

void ColourSymbol::Inject(IColourBlindMode& givenMode, IPaletteProvider& givenPalette, IMainCameraSource& givenCameras,
                          SymbolKit& givenKit) {
    mode = &givenMode;
    kit = &givenKit;
    palette = &givenPalette;
    cameras = &givenCameras;
}

void ColourSymbol::Show(const std::string& colorId) {
    // Before Inject there is nothing to paint with, so the call is dropped, not remembered.
    if (!palette || !kit) return;
    const auto& color = palette->GetPalette(colorId);
    shape = color.symbol;
    symbol = &kit->Paint(Owner(), color);
    // Run at once so a fresh symbol is hidden or placed straight away, without waiting for the
    // next update.
    LateUpdate();
}

void ColourSymbol::LateUpdate() {
    if (!symbol) return;
    const bool shown = mode && mode->Enabled() && shape != SymbolShape::None;
    if (symbol->ActiveSelf() != shown) symbol->SetActive(shown);
    if (shown) Place();
}

// In front of the object as the camera sees it; straight along +Z with no camera.
void ColourSymbol::Place() {
    auto& transform = symbol->GetTransform();
    // Meshes fit a circle of diameter 1, so this scale is the symbol's size in the object's units:
    // 0.7 * 2 * 0.5 = 0.7 by default.
    transform.localScale = glm::vec3(size * 2.0f * radius);
    const auto* camera = cameras ? cameras->MainCamera() : nullptr;
    if (!camera) {
        transform.localPosition = {0.0f, 0.0f, radius * 1.02f};
        transform.localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    const glm::mat4 world = GetTransform().WorldMatrix();
    const glm::vec3 centre(world[3]);
    // Only the X axis is measured, so the object is taken to be uniformly scaled.
    const float scale = glm::length(glm::vec3(world[0]));
    glm::vec3 towards = camera->GetTransform().Position() - centre;
    // With the camera at the centre there is no direction to normalise; the last position and
    // rotation stay.
    if (glm::length(towards) < 1e-5f) return;
    towards = glm::normalize(towards);
    transform.SetPosition(centre + towards * radius * scale * 1.02f);
    // quatLookAt points -Z along the given direction, so passing -towards turns the mesh's +Z face
    // to the camera.
    transform.SetRotation(glm::quatLookAt(-towards, glm::vec3(0.0f, 1.0f, 0.0f)));
}

void SectorSymbols::Tick() {
    auto* view = views.Level();
    auto* target = view ? view->HitTarget : nullptr;
    if (!target) return;
    const bool on = mode.Enabled();
    auto& chart = target->Chart();
    // The cache is keyed by sector object, so entries from another disc or sector layout must not
    // suppress a repaint.
    if (target != paintedDisc || chart.Elements().size() != paintedSectors) {
        painted.clear();
        paintedDisc = target, paintedSectors = chart.Elements().size();
    }
    float total = 0.0f;
    for (auto& element : chart.Elements()) total += std::abs(element->value);
    float angle = 0.0f;
    for (auto& element : chart.Elements()) {
        // Each sector spans its share of the total: values 1, 1, 2 give 90, 90 and 180 degrees,
        // with middles at 45, 135 and 270. The angle advances before any `continue`, so sectors
        // without a symbol still take up their room.
        const float span = total > 0.0f ? 2.0f * SymbolPi * std::abs(element->value) / total : 0.0f;
        const float mid = angle + span * 0.5f;
        angle += span;
        if (!element->primitive) continue;
        auto* record = target->GetHitElementByPrimitive(element->primitive);
        const bool shown = on && record && element->value > chart.hideThreshold && span > 0.0f &&
                           palette.GetPalette(record->color).symbol != SymbolShape::None;
        auto* symbol = element->primitive->FindChild(SymbolKit::ObjectName);
        if (!shown) {
            if (symbol && symbol->ActiveSelf()) symbol->SetActive(false);
            continue;
        }
        Place(*element->primitive, record->color, mid, span, chart);
    }
}

// On the sector's top face (+Y, towards the player), two thirds out, its top pointing outwards.
void SectorSymbols::Place(Platform::GameObject& primitive, const std::string& colorId, float midAngle, float span,
                          const Platform::PieChartMesh& chart) {
    // Painted only when the sector's colour changes (a hit); placed every frame, as the sector turns.
    auto* symbol = primitive.FindChild(SymbolKit::ObjectName);
    // A new entry starts as an empty string, so a sector's first real colour id differs from it
    // and gets painted.
    if (auto& was = painted[&primitive]; !symbol || was != colorId) {
        symbol = &kit.Paint(primitive, palette.GetPalette(colorId));
        was = colorId;
    }
    if (!symbol->ActiveSelf()) symbol->SetActive(true);
    const float radius = chart.overrideRadius, at = radius * 0.62f;
    // Narrow sectors limit the size to three quarters of the arc at that distance. With radius 1,
    // a span of 0.5 radians gives 0.2325, while wide sectors stop at 0.34.
    const float size = std::min(radius * 0.34f, at * span * 0.75f);
    auto& transform = symbol->GetTransform();
    transform.localPosition = {at * std::cos(midAngle), chart.thickness * 0.5f + 0.006f, at * std::sin(midAngle)};
    // The -90 degree tilt about X lays the face up and points the symbol's top along -Z; this turn
    // about Y then swings the top outwards. For a middle angle of 0 it is -90 degrees, which
    // points the top along +X.
    const float turn = std::atan2(-std::cos(midAngle), -std::sin(midAngle));
    transform.localRotation = glm::angleAxis(turn, glm::vec3(0.0f, 1.0f, 0.0f)) *
                              glm::angleAxis(-SymbolPi / 2.0f, glm::vec3(1.0f, 0.0f, 0.0f));
    transform.localScale = glm::vec3(size);
}

}  // namespace Orvane::Splotter
