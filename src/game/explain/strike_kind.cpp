/*
 * Sorts a strike by its result, except that turning a coloured sector white overrides both a
 * destroy and a mix.
 */
#include "game/explain/strike_kind.h"

namespace Orvane::Splotter {

StrikeKind StrikeKindOf(const SectorStruck& struck) {
    // A sector that was white already does not count: destroying it stays a Destroy.
    const bool whitened = struck.NewColor == SplotterConstants::EmptyColor && struck.SectorColor != SplotterConstants::EmptyColor;
    switch (struck.result) {
        case HitResult::Destroy: return whitened ? StrikeKind::Discolour : StrikeKind::Destroy;
        case HitResult::Mix: return whitened ? StrikeKind::Discolour : StrikeKind::Mix;
        case HitResult::Divide: return StrikeKind::Divide;
        case HitResult::Push: return StrikeKind::Push;
        case HitResult::Fail: return StrikeKind::Fail;
    }
    return StrikeKind::Destroy;
}

}  // namespace Orvane::Splotter
