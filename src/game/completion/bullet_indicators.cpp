/*
 * Shows the weapon's next colours as a short row of pooled markers. When the colours are set up,
 * the old row goes back and a new one is taken from the spawner; when they change, the same
 * markers are recoloured in place and the surplus is despawned. The end of the level disconnects
 * the handlers and clears the row. visibleIndicators holds plain pointers to markers obtained from
 * the spawner, so it has to be cleared or shortened along with them.
 */
#include "game/completion/bullet_indicators.h"

#include <algorithm>
#include <stdexcept>

#include "game/accessibility/colour_symbols.h"
#include "level/levels.h"

namespace Orvane::Splotter {

void BulletIndicator::Reinitialize(const BulletIndicatorReinitializingInfo& info) {
    isDespawned = false;
    Owner().SetActive(true);
    auto& transform = GetTransform();
    transform.SetPosition(info.position);
    transform.localScale = info.scale;
}

// The flag is set before the pool is called and cleared only by Reinitialize, so a second call
// cannot give the same marker back twice.
void BulletIndicator::Despawn() {
    if (isDespawned) return;
    isDespawned = true;
    Owner().SetActive(false);
    if (pool) pool->Despawn(bulletIndicatorId, *this);
}

Platform::MeshRenderer& BulletIndicator::Renderer() {
    if (!meshRenderer) meshRenderer = Owner().GetComponent<Platform::MeshRenderer>();
    if (!meshRenderer) throw std::logic_error("Bullet indicator " + Owner().Name() + " needs a MeshRenderer");
    return *meshRenderer;
}

void BulletIndicator::SetColor(glm::vec4 color) {
    auto& renderer = Renderer();
    // The renderer's present block is read first, so other properties set on it survive the write
    // below.
    renderer.GetPropertyBlock(materialPropertyBlock);
    materialPropertyBlock.SetColor(Platform::BaseColorProperty, color);
    renderer.SetPropertyBlock(materialPropertyBlock);
}

BulletIndicator& BulletsIndicatorsFactory::Create(const BulletIndicatorId& id) {
    const auto& path = settings.GetTemplate(id);
    auto& object = objects.Create(path);
    auto* indicator = object.GetComponent<BulletIndicator>();
    if (!indicator) throw std::logic_error("Template " + path + " has no BulletIndicator");
    return *indicator;
}

// The pointers are stored before Subscribe, which uses two of them and connects handlers that need
// the rest.
void BulletsIndicatorContainer::Inject(IPaletteProvider& palette, IBulletsColorProvider& colors, BulletsIndicatorsSpawner& spawner,
                                       Platform::SignalBus& bus) {
    paletteProvider = &palette;
    bulletsColorProvider = &colors;
    bulletsIndicatorsSpawner = &spawner;
    signalBus = &bus;
    Subscribe();
}

void BulletsIndicatorContainer::Subscribe() {
    colorsSetup = bulletsColorProvider->ActiveColorsSetup().Subscribe([this] { OnActiveColorsSetup(); });
    colorsChanged = bulletsColorProvider->ActiveColorsChanged().Subscribe([this] { OnActiveColorsChanged(); });
    levelEnding = signalBus->Subscribe<Levels::ILevelEnding>([this] { OnLevelEnding(); });
}

void BulletsIndicatorContainer::Unsubscribe() {
    colorsSetup.Disconnect();
    colorsChanged.Disconnect();
    levelEnding.Disconnect();
}

void BulletsIndicatorContainer::OnActiveColorsSetup() {
    // A setup that comes again replaces the row instead of adding a second one over it.
    DespawnAll();
    const auto colors = bulletsColorProvider->ActiveColors();
    const int count = std::min(CountVisibleIndicators, int(colors.size()));
    const glm::vec3 origin = indicatorsPoint ? indicatorsPoint->Position() : GetTransform().Position();
    for (int k = 0; k < count; ++k) {
        BulletIndicatorReinitializingInfo info;
        // With the origin at x = 2 and a space of 0.5, the front marker stands at x = 2 and the
        // next at x = 1.5.
        info.position = origin + glm::vec3(-1.0f, 0.0f, 0.0f) * space * float(k);
        info.scale = glm::vec3(k == 0 ? scaleMax : scaleMin);
        auto& indicator = bulletsIndicatorsSpawner->Create(bulletIndicatorId, info);
        indicator.SetColor(paletteProvider->GetPalette(colors[k]).color);
        if (auto* symbol = indicator.Owner().GetComponent<ColourSymbol>()) symbol->Show(colors[k]);
        visibleIndicators.push_back(&indicator);
    }
}

// The indicators stay where they stand and take the colours that moved up; the ones no colour is
// left for go back to the pool.
void BulletsIndicatorContainer::OnActiveColorsChanged() {
    const auto colors = bulletsColorProvider->ActiveColors();
    // The list only shrinks here, which keeps colors[i] in range below. With one colour left the
    // second marker is dropped and the front one stays, large and in place.
    if (colors.size() < visibleIndicators.size()) visibleIndicators.resize(colors.size());
    if (visibleIndicators.empty()) {
        DespawnAll();
        return;
    }
    // The surplus is whatever the spawner lists that is no longer visible. A marker despawned on
    // an earlier change may still be listed; its Despawn then returns at once.
    for (auto* item : bulletsIndicatorsSpawner->LoadedItems())
        if (std::find(visibleIndicators.begin(), visibleIndicators.end(), item) == visibleIndicators.end()) item->Despawn();
    // If the queue was red, blue, green, after a shot the front marker turns blue and the second
    // green, with nothing moved.
    for (size_t i = 0; i < visibleIndicators.size(); ++i) {
        visibleIndicators[i]->SetColor(paletteProvider->GetPalette(colors[i]).color);
        if (auto* symbol = visibleIndicators[i]->Owner().GetComponent<ColourSymbol>()) symbol->Show(colors[i]);
    }
}

// Subscribe is called only from Inject, so after this the container ignores colour changes until
// it is injected again.
void BulletsIndicatorContainer::OnLevelEnding() {
    Unsubscribe();
    DespawnAll();
}

void BulletsIndicatorContainer::DespawnAll() {
    visibleIndicators.clear();
    bulletsIndicatorsSpawner->Clear();
}

}  // namespace Orvane::Splotter
