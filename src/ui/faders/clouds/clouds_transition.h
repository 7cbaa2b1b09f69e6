#pragma once
// The full-screen clouds in a scene. They are driven by one boolean animation parameter, `key`;
// the platform has no animator component, so the parameter state is kept here for whatever plays
// the clouds (and tests) to read.

#include <map>
#include <string>
#include <string_view>

#include "platform/engine.h"

namespace Corvid::Ui::Faders::Clouds {

class CloudsTransition final : public Platform::Component {
public:
    std::string key = "CloudTransitionFX";  // the parameter Show and Hide drive

    void Show() { parameters[key] = true; }
    void Hide() { parameters[key] = false; }

    // A boolean parameter's value; false until first set.
    bool GetBool(std::string_view name) const {
        auto it = parameters.find(name);
        return it != parameters.end() && it->second;
    }

private:
    std::map<std::string, bool, std::less<>> parameters;
};

}  // namespace Corvid::Ui::Faders::Clouds
