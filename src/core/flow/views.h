#pragma once
// Small views: the animated loading dots, the build version labels and the stored on/off switch.

#include <memory>
#include <string>
#include <vector>

#include "platform/async/routine.h"
#include "platform/canvas/canvas.h"
#include "platform/engine/game_object.h"
#include "platform/prefs/local_stored_value.h"

namespace Corvid::Flow {

// Cycles the text through 0..maxDotsCount visible dots; invisible dots keep its width constant.
class LoadingAnimation final : public Platform::Component {
public:
    static constexpr const char* InvisibleDot = "<color=#00000000>.</color>";

    Platform::Text* loadingText = nullptr;
    float animationDelay = 0.5f;
    int maxDotsCount = 2;

    std::string GenerateDotsString(int count) const;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    Platform::Routine Animate();

    std::string baseText;
    Platform::RoutineRunner routines;
};

// Shows "v" + the application's version.
class BuildVersionView final : public Platform::Component {
public:
    Platform::Text* buildVersion = nullptr;

protected:
    void Awake() override;
};

// Shows `prefix` + the application's version in the Text on its own object, if there is one.
class VersionIndicator final : public Platform::Component {
public:
    std::string prefix = "v";

protected:
    void Awake() override;
};

// A button that switches a list of objects on and off and remembers the choice under
// "Switcher" + id. With onlyInDebug it just hides the list and itself, and stores nothing.
class EnableSwitcher final : public Platform::Component {
public:
    std::string id;
    bool onlyInDebug = false;
    std::vector<Platform::GameObject*> listToSwitch;

    void Toggle();  // to the opposite of the first listed object's own active flag
    void SwitchTo(bool value);
    bool IsEnabled() const { return isEnabled && isEnabled->Value(); }

protected:
    void Start() override;

private:
    std::unique_ptr<Corvid::Utils::LocalStoredValue<bool>> isEnabled;
    Platform::Connection click;
};

}  // namespace Corvid::Flow
