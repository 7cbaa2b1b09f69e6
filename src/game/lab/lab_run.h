#pragma once
// The lab as the program sees it: what the program asks of the lab for a run, and the read-only
// questions a solver run asks the game in play (LabProbe in lab_probe.h answers them).

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

#include <cstdint>
#include <optional>

namespace Orvane::Levels {
enum class LevelState : int;  // level/levels.h
}

namespace Orvane::Splotter::Lab {

class ILabProbe {
public:
    virtual ~ILabProbe() = default;
    virtual Levels::LevelState State() const = 0;
    virtual bool Ready() const = 0;           // a tap now fires a ball
    virtual long Hits() const = 0;            // resolved hits (HitProcessed) so far
    virtual int AuthoredLevels() const = 0;   // tutorials and main entries of the level order
    // What a ball arriving now would do: the struck sector's place among the sectors in play and the
    // rule book's result, in one number; -1 when nothing would be struck. Asks the real target and
    // rules, so it may draw from the game's random source: only for a copy that is thrown away.
    virtual int ArrivalNow() const = 0;
    virtual glm::quat DiscPose() const = 0;   // the target's rotation now
    virtual glm::vec2 TapPoint() const = 0;   // a point of the play field that no UI covers
    // The sectors in play (colour, size, raised) and the balls loaded and waiting, as one number:
    // two decision points with the same key differ only in the disc's turn and the clock.
    virtual std::uint64_t PlayKey() const = 0;
    // Where to tap to close a window that holds the level's start (a tutorial), once it takes taps.
    virtual std::optional<glm::vec2> BlockingWindowButton() const = 0;
};

// What the program asks of the lab for this run; bound by the program's assembly.
struct LabRun {
    bool ledger = false;                 // list the levels that end without the bot (a replay)
    bool probe = false;                  // a solver run: make the probe, block saving
    ILabProbe* published = nullptr;      // the probe, once the container made it
};

}  // namespace Orvane::Splotter::Lab
