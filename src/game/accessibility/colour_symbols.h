#pragma once
// The symbols of colour-blind mode: a flat, unlit shape in a contrasting ink over every coloured
// sector (lying on the disc's face, so it turns with its sector) and over every ball and colour
// indicator (facing the camera). They are drawn only; no rule reads them, and headless runs keep
// them as objects that draw nothing.

#include <array>
#include <memory>
#include <string>
#include <unordered_map>

#include "game/accessibility/colour_blind_mode.h"
#include "game/level_view/level_view.h"
#include "game/pools/effect_commands.h"
#include "game/settings/palette_settings.h"
#include "platform/di.h"
#include "platform/render.h"

namespace Orvane::Splotter {

// The shape as a flat mesh in the XY plane facing +Z, within radius 0.5; empty for none.
std::shared_ptr<Platform::Mesh> BuildSymbolMesh(SymbolShape shape);
// Dark ink on light colours, light ink on dark ones.
glm::vec4 SymbolInk(glm::vec4 color);

// Every shape built once and the unlit material they share (the ink is per renderer).
class SymbolKit {
public:
    SymbolKit();
    std::shared_ptr<Platform::Mesh> MeshOf(SymbolShape shape) const { return meshes[size_t(shape)]; }
    // The symbol object under `parent`, made on first use, painted as `color`'s symbol.
    Platform::GameObject& Paint(Platform::GameObject& parent, const PaletteColor& color) const;

    static constexpr const char* ObjectName = "ColourSymbol";

private:
    std::array<std::shared_ptr<Platform::Mesh>, 9> meshes;
    std::shared_ptr<Platform::Material> ink;
};

// One symbol over its object (a ball or an indicator), towards the camera, `lift` × its radius out.
class ColourSymbol final : public Platform::Component, public Platform::InjectedByMethod<ColourSymbol> {
public:
    float size = 0.7f;   // authored: of the object's diameter
    float radius = 0.5f; // authored: the object's radius in its own units

    void Inject(IColourBlindMode& mode, IPaletteProvider& palette, IMainCameraSource& cameras, SymbolKit& kit);
    void Show(const std::string& colorId);

    Platform::GameObject* Symbol() const { return symbol; }

protected:
    void LateUpdate() override;

private:
    void Place();

    IColourBlindMode* mode = nullptr;
    IPaletteProvider* palette = nullptr;
    IMainCameraSource* cameras = nullptr;
    SymbolKit* kit = nullptr;
    Platform::GameObject* symbol = nullptr;  // a child, made on first use
    SymbolShape shape = SymbolShape::None;
};

// Keeps one symbol on the face of every coloured sector of the current level's disc.
class SectorSymbols final : public Platform::ITickable {
public:
    SectorSymbols(ILevelViewProvider& views, IPaletteProvider& palette, IColourBlindMode& mode, SymbolKit& kit)
        : views(views), palette(palette), mode(mode), kit(kit) {}

    void Tick() override;

private:
    void Place(Platform::GameObject& primitive, const std::string& colorId, float midAngle, float span,
               const Platform::PieChartMesh& chart);

    ILevelViewProvider& views;
    IPaletteProvider& palette;
    IColourBlindMode& mode;
    SymbolKit& kit;
    // Each sector's symbol by its colour, for the disc as it was last seen: forgotten when the disc
    // or its number of sectors changes, so it never outgrows one disc.
    std::unordered_map<const Platform::GameObject*, std::string> painted;
    const void* paintedDisc = nullptr;
    size_t paintedSectors = 0;
};

}  // namespace Orvane::Splotter
