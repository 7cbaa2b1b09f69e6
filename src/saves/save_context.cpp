/*
 * Keeps the reasons for blocking as a list that may hold duplicates. Disabling appends a reason,
 * enabling removes one match, and saving stays blocked until the list is empty.
 */
#include "saves/save_context.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/log.h"

namespace Corvid::Saves {

std::string ToString(SaveBlockingContext context) {
    switch (context) {
        case SaveBlockingContext::Initial: return "Initial";
        case SaveBlockingContext::Tutorial: return "Tutorial";
        case SaveBlockingContext::Reloading: return "Reloading";
        case SaveBlockingContext::Debug: return "Debug";
    }
    // Reached for values outside the enumeration, which print as their number.
    return std::to_string(static_cast<int>(context));
}

bool SaveContext::IsBlockedBy(SaveBlockingContext context) const {
    return std::find(blockers.begin(), blockers.end(), context) != blockers.end();
}

void SaveContext::ApplyBehaviour(SaveBehaviour behaviour, SaveBlockingContext context) {
    if (behaviour == SaveBehaviour::SaveDisabled) {
        // Not deduplicated: Tutorial disabled twice needs two enables before it stops blocking.
        blockers.push_back(context);
    } else if (behaviour == SaveBehaviour::SaveEnabled) {
        auto it = std::find(blockers.begin(), blockers.end(), context);
        if (it == blockers.end()) {
            Platform::Log::Error(fmt::format("trying to remove {0} blocking context when it wasn't blocking!", ToString(context)));
            return;
        }
        blockers.erase(it);
    }
}

}  // namespace Corvid::Saves
