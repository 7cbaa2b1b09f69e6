#pragma once
// The ball-colour queue as the weapon, the completion checker and the colour indicators see it:
// the colours waiting (`colors`) and the colours loaded in the weapon (active, front first).

#include <string>
#include <vector>

#include "platform/util.h"

namespace Orvane::Splotter {

class IBulletsColorProvider {
public:
    virtual ~IBulletsColorProvider() = default;

    virtual std::vector<std::string> ActiveColors() const = 0;  // loaded in the weapon, front first
    virtual std::vector<std::string> WaitingColors() const = 0;  // not loaded yet, next first
    virtual int WaitingCount() const = 0;                       // colours waiting behind the loaded ones
    // Per-frame readers ask these instead of copying the list.
    virtual int ActiveCount() const { return static_cast<int>(ActiveColors().size()); }
    virtual std::string FrontActiveColor() const {  // "" when none is loaded
        auto colors = ActiveColors();
        return colors.empty() ? std::string() : colors.front();
    }

    Platform::Sink<> ColorsQueueEnded() { return colorsQueueEnded; }     // a shot left the weapon with no loaded colour
    Platform::Sink<> ActiveColorsSetup() { return activeColorsSetup; }    // the weapon was loaded at level start
    Platform::Sink<> ActiveColorsChanged() { return activeColorsChanged; }  // after every shot's colour was used up

    // At level preparation: the queue becomes the level's ball colours, nothing is loaded.
    virtual void Setup() = 0;
    // Moves the first `count` waiting colours into the weapon and returns them; more than are waiting
    // is an error.
    virtual std::vector<std::string> GetColors(int count) = 0;
    // The next waiting colour, now loaded; "" when none is waiting.
    virtual std::string GetNextColor() = 0;
    // Drops the colour just fired and balances the generated colours against the disc.
    virtual void UseCurrentColor() = 0;
    // A colour on the disc or in the queue that is neither "any" nor "white"; "white" at worst.
    virtual std::string GetActiveColor() const = 0;
protected:  // raised by the implementation
    Platform::Event<> colorsQueueEnded;
    Platform::Event<> activeColorsSetup;
    Platform::Event<> activeColorsChanged;
};

}  // namespace Orvane::Splotter
