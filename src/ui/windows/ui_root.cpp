/*
 * Spawns the dimming background drawn behind a window and handles its click, and converts root
 * types to and from their names. The background subscribes to its button when it wakes, while
 * ClickAction is read only at the click, so it may be assigned after waking.
 */
#include "ui/windows/ui_root.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace Corvid::Ui {

void from_json(const nlohmann::json& j, UiRootType& type) { type = j == "Local" ? UiRootType::Local : UiRootType::Global; }
void to_json(nlohmann::json& j, UiRootType type) { j = ToString(type); }

std::string ToString(UiRootType type) { return type == UiRootType::Global ? "Global" : "Local"; }

Platform::GameObject& UiRoot::SpawnBackground(Platform::GameObject& parent) const {
    if (!templates) throw std::logic_error("UiRoot " + Owner().Name() + " was not injected and cannot spawn a background");
    return templates->Instantiate(std::string_view(back), *parent.OwnerScene(), &parent);
}

void UiBackground::Awake() {
    button = Owner().GetComponent<Platform::Button>();
    image = Owner().GetComponent<Platform::Image>();
    if (button) clickConnection = button->OnClick().Subscribe([this] { Click(); });
}

void UiBackground::Click() {
    if (clicked) return;
    // Set before ClickAction runs, so a click raised from inside that call is ignored too.
    clicked = true;
    if (ClickAction) ClickAction();
}

void UiBackground::MakeTransparent() {
    // Without an image, or before Awake has found it, this changes nothing.
    if (image) image->color = glm::vec4(0.0f);
}

}  // namespace Corvid::Ui
