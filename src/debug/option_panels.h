#pragma once
// The tools that list one kind of debug option each, and the views of one option.
//
// A panel with an empty list removes itself. Otherwise it makes one view per option from its view
// template, stacks them under itself, grows by the template's height per option and moves its
// footer to the end.

#include <string>
#include <vector>

#include "debug_options/debug_options.h"
#include "platform/canvas.h"
#include "platform/di.h"
#include "platform/engine.h"

namespace Corvid::DebugPanel {

namespace Options = Corvid::DebugOptions;

// "{0:F}" and "{0:F2}": two decimals.
std::string FormatOptionValue(float value);

class RuntimeOptionView final : public Platform::Component {
public:
    Platform::Text* nameLabel = nullptr;
    Platform::Text* minLabel = nullptr;
    Platform::Text* maxLabel = nullptr;
    Platform::Text* valueLabel = nullptr;
    Platform::Slider* slider = nullptr;
    Platform::RectTransform* fill = nullptr;

    void Init(Options::RuntimeOption& option);
    void Reset();

private:
    Options::RuntimeOption* option = nullptr;
    Platform::Connection changed;
};

// The platform draws no animator: the toggle's own graphic shows "On" and "Off".
class ToggleOptionView final : public Platform::Component {
public:
    Platform::Text* nameLabel = nullptr;
    Platform::Toggle* toggle = nullptr;
    Platform::Text* stateLabel = nullptr;
    Platform::Image* stateBackground = nullptr;
    glm::vec4 onColor{0.24f, 0.48f, 0.35f, 1.0f};
    glm::vec4 offColor{0.17f, 0.21f, 0.31f, 1.0f};

    void Init(Options::ToggleOption& option);
    void Reset();

private:
    void Show(bool on);
    Options::ToggleOption* option = nullptr;
    Platform::Connection changed;
};

class InvokableOptionView final : public Platform::Component, public Platform::InjectedByMethod<InvokableOptionView> {
public:
    Platform::Text* nameLabel = nullptr;
    Platform::RectTransform* buttonsParent = nullptr;
    std::string buttonTemplate = "Templates/Debug/OptionButton";

    void Inject(Platform::TemplateBuilder& templates) { this->templates = &templates; }
    void Init(Options::InvokableOption& option);
    void Reset() {}

private:
    Platform::TemplateBuilder* templates = nullptr;
    std::vector<Platform::Connection> clicks;
};

// One panel per option kind: View is the view class, List the option list it shows.
template <class View, class List>
class OptionsPanel final : public Platform::Component, public Platform::InjectedByMethod<OptionsPanel<View, List>> {
public:
    std::string viewTemplate;
    Platform::RectTransform* footer = nullptr;
    Platform::Button* resetButton = nullptr;

    void Inject(List& options, Platform::TemplateBuilder& templateBuilder, Platform::DiContainer& diContainer) {
        list = &options;
        templates = &templateBuilder;
        container = &diContainer;
    }
    void Reset() {
        for (auto* view : views) view->Reset();
    }
    const std::vector<View*>& Views() const { return views; }

protected:
    void Start() override { Build(); }
    void OnDestroy() override { resetClick.Disconnect(); }

private:
    void Build();

    List* list = nullptr;
    Platform::TemplateBuilder* templates = nullptr;
    Platform::DiContainer* container = nullptr;
    std::vector<View*> views;
    Platform::Connection resetClick;
};

using RuntimeOptionsPanel = OptionsPanel<RuntimeOptionView, Options::RuntimeOptions>;
using ToggleOptionsPanel = OptionsPanel<ToggleOptionView, Options::ToggleOptions>;
using InvokableOptionsPanel = OptionsPanel<InvokableOptionView, Options::InvokableOptions>;

}  // namespace Corvid::DebugPanel
