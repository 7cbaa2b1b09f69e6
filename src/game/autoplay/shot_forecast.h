#pragma once
// What the front ball would do if it were fired now. The ball takes a while to reach the disc and
// the disc turns meanwhile, so a shot is judged by the sector that will stand at the bottom when
// the ball arrives: the disc's turn over the last frame, carried on for the flight. Read from the
// game's own state and rule book; nothing here changes the game.

#include <glm/gtc/quaternion.hpp>

#include <initializer_list>

#include "game/config/splotter_config.h"
#include "game/hits/bullets_colors.h"
#include "game/hits/hit_resolver.h"
#include "game/level_view/level_view.h"

namespace Orvane::Splotter {

// The turn from `before` to `after` (one frame of `frameSeconds`, about the parent's axes) carried
// on at the same rate for `seconds`. Poses are compared as rotations: a pose and its negation are
// the same one.
glm::quat CarryOnTurn(const glm::quat& before, const glm::quat& after, float frameSeconds, float seconds);

class ShotForecast {
public:
    // The shot's arrival is only known to a frame or so (the ball's last step, the weapon's own
    // frame): a frame either side let a ball fired at a sector's trailing edge strike the next one.
    static constexpr int SureFrames = 3;

    ShotForecast(ILevelViewProvider& views, IBulletsColorProvider& colors, IHitResolver& rules)
        : views(views), colors(colors), rules(rules) {}

    // Once a frame, after it: the disc's pose now and how long the frame took.
    void Observe(float frameSeconds);

    // A level with a target and a loaded, ready weapon.
    bool CanFire() const;
    // No sector left in play: any shot does.
    bool Bare() const;

    // The outcome of a shot fired `delaySeconds` from now. Only when CanFire().
    HitResult Outlook(float delaySeconds) const;
    // True when the shot does one of `wanted` for every arrival from SureFrames early to SureFrames
    // late, so a sector edge passing by does not decide it. Only when CanFire().
    bool Sure(std::initializer_list<HitResult> wanted, float delaySeconds) const;
    // Sure of a mix that changes the sector's colour: the overlapping colour on an empty sector
    // mixes into the same empty sector, a ball spent for nothing.
    bool SureOfAChange(float delaySeconds) const;

private:
    HitResult OutlookAfter(float seconds, bool changeOnly = false) const;

    ILevelViewProvider& views;
    IBulletsColorProvider& colors;
    IHitResolver& rules;
    const HitTarget* observed = nullptr;  // the target the poses below belong to
    glm::quat previous{1, 0, 0, 0};       // the disc's pose a frame ago
    glm::quat latest{1, 0, 0, 0};         // its pose at the last Observe
    float frameSeconds = 1.0f / 60.0f;
};

}  // namespace Orvane::Splotter
