// The autoplay forecast's extrapolation of the disc's turn: the last frame's turn, carried on.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "game/autoplay/shot_forecast.h"

namespace {

glm::quat AboutZ(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)); }

// The signed angle about z that `q` turns by, in degrees, in (-180, 180].
float DegreesAboutZ(const glm::quat& q) {
    glm::vec3 x = q * glm::vec3(1, 0, 0);
    return glm::degrees(std::atan2(x.y, x.x));
}

TEST(CarryOnTurn, CarriesTheLastFramesTurnOnAtItsRate) {
    struct Case {
        const char* what;
        glm::quat before, after;
        float frameSeconds, seconds, expectedDegrees;
    };
    const Case cases[] = {
        {"ten frames ahead", AboutZ(10), AboutZ(12), 0.1f, 1.0f, 20.0f},
        {"backwards", AboutZ(40), AboutZ(37), 1.0f / 60, 4.0f / 60, -12.0f},
        {"a long frame turns more per frame, not per second", AboutZ(0), AboutZ(6), 0.05f, 0.1f, 12.0f},
        {"standing still", AboutZ(90), AboutZ(90), 1.0f / 60, 1.0f, 0.0f},
        // Past half a turn a pose may come back as the other quaternion of the same rotation.
        {"the pose's sign flips between frames", AboutZ(179), -AboutZ(181), 1.0f / 60, 5.0f / 60, 10.0f},
        {"the sign flips backwards", -AboutZ(181), AboutZ(179), 1.0f / 60, 5.0f / 60, -10.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(DegreesAboutZ(Orvane::Splotter::CarryOnTurn(c.before, c.after, c.frameSeconds, c.seconds)), c.expectedDegrees, 1e-2f);
    }
}

}  // namespace
