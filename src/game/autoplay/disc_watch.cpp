/*
 * Measures how a disc turns and finds which sectors will reach the hit axis next. Observe, called
 * once a frame, adds the unwrapped angle and its time to a ring. Speed and Trend fit a line and a
 * parabola to the ring's recent entries, and Observe uses Speed to update direction. Look then
 * follows that direction, probing the live disc with trial rotations.
 */
#include "game/autoplay/disc_watch.h"

#include <cmath>

namespace Orvane::Splotter {
namespace {

constexpr glm::vec3 Up{0.0f, 1.0f, 0.0f};

// The sector the hit axis meets with the disc turned by `degrees` from `pose`.
const HitElement* AtBottom(HitTarget& target, const glm::quat& pose, float degrees) {
    auto& transform = target.GetTransform();
    // The disc itself is turned for the raycast, so its pose must be put back before returning.
    transform.localRotation = glm::angleAxis(glm::radians(degrees), Up) * pose;
    const auto* struck = target.Raycast({target.BottomChartPoint(), glm::normalize(target.TopChartPoint() - target.BottomChartPoint())});
    transform.localRotation = pose;
    return struck;
}

}  // namespace

float YawTurn(const glm::quat& before, const glm::quat& rotation) {
    glm::quat turn = rotation * glm::inverse(before);
    if (turn.w < 0.0f) turn = -turn;  // q and -q are one rotation: take the short way
    // Takes only the part of the turn about Up. A turn of 350 degrees has a negative w, is negated
    // above, and comes out as -10.
    return glm::degrees(2.0f * std::atan2(glm::dot(glm::vec3(turn.x, turn.y, turn.z), Up), turn.w));
}

void DiscWatch::Observe(const HitTarget* observed, const glm::quat& rotation, float frameSeconds) {
    if (observed != target) {
        target = observed;
        clock = 0.0;
        angle = 0.0f;
        // Old samples stay in the array, but a zero count hides them; direction carries over from
        // the previous target.
        count = next = 0;
    } else {
        clock += frameSeconds;
        angle += YawTurn(last, rotation);
    }
    last = rotation;
    seen[next] = {clock, angle};
    next = (next + 1) % seen.size();
    if (count < seen.size()) ++count;
    const float speed = Speed();
    // Below StillSpeed the last direction stays, so a disc that pauses does not flip the order
    // Look reports.
    if (std::abs(speed) >= StillSpeed) direction = speed > 0.0f ? 1.0f : -1.0f;
}

float DiscWatch::Speed() const {
    // A least-squares line through the angles of the last half second: one odd frame does not swing it.
    double n = 0, st = 0, sa = 0, stt = 0, sta = 0;
    for (size_t i = 0; i < count; ++i) {
        // Walks from the newest sample backwards; adding the size first keeps the unsigned index
        // from wrapping below zero.
        const Seen& s = seen[(next + seen.size() - 1 - i) % seen.size()];
        if (clock - s.time > MemorySeconds + 1e-6) break;
        n += 1;
        st += s.time;
        sa += s.angle;
        stt += s.time * s.time;
        sta += s.time * s.angle;
    }
    const double spread = n * stt - st * st;
    // The spread is zero when the samples share one time, which would divide by zero. Angles 0 and
    // 3 at 0 and 0.1 seconds give 0.3 / 0.01, or 30 degrees per second.
    if (n < 2 || spread <= 1e-12) return 0.0f;
    return float((n * sta - st * sa) / spread);
}

DiscWatch::Motion DiscWatch::Trend() const {
    // Least squares of angle = c0 + c1 t + c2 t^2 with t in seconds before now (t <= 0), so c1 is
    // the speed now; the normal equations solved by Cramer's rule.
    double s[5] = {0, 0, 0, 0, 0}, r[3] = {0, 0, 0};
    for (size_t i = 0; i < count; ++i) {
        const Seen& seenAt = seen[(next + seen.size() - 1 - i) % seen.size()];
        const double t = seenAt.time - clock;
        if (-t > MemorySeconds + 1e-6) break;
        double power = 1;
        // Collects the sums of t^0 to t^4 in s, and of the angle times t^0 to t^2 in r.
        for (int k = 0; k < 5; ++k, power *= t) {
            s[k] += power;
            if (k < 3) r[k] += power * seenAt.angle;
        }
    }
    auto det = [](double a, double b, double c, double d, double e, double f, double g, double h, double i) {
        return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    };
    const double d = det(s[0], s[1], s[2], s[1], s[2], s[3], s[2], s[3], s[4]);
    if (s[0] < 3 || std::abs(d) < 1e-18) return {};
    const double c1 = det(s[0], r[0], s[2], s[1], r[1], s[3], s[2], r[2], s[4]) / d;
    const double c2 = det(s[0], s[1], r[0], s[1], s[2], r[1], s[2], s[3], r[2]) / d;
    // Acceleration is the second derivative, twice c2: 30t + 5t^2 gives speed 30 and acceleration
    // 10.
    return {float(c1), float(2.0 * c2)};
}

std::vector<SeenSector> DiscWatch::Look(HitTarget& disc, int ahead) const {
    std::vector<SeenSector> view;
    if (disc.ActiveElements().empty()) return view;
    // A copy, because AtBottom overwrites localRotation during each look.
    const glm::quat pose = disc.GetTransform().localRotation;
    const HitElement* bottom = AtBottom(disc, pose, 0.0f);
    // Steps back to the bottom sector's trailing edge, at most 180 degrees. If looks at -2, -4 and
    // -6 still meet it and -8 does not, from ends at -6 and the edge is put halfway, at -7.
    float from = 0.0f;
    while (from > -180.0f && AtBottom(disc, pose, direction * (from - LookStep)) == bottom) from -= LookStep;
    view.push_back({bottom, from - LookStep / 2, LookStep / 2});
    // Stops short of a full turn by the part already walked backwards, so the bottom sector is not
    // listed again at the end.
    for (float along = LookStep; along < 360.0f + from; along += LookStep) {
        const HitElement* element = AtBottom(disc, pose, direction * along);
        if (element == view.back().element) {
            view.back().to = along + LookStep / 2;
            continue;
        }
        // Checked only when a new sector appears, so the last one kept has its full extent; with
        // ahead at 2 the view holds up to three sectors.
        if (int(view.size()) > ahead) break;
        view.push_back({element, along - LookStep / 2, along + LookStep / 2});
    }
    return view;
}

}  // namespace Orvane::Splotter
