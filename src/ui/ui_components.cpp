/*
 * Lists the faders and widgets that can be created by name, and ties each authored field name to a
 * C++ member. The code only fills the registry it is given: it creates no component and keeps no
 * state. The two slide faders share a template helper because their fields are the same; the
 * others are registered one by one.
 */
#include "ui/ui_components.h"

#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "ui/faders/bump_cross_fader.h"
#include "ui/faders/clouds/clouds_fader.h"
#include "ui/faders/clouds/clouds_transition.h"
#include "ui/faders/slide_faders.h"
#include "ui/faders/ui_fader.h"
#include "ui/widgets/animated_value.h"
#include "ui/widgets/notification_icon.h"
#include "ui/widgets/one_click_button.h"
#include "ui/widgets/pulse.h"
#include "ui/widgets/safe_area_scaler.h"
#include "ui/widgets/slide_out_rectangle.h"
#include "ui/widgets/smart_hint_button.h"

namespace Corvid::Ui {

namespace {

// For BottomUpFader, &T::invert has the type of a SlideFader member, because the field is declared
// there. The casts turn it into a BottomUpFader member, a conversion the language allows from base
// to derived.
template <class T>
void RegisterSlideFader(Platform::ComponentRegistry& registry, const std::string& type) {
    // The fields live on the shared base; the registry wants members of T itself.
    registry.Register<T>(type)
        .Field("invert", static_cast<bool T::*>(&T::invert))
        .Field("duration", static_cast<float T::*>(&T::duration))
        .Field("delta", static_cast<int T::*>(&T::delta));
}

}  // namespace

// The quoted names are what authored data refers to, apart from the C++ names, so changing one
// means changing the data that uses it.
void RegisterWidgetComponents(Platform::ComponentRegistry& registry) {
    using namespace Faders;
    registry.Register<DefaultFader>("DefaultFader");
    // Both slide faders take the same three fields and differ only in the axis their constructors
    // fix.
    RegisterSlideFader<BottomUpFader>(registry, "BottomUpFader");
    RegisterSlideFader<RightLeftFader>(registry, "RightLeftFader");
    // The canvasGroup reference may be left out: on waking, the fader then takes the group on its
    // own object or adds one.
    registry.Register<BumpCrossFader>("BumpCrossFader")
        .Field("scale", &BumpCrossFader::scale)
        .Field("time", &BumpCrossFader::time)
        .Field("unscaled", &BumpCrossFader::unscaled)
        .Ref("canvasGroup", &BumpCrossFader::canvasGroup);
    // There is no reference to the clouds here, as the fader looks for a CloudsTransition in its
    // scene when it wakes.
    registry.Register<Clouds::CloudsFader>("CloudsFader").Field("duration", &Clouds::CloudsFader::duration);
    // The key is the parameter that Show and Hide set, so whatever reads the clouds' state must
    // ask for the same name.
    registry.Register<Clouds::CloudsTransition>("CloudsTransition").Field("key", &Clouds::CloudsTransition::key);

    registry.Register<AnimatedValue>("AnimatedValue")
        .Field("amount", &AnimatedValue::amount)
        .Field("curValue", &AnimatedValue::curValue)
        .Field("speed", &AnimatedValue::speed)
        .Ref("text", &AnimatedValue::text);
    registry.Register<Orvane::Shared::Ui::Components::NotificationIcon>("NotificationIcon");
    registry.Register<SmartHintButton>("SmartHintButton")
        .ObjectRef("hintObject", &SmartHintButton::hintObject)
        .Field("moveOffset", &SmartHintButton::moveOffset)
        .Field("moveDuration", &SmartHintButton::moveDuration);
    registry.Register<Pulse>("Pulse").Field("size", &Pulse::size).Field("period", &Pulse::period);
    // The cast makes OneClickButton the member's class, as in the slide fader helper.
    registry.Register<OneClickButton>("OneClickButton").Field("interactable", static_cast<bool OneClickButton::*>(&OneClickButton::interactable));

    using Orvane::Shared::Tools::Ui::SlideOutRectangle;
    registry.Register<SlideOutRectangle>("SlideOutRectangle")
        .Ref("slidingBody", &SlideOutRectangle::slidingBody)
        .Field("slidingDirection", &SlideOutRectangle::slidingDirection)
        .Field("isActiveAtStartup", &SlideOutRectangle::isActiveAtStartup)
        .Field("defaultSlidingDuration", &SlideOutRectangle::defaultSlidingDuration)
        .Field("defaultToggleDuration", &SlideOutRectangle::defaultToggleDuration)
        .Field("normalizedSlidingPart", &SlideOutRectangle::normalizedSlidingPart)
        .Field("additionalSlideValue", &SlideOutRectangle::additionalSlideValue)
        .Field("slidingEaseType", &SlideOutRectangle::slidingEaseType);
    // The authored name is "Panel" with a capital, unlike the other field names here.
    registry.Register<Orvane::Ui::SafeAreaScaler>("SafeAreaScaler").Ref("Panel", &Orvane::Ui::SafeAreaScaler::Panel);
}

}  // namespace Corvid::Ui
