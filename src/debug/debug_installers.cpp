/*
 * Wires the debug tools into the container and tells the component registry how to build them from
 * templates and the scene. The installers bind shared objects and hand out initializers, whose
 * Prepare adds the options, overlay switches and hot keys. A controller is where a switch and a
 * view meet: the switch writes to it, while the panel or overlay signs in with SetInstance, signs
 * out with Forget and takes the value in ApplyValue. The strings given to the registry are the
 * names the documents use, so renaming one here means renaming it in those documents too.
 */
#include "debug/debug_installers.h"

#include "debug/button.h"
#include "debug/level_hot_keys.h"
#include "debug/option_panels.h"
#include "debug/overlay_options.h"
#include "debug/panel.h"
#include "debug/panel_options.h"
#include "debug/overlays.h"
#include "debug/tabs/haptics_tester.h"
#include "debug/tabs/level_buttons.h"
#include "debug/tabs/level_chooser.h"
#include "debug/tabs/level_config_view.h"
#include "debug/tabs/quality_selector.h"
#include "debug/tabs/save_reset.h"
#include "debug/tabs/wallet_editor.h"
#include "platform/canvas.h"

namespace Corvid::DebugPanel {

using namespace DebugOptions;

std::shared_ptr<IModuleInitializer> DebugPanelInstaller::ModuleInitializer() { return std::make_shared<PanelOptions>(); }

void DebugPanelInstaller::InstallBindings() {
    // The three lists have to be single: options are added at start-up, while an OptionsPanel
    // reads its list only once the panel is open, and it must find the same object.
    Container().Bind<RuntimeOptions>().AsSingle();
    Container().Bind<ToggleOptions>().AsSingle();
    Container().Bind<InvokableOptions>().AsSingle();
    // Outlives the panel, which is made anew for each opening: DebugPanel::Start registers the new
    // instance and OnDestroy takes it out again.
    Container().Bind<DebugPanelAlphaController>().AsSingle();
    Container().Bind<DebugButtonVisibilityController>().AsSingle();
    Container().Bind<DebugLastTabStore>().AsSingle();
    Container().Bind<IDebugPanelFactory, DebugPanelFactoryProxy>().AsSingle();
    // Loaded from settings instead of being built empty. from_json in panel.cpp reads its ids,
    // which give the tabs their labels and order.
    Container().Bind<DebugTabSettings>().FromResourceSettings();
    Container().Bind<DebugOptionsRouter>().AsSingle();
}

void DebugPanelInstaller::RegisterComponents(Platform::ComponentRegistry& registry, const ComponentParts&) const {
    RegisterDebugComponents(registry);
}

// The new object holds null pointers until Inject has run; Prepare uses them unchecked, so
// injection has to come first.
std::shared_ptr<IModuleInitializer> DebugInstaller::ModuleInitializer() { return std::make_shared<OverlayOptions>(); }

void DebugInstaller::InstallBindings() {
    // Single, because OverlayOptions and the overlay each get the controller from the container;
    // with two instances a switch would never reach its overlay. Where these are not bound, the
    // overlay's TryResolve finds nothing and its Awake destroys the object.
    Container().Bind<FpsPanelVisibilityController>().AsSingle();
    Container().Bind<DeviceInfoPanelVisibilityController>().AsSingle();
}

std::shared_ptr<IModuleInitializer> LevelBasedDebugInstaller::ModuleInitializer() { return std::make_shared<LevelHotKeys>(); }

namespace {

// The three option panels are instances of one class template with the same members, so one
// function registers them all; only the type name differs.
template <class Panel>
void RegisterOptionsPanel(Platform::ComponentRegistry& registry, const char* type) {
    registry.Register<Panel>(type)
        .Field("viewTemplate", &Panel::viewTemplate)
        .Ref("footer", &Panel::footer)
        .Ref("resetButton", &Panel::resetButton);
}

}  // namespace

void RegisterDebugComponents(Platform::ComponentRegistry& registry) {
    // ReadToolTemplate in panel.cpp looks for the same type name and the same three keys in the
    // raw document, before any object exists, so both places have to change together.
    registry.Register<DebugComponent>("DebugComponent")
        .Field("tabId", &DebugComponent::tabId)
        .Field("priority", &DebugComponent::priority)
        .Field("needToShow", &DebugComponent::needToShow);
    registry.Register<DebugComponentHeader>("DebugComponentHeader").Ref("label", &DebugComponentHeader::label);
    registry.Register<DebugTab>("DebugTab")
        .Ref("TabButton", &DebugTab::TabButton)
        .Ref("TabLabel", &DebugTab::TabLabel)
        .Ref("background", &DebugTab::background)
        .Field("activeColor", &DebugTab::activeColor)
        .Field("disabledColor", &DebugTab::disabledColor);
    // headerPrefab and separationLine are template names, loaded by DebugPage::AddTool for each
    // tool, and so are plain fields, not references.
    registry.Register<DebugPage>("DebugPage")
        .Field("headerPrefab", &DebugPage::headerPrefab)
        .Field("separationLine", &DebugPage::separationLine)
        .Ref("content", &DebugPage::content)
        .Field("spacing", &DebugPage::spacing);
    // The order of tabs matters: tab i shows ids[i], and the remembered tab is stored as that
    // index.
    registry.Register<DebugPanel>("DebugPanel")
        .RefList("tabs", &DebugPanel::tabs)
        .Ref("debugPage", &DebugPanel::debugPage)
        .Ref("canvasGroup", &DebugPanel::canvasGroup)
        .Ref("closeButton", &DebugPanel::closeButton);
    // Has to be the rect that DebugPage::Layout sizes, since ScrollTo takes its scroll range from
    // the height of this content.
    registry.Register<DebugScrollArea>("DebugScrollArea").Ref("content", &DebugScrollArea::content);
    registry.Register<DebugPanelRoot>("DebugPanelRoot");
    registry.Register<DebugButton>("DebugButton")
        .Ref("canvasGroup", &DebugButton::canvasGroup)
        .Ref("button", &DebugButton::button);

    // RuntimeOptionView::Init checks the labels and the slider for null, so a template can do
    // without any of them; without the slider the value is shown but can't be changed.
    registry.Register<RuntimeOptionView>("RuntimeOptionView")
        .Ref("nameLabel", &RuntimeOptionView::nameLabel)
        .Ref("minLabel", &RuntimeOptionView::minLabel)
        .Ref("maxLabel", &RuntimeOptionView::maxLabel)
        .Ref("valueLabel", &RuntimeOptionView::valueLabel)
        .Ref("slider", &RuntimeOptionView::slider)
        .Ref("fill", &RuntimeOptionView::fill);
    registry.Register<ToggleOptionView>("ToggleOptionView")
        .Ref("nameLabel", &ToggleOptionView::nameLabel)
        .Ref("toggle", &ToggleOptionView::toggle)
        .Ref("stateLabel", &ToggleOptionView::stateLabel)
        .Ref("stateBackground", &ToggleOptionView::stateBackground)
        .Field("onColor", &ToggleOptionView::onColor)
        .Field("offColor", &ToggleOptionView::offColor);
    // Without buttonsParent the buttons are placed directly under the view's own object.
    registry.Register<InvokableOptionView>("InvokableOptionView")
        .Ref("nameLabel", &InvokableOptionView::nameLabel)
        .Ref("buttonsParent", &InvokableOptionView::buttonsParent)
        .Field("buttonTemplate", &InvokableOptionView::buttonTemplate);
    RegisterOptionsPanel<RuntimeOptionsPanel>(registry, "RuntimeOptionsPanel");
    RegisterOptionsPanel<ToggleOptionsPanel>(registry, "ToggleOptionsPanel");
    RegisterOptionsPanel<InvokableOptionsPanel>(registry, "InvokableOptionsPanel");

    registry.Register<ChooseLevelDebug>("ChooseLevelDebug")
        .Ref("currentLabel", &ChooseLevelDebug::currentLabel)
        .Ref("chosenLabel", &ChooseLevelDebug::chosenLabel)
        .Ref("lessButton", &ChooseLevelDebug::lessButton)
        .Ref("moreButton", &ChooseLevelDebug::moreButton)
        .Ref("moveButton", &ChooseLevelDebug::moveButton);
    registry.Register<LevelConfigDebug>("LevelConfigDebug")
        .Field("lineTemplate", &LevelConfigDebug::lineTemplate)
        .Field("lineHeight", &LevelConfigDebug::lineHeight);
    registry.Register<LevelDebug>("LevelDebug")
        .Ref("completeButton", &LevelDebug::completeButton)
        .Ref("restartButton", &LevelDebug::restartButton)
        .Ref("failButton", &LevelDebug::failButton);
    registry.Register<WalletDebug>("WalletDebug")
        .Field("lineTemplate", &WalletDebug::lineTemplate)
        .Field("lineHeight", &WalletDebug::lineHeight);
    registry.Register<ResetSavesDebugComponent>("ResetSavesDebugComponent")
        .Ref("resetAllButton", &ResetSavesDebugComponent::resetAllButton)
        .Ref("resetAllAndQuitButton", &ResetSavesDebugComponent::resetAllAndQuitButton)
        .Ref("resetPrefsButton", &ResetSavesDebugComponent::resetPrefsButton)
        .Ref("resetSaveButton", &ResetSavesDebugComponent::resetSaveButton)
        .Ref("quitButton", &ResetSavesDebugComponent::quitButton);
    registry.Register<HapticsDebug>("HapticsDebug")
        .Ref("selectedLabel", &HapticsDebug::selectedLabel)
        .Ref("nextButton", &HapticsDebug::nextButton)
        .Ref("playButton", &HapticsDebug::playButton);
    registry.Register<QualityDebug>("QualityDebug")
        .Ref("selectedLabel", &QualityDebug::selectedLabel)
        .Ref("nextButton", &QualityDebug::nextButton)
        .Ref("applyButton", &QualityDebug::applyButton);
    // label is declared in the base DebugOverlay, so &FpsPanel::label has the type of a base
    // member; the Text argument is spelled out for that reason. The overlays are registered with
    // the panel's components, not by DebugInstaller, so the scene can name them even where their
    // controllers are not bound.
    registry.Register<FpsPanel>("FpsPanel")
        .ObjectRef("target", &FpsPanel::target)
        .Ref<Platform::Text>("label", &FpsPanel::label);
    registry.Register<DeviceInfoPanel>("DeviceInfoPanel")
        .ObjectRef("target", &DeviceInfoPanel::target)
        .Ref<Platform::Text>("label", &DeviceInfoPanel::label);
}

}  // namespace Corvid::DebugPanel
