#pragma once
// The level config tab: the current level's config, one line per member.

#include <string>
#include <vector>

#include "level/levels.h"
#include "platform/di.h"
#include "platform/engine.h"

namespace Corvid::DebugPanel {

// One line per public member of the current level's config, the value as indented JSON.
class LevelConfigDebug final : public Platform::Component, public Platform::InjectedByMethod<LevelConfigDebug> {
public:
    std::string lineTemplate = "Templates/Debug/ConfigLine";
    float lineHeight = 30.0f;

    void Inject(Orvane::Levels::ILevelProvider& levels, Platform::TemplateBuilder& templates) {
        this->levels = &levels;
        this->templates = &templates;
    }
    // The lines for one config: name + ": <b>" + JSON + "</b>".
    static std::vector<std::string> Lines(const Orvane::Levels::LevelConfig& config);

protected:
    void Start() override;

private:
    Orvane::Levels::ILevelProvider* levels = nullptr;
    Platform::TemplateBuilder* templates = nullptr;
};

}  // namespace Corvid::DebugPanel
