/*
 * Looks up palette entries by id and picks the material to draw them with: the entry's own
 * override if it has one, else the shared default. The overloads that take an id go through
 * GetPalette, so an unknown id throws there and never ends up with a default material.
 */
#include "game/settings/palette_settings.h"

#include <stdexcept>

namespace Orvane::Splotter {

// The match is exact, case included, and the first of two equal ids wins. The reference points
// into `colors`.
const PaletteColor& PaletteSettings::GetPalette(const std::string& id) const {
    for (auto& entry : colors)
        if (entry.id == id) return entry;
    throw std::invalid_argument("The palette has no colour " + id);
}

std::shared_ptr<Platform::Material> PaletteSettings::GetBulletMaterial(const std::string& id) const {
    return GetBulletMaterial(GetPalette(id));
}

// The result is null if neither the override nor the default was loaded.
std::shared_ptr<Platform::Material> PaletteSettings::GetBulletMaterial(const PaletteColor& palette) const {
    return palette.bulletOverrideMaterial ? palette.bulletOverrideMaterial : bulletDefaultMaterial;
}

std::shared_ptr<Platform::Material> PaletteSettings::GetChartMaterial(const std::string& id) const {
    return GetChartMaterial(GetPalette(id));
}

std::shared_ptr<Platform::Material> PaletteSettings::GetChartMaterial(const PaletteColor& palette) const {
    return palette.HasCustomMaterial() ? palette.chartElementOverrideMaterial : chartElementDefaultMaterial;
}

glm::vec4 PaletteSettings::GetRandomColor() {
    if (colors.empty()) throw std::logic_error("The palette is empty");
    // The upper bound must be exclusive: with 3 entries the index is 0, 1 or 2.
    return colors[static_cast<size_t>(random.Range(0, static_cast<int>(colors.size())))].color;
}

// Reads what the macro's plain field list for PaletteColor leaves out.
void ReadColorAndMaterials(const nlohmann::json& j, PaletteColor& color) {
    AssetJson::ReadColor(j, "color", color.color);
    AssetJson::ReadMaterial(j, "chartElementOverrideMaterial", color.chartElementOverrideMaterial);
    AssetJson::ReadMaterial(j, "bulletOverrideMaterial", color.bulletOverrideMaterial);
}

void ReadMaterials(const nlohmann::json& j, PaletteSettings& settings) {
    AssetJson::ReadMaterial(j, "chartElementDefaultMaterial", settings.chartElementDefaultMaterial);
    AssetJson::ReadMaterial(j, "chartBackupMaterial", settings.chartBackupMaterial);
    AssetJson::ReadMaterial(j, "bulletDefaultMaterial", settings.bulletDefaultMaterial);
}

}  // namespace Orvane::Splotter
