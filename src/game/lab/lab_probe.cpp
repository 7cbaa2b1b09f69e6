/*
 * Answers the solver's questions from the live level view, ball queue and rule book. Initialize()
 * turns saving off, starts counting HitProcessed and only then publishes the probe through LabRun.
 * The level view is looked up afresh for each question, so while no level is shown Ready() is
 * false, ArrivalNow() is -1 and DiscPose() is the identity.
 */
#include "game/lab/lab_probe.h"

#include <array>
#include <cmath>
#include <string_view>

#include "game/lab/run_ledger.h"
#include "game/signals.h"
#include "game/target/hit_target.h"
#include "game/tutorials/mix_tutorial_window.h"
#include "game/weapon/level_weapon_data.h"
#include "game/weapon/weapon.h"
#include "platform/canvas.h"

namespace Orvane::Splotter::Lab {

LabProbe::LabProbe(LabRun& run, Levels::ILevelStateProvider& states, Levels::LevelBasedConfigs& configs, ILevelViewProvider& views,
                   BulletsColorProvider& colors, IHitResolver& rules, Platform::SignalBus& bus, Corvid::Saves::ISaveContext& saves,
                   Corvid::Ui::UiBuilder& windows)
    : run(run), states(states), configs(configs), views(views), colors(colors), rules(rules), bus(bus), saves(saves), windows(windows) {}

void LabProbe::Initialize() {
    // Before start-up lifts its own block, so no save is ever packed in a solver run.
    saves.ApplyBehaviour(Corvid::Saves::SaveBehaviour::SaveDisabled, Corvid::Saves::SaveBlockingContext::Debug);
    hitProcessed = bus.Subscribe<HitProcessed>([this](const HitProcessed&) { ++hits; });
    run.published = this;
}

bool LabProbe::Ready() const {
    auto* view = views.Level();
    if (!view || !view->HitTarget || !view->LevelWeaponData.Weapon) return false;
    auto* weapon = view->LevelWeaponData.Weapon;
    // ArrivalNow() takes the front bullet without a check of its own and relies on this test for
    // non-empty ammo.
    return weapon->Ready() && !weapon->weaponAmmo->Bullets().empty() && colors.ActiveCount() > 0;
}

int LabProbe::AuthoredLevels() const {
    return int(configs.LevelsOrder.TutorialLevelsOrder.size() + configs.LevelsOrder.MainLevelsOrder.size());
}

int LabProbe::ArrivalNow() const {
    if (!Ready()) return -1;
    auto* view = views.Level();
    auto& target = *view->HitTarget;
    if (target.ActiveElements().empty()) return -1;
    auto* struck = target.Raycast({target.BottomChartPoint(), glm::normalize(target.TopChartPoint() - target.BottomChartPoint())});
    if (!struck) return -1;
    const auto& active = target.ActiveElements();
    int place = 0;
    while (place < int(active.size()) && active[size_t(place)] != struck) ++place;
    auto& ball = *view->LevelWeaponData.Weapon->weaponAmmo->Bullets().front();
    const auto result = rules.Resolve(colors.FrontActiveColor(), *struck, ball.Damage).result;
    // Results run from 0 to 4, so 16 leaves room for them: place 2 with Push (3) gives 35, and 35
    // % 16 gives back 3.
    return place * 16 + int(result);
}

glm::quat LabProbe::DiscPose() const {
    auto* view = views.Level();
    return view && view->HitTarget ? view->HitTarget->GetTransform().localRotation : glm::quat{1, 0, 0, 0};
}

glm::vec2 LabProbe::TapPoint() const {
    static constexpr std::array<glm::vec2, 4> points{{{360, 900}, {360, 400}, {120, 640}, {600, 640}}};
    for (auto point : points)
        if (!Platform::UiHitTest(point)) return point;
    // With all four points covered, the first is returned all the same.
    return points.front();
}

std::uint64_t LabProbe::PlayKey() const {
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
    auto mix = [&hash](std::string_view bytes) {
        for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
        hash = (hash ^ 0xffu) * 1099511628211ull;  // a separator, so "ab","c" differs from "a","bc"
    };
    // Sizes are rounded to thousandths, so smaller differences share a key: a raised "red" sector
    // of 0.25 is mixed in as "red^250". The order of the sectors counts as well.
    if (auto* view = views.Level(); view && view->HitTarget)
        for (const auto* element : view->HitTarget->ActiveElements())
            mix(element->color + (element->isShifted ? "^" : "_") + std::to_string(std::lround(element->value * 1000.0f)));
    // Marks where one list ends, so a ball moved from loaded to waiting changes the key.
    mix("|");
    for (const auto& ball : colors.Loaded()) mix(ball.color);
    mix("|");
    for (const auto& ball : colors.Waiting()) mix(ball.color);
    return hash;
}

std::optional<glm::vec2> LabProbe::BlockingWindowButton() const {
    for (auto* window : windows.CurrentWindows()) {
        auto* tutorial = dynamic_cast<MixTutorialWindow*>(window);
        if (!tutorial || !tutorial->closeButton) continue;
        auto& button = *tutorial->closeButton;
        auto* rect = button.Owner().GetComponent<Platform::RectTransform>();
        const Platform::Canvas* canvas = nullptr;
        // The rectangle is in canvas units, so the nearest canvas up the parent chain, the
        // button's own object included, has to convert its centre to screen coordinates.
        for (auto* object = &button.Owner(); object && !canvas; object = object->Parent()) canvas = object->GetComponent<Platform::Canvas>();
        if (!rect || !canvas) continue;
        const glm::vec2 centre = canvas->CanvasToScreen(rect->CanvasRect().Center());
        // The button counts only when it is what the UI ray hits at its own centre and it is
        // interactable; while something covers it, or it is not yet enabled, the answer is none
        // and the caller asks again after a step.
        if (Platform::UiRaycast(centre).selectable == &button && button.IsInteractable()) return centre;
    }
    return std::nullopt;
}

}  // namespace Orvane::Splotter::Lab
