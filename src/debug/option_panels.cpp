/*
 * Builds the lists of debug options and keeps each control in step with its option.
 * OptionsPanel::Build makes one injected view per option and calls Init, which stores or reads the
 * option, fills the labels and subscribes to the control. The views point at options owned
 * elsewhere, so those must outlive them. Changes and resets both pass through the control's own
 * notification.
 */
#include "debug/option_panels.h"

#include <fmt/format.h>

#include "debug/panel.h"

namespace Corvid::DebugPanel {

std::string FormatOptionValue(float value) { return fmt::format("{0:.2f}", value); }

void RuntimeOptionView::Init(Options::RuntimeOption& value) {
    option = &value;
    if (nameLabel) nameLabel->text = option->Name;
    if (minLabel) minLabel->text = FormatOptionValue(option->Min);
    if (maxLabel) maxLabel->text = FormatOptionValue(option->Max);
    if (valueLabel) valueLabel->text = FormatOptionValue(option->Value);
    if (!slider) return;
    slider->fillRect = fill;
    slider->minValue = option->Min;
    slider->maxValue = option->Max;
    // Set silently and before subscribing, so showing an option does not count as changing it.
    slider->SetValueWithoutNotify(option->Value);
    changed = slider->OnValueChanged().Subscribe([this](float v) {
        option->UpdateWith(v);
        // Shows the option's value after the update, not v, so the label matches what the option
        // really holds.
        if (valueLabel) valueLabel->text = FormatOptionValue(option->Value);
    });
}

void RuntimeOptionView::Reset() {
    // Goes through the slider with notification, so the handler from Init updates the option and
    // the label as well.
    if (slider && option) slider->SetValue(option->Default);
}

void ToggleOptionView::Init(Options::ToggleOption& value) {
    option = &value;
    if (nameLabel) nameLabel->text = option->Name;
    Show(option->Value);
    if (!toggle) return;
    toggle->SetIsOnWithoutNotify(option->Value);
    changed = toggle->OnValueChanged().Subscribe([this](bool on) {
        option->UpdateWith(on);
        Show(on);
    });
}

void ToggleOptionView::Show(bool on) {
    if (stateLabel) stateLabel->text = on ? "On" : "Off";
    if (stateBackground) stateBackground->color = on ? onColor : offColor;
}

void ToggleOptionView::Reset() {
    if (toggle && option) toggle->SetIsOn(option->Default);
}

void InvokableOptionView::Init(Options::InvokableOption& option) {
    if (nameLabel) nameLabel->text = option.Name;
    auto* parent = buttonsParent ? &buttonsParent->Owner() : &Owner();
    auto document = templates->Load(buttonTemplate);
    const float count = static_cast<float>(option.InvocationsList.size());
    float index = 0;
    for (auto& invocation : option.InvocationsList) {
        auto& object = templates->Instantiate(document, *parent->OwnerScene(), parent);
        if (auto* rect = object.GetComponent<Platform::RectTransform>()) {  // side by side, equal widths
            // With three invocations, the second button (index 1) spans 1/3 to 2/3 of the parent's
            // width. The negative sizeDelta then makes it 12 units narrower than its share,
            // leaving a gap. count is a float, so the division keeps its fraction.
            rect->anchorMin = {index / count, 0.0f};
            rect->anchorMax = {(index + 1) / count, 1.0f};
            rect->sizeDelta = {-12.0f, 0.0f};
            rect->anchoredPosition = {0.0f, 0.0f};
        }
        if (auto* label = object.GetComponentInChildren<Platform::Text>(true)) label->text = invocation.Name;
        if (auto* button = object.GetComponent<Platform::Button>())
            clicks.push_back(button->OnClick().Subscribe([run = invocation.OnInvoked] {
                if (run) run();
            }));
        ++index;
    }
}

template <class View, class List>
void OptionsPanel<View, List>::Build() {
    // The next DebugPage::Layout sees the destroyed tool and removes its header and line too.
    if (list->Options().empty()) {
        Owner().Destroy();
        return;
    }
    auto document = templates->Load(viewTemplate);
    auto* rect = Owner().template GetComponent<Platform::RectTransform>();
    const float top = 0.0f;  // views from the top; the authored height is the footer row
    float height = 0.0f;
    for (auto& option : list->Options()) {
        // Injection comes before Init, because InvokableOptionView::Init already needs its
        // template builder.
        auto& object = InstantiateInjected(*container, *templates, document, Owner());
        auto* view = object.template GetComponent<View>();
        auto* viewRect = object.template GetComponent<Platform::RectTransform>();
        if (viewRect) {
            height = viewRect->sizeDelta.y;
            viewRect->anchorMin = {0.0f, 1.0f};
            viewRect->anchorMax = {1.0f, 1.0f};
            viewRect->pivot = {0.5f, 1.0f};
            // Counted before this view is added: at height 80 the first three views sit at 0, -80
            // and -160.
            viewRect->anchoredPosition = {0.0f, -(top + height * static_cast<float>(views.size()))};
        }
        if (view) {
            view->Init(*option);
            views.push_back(view);
        }
    }
    if (rect) rect->sizeDelta.y += height * static_cast<float>(list->Options().size());
    if (footer) {
        // The views were added after the footer, so it is moved behind them and then pinned to the
        // bottom edge.
        footer->Owner().SetSiblingIndex(Owner().Children().size());
        footer->anchorMin = {0.0f, 0.0f};
        footer->anchorMax = {1.0f, 0.0f};
        footer->pivot = {0.5f, 0.0f};
        footer->anchoredPosition = {0.0f, 0.0f};
    }
    if (resetButton) resetClick = resetButton->OnClick().Subscribe([this] { Reset(); });
}

// Build is defined in this source file, so every combination used elsewhere has to be instantiated
// here.
template class OptionsPanel<RuntimeOptionView, Options::RuntimeOptions>;
template class OptionsPanel<ToggleOptionView, Options::ToggleOptions>;
template class OptionsPanel<InvokableOptionView, Options::InvokableOptions>;

}  // namespace Corvid::DebugPanel
