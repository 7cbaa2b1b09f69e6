#pragma once
// The palette: every colour id the levels, mixes and code use, with how it paints and the materials
// sectors and balls are drawn with.

#include <memory>
#include <string>
#include <vector>

#include "game/settings/asset_json.h"
#include "level/levels.h"
#include "platform/di.h"

namespace Orvane::Splotter {

// The shape a colour carries in colour-blind mode; none for the empty colour.
enum class SymbolShape { None, Circle, Triangle, Square, Cross, Star, Diamond, Ring, Bar };
CORVID_CONFIG_ENUM(SymbolShape, {SymbolShape::None, "none"}, {SymbolShape::Circle, "circle"}, {SymbolShape::Triangle, "triangle"},
                   {SymbolShape::Square, "square"}, {SymbolShape::Cross, "cross"}, {SymbolShape::Star, "star"},
                   {SymbolShape::Diamond, "diamond"}, {SymbolShape::Ring, "ring"}, {SymbolShape::Bar, "bar"})

struct PaletteColor {
    std::string id;
    glm::vec4 color{1.0f};
    bool overpainted = false;  // a sector of this colour counts as empty: any ball paints it
    bool overlaps = false;     // a ball of this colour discolours whatever it hits
    SymbolShape symbol = SymbolShape::None;  // drawn on it in colour-blind mode
    std::shared_ptr<Platform::Material> chartElementOverrideMaterial;  // or none
    std::shared_ptr<Platform::Material> bulletOverrideMaterial;        // or none

    bool HasCustomMaterial() const { return chartElementOverrideMaterial != nullptr; }
};
CORVID_CONFIG_JSON_WITH(PaletteColor, ReadColorAndMaterials, id, overpainted, overlaps, symbol)

class IPaletteProvider {
public:
    virtual ~IPaletteProvider() = default;
    virtual const PaletteColor& GetPalette(const std::string& id) const = 0;  // no fallback: missing is an error
    virtual std::shared_ptr<Platform::Material> GetBulletMaterial(const std::string& id) const = 0;
    virtual std::shared_ptr<Platform::Material> GetBulletMaterial(const PaletteColor& palette) const = 0;
    virtual std::shared_ptr<Platform::Material> GetChartMaterial(const std::string& id) const = 0;
    virtual std::shared_ptr<Platform::Material> GetChartMaterial(const PaletteColor& palette) const = 0;
    virtual glm::vec4 GetRandomColor() = 0;  // the colour of a uniformly chosen entry
};

class PaletteSettings final : public Platform::SettingsAsset, public IPaletteProvider {
public:
    std::vector<PaletteColor> colors;
    std::shared_ptr<Platform::Material> chartElementDefaultMaterial;
    std::shared_ptr<Platform::Material> chartBackupMaterial;
    std::shared_ptr<Platform::Material> bulletDefaultMaterial;

    const PaletteColor& GetPalette(const std::string& id) const override;
    std::shared_ptr<Platform::Material> GetBulletMaterial(const std::string& id) const override;
    std::shared_ptr<Platform::Material> GetBulletMaterial(const PaletteColor& palette) const override;
    std::shared_ptr<Platform::Material> GetChartMaterial(const std::string& id) const override;
    std::shared_ptr<Platform::Material> GetChartMaterial(const PaletteColor& palette) const override;
    glm::vec4 GetRandomColor() override;

private:
    Levels::StdRandom random;
};
CORVID_CONFIG_JSON_WITH(PaletteSettings, ReadMaterials, colors)


}  // namespace Orvane::Splotter
