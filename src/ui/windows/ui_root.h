#pragma once
// The places windows go: each scene with UI puts one UiRoot per root type, naming the parent of its
// windows, the parent of its pop-ups and the template of the dimming background drawn behind a window.

#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/canvas.h"
#include "platform/di.h"
#include "platform/engine.h"

namespace Corvid::Ui {

enum class UiRootType { Global = 0, Local = 1 };

void from_json(const nlohmann::json& j, UiRootType& type);  // by name; an unknown one reads as Global
void to_json(nlohmann::json& j, UiRootType type);

std::string ToString(UiRootType type);  // "Global", "Local"

class UiRoot final : public Platform::Component, public Platform::InjectedByMethod<UiRoot> {
public:
    Platform::GameObject* windowsParent = nullptr;
    Platform::GameObject* popUpsParent = nullptr;
    UiRootType type = UiRootType::Local;
    std::string back;  // template path of the background

    void Inject(const Platform::TemplateBuilder& templateBuilder) { templates = &templateBuilder; }

    // A new background from `back` under `parent`.
    Platform::GameObject& SpawnBackground(Platform::GameObject& parent) const;

private:
    const Platform::TemplateBuilder* templates = nullptr;
};

// The dimming background: its first click runs ClickAction (when set); later clicks do nothing.
class UiBackground final : public Platform::Component {
public:
    Platform::Button* button = nullptr;  // taken from its own object when it wakes
    Platform::Image* image = nullptr;    // likewise
    bool clicked = false;
    std::function<void()> ClickAction;

    void Click();
    // Invisible, yet it still catches the clicks behind a window.
    void MakeTransparent();

protected:
    void Awake() override;

private:
    Platform::Connection clickConnection;
};

}  // namespace Corvid::Ui
