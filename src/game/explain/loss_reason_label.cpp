#include "game/explain/loss_reason_label.h"

#include "game/explain/explain_texts.h"

namespace Orvane::Splotter {

void LossReasonLabel::InjectFrom(Platform::DiContainer& container) {
    localization = &container.Resolve<Corvid::Localization::L10n>();
    signalBus = &container.Resolve<Platform::SignalBus>();
    reason = container.TryResolve<ILevelLossReason>();
}

void LossReasonLabel::Start() {
    if (!label) label = Owner().GetComponent<Platform::Text>();
    if (!label) return;
    Refresh();
    switched = signalBus->Subscribe<Corvid::Localization::LocalizationSwitched>([this] { Refresh(); });
}

void LossReasonLabel::Refresh() {
    const bool known = reason && reason->Loss().has_value();
    label->text = known ? LossText(*localization, *reason->Loss()) : std::string{};
    label->SetEnabled(known);
}

}  // namespace Orvane::Splotter
