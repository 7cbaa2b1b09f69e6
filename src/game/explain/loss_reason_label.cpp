/*
 * Fills a label with the reason for a loss, or switches it off when there is none. The text is
 * written in Start and again on a language switch, so the loss has to be recorded before Start for
 * the first text to carry it.
 */
#include "game/explain/loss_reason_label.h"

#include "game/explain/explain_texts.h"

namespace Orvane::Splotter {

void LossReasonLabel::InjectFrom(Platform::DiContainer& container) {
    localization = &container.Resolve<Corvid::Localization::L10n>();
    signalBus = &container.Resolve<Platform::SignalBus>();
    // These two may be null, and Refresh checks them before use.
    reason = container.TryResolve<ILevelLossReason>();
    levels = container.TryResolve<Levels::ILevelProvider>();
}

void LossReasonLabel::Start() {
    if (!label) label = Owner().GetComponent<Platform::Text>();
    if (!label) return;
    Refresh();
    switched = signalBus->Subscribe<Corvid::Localization::LocalizationSwitched>([this] { Refresh(); });
}

void LossReasonLabel::Refresh() {
    const bool known = reason && reason->Loss().has_value();
    const auto* level = levels && levels->CurrentLevel() ? &*levels->CurrentLevel() : nullptr;
    // With no level to ask, the mode falls back to the same default that LossText declares.
    const auto mode = level && level->Config ? level->Config->LevelCompletionMode : Levels::LevelCompletionMode::DestroyAllSectors;
    label->text = known ? LossText(*localization, *reason->Loss(), mode) : std::string{};
    label->SetEnabled(known);
}

}  // namespace Orvane::Splotter
