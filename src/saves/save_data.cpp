/*
 * Settles two saves by successive checks: errors, missing content, then metadata. Each early
 * return narrows what the later lines must handle.
 */
#include "saves/save_data.h"

namespace Corvid::Saves {

ConflictSolveResult AutoConflictSolver::Solve(const SaveData& local, const SaveData& remote) const {
    if (local.HasErrors && remote.HasErrors) return {ConflictSolveStatus::BothCorrupted, std::nullopt};
    if (local.IsEmpty() && remote.IsEmpty()) return {ConflictSolveStatus::BothEmpty, std::nullopt};
    auto solved = [](const SaveData& d) { return ConflictSolveResult{ConflictSolveStatus::Solved, d}; };
    if (local.IsEmpty()) return solved(remote);
    if (remote.IsEmpty()) return solved(local);
    // Both models exist from here on, since IsEmpty is true for an absent one.
    auto& localMeta = local.Result->Meta;
    auto& remoteMeta = remote.Result->Meta;
    if (!localMeta) return solved(remote);
    // With equal metadata the later timestamp wins, and a tie keeps local.
    if (remoteMeta && localMeta->IsEqualTo(*remoteMeta))
        return solved(remote.Result->Header.SaveTimestamp > local.Result->Header.SaveTimestamp ? remote : local);
    if (!remoteMeta) return solved(local);
    auto compared = localMeta->CompareTo(*remoteMeta);
    // BestOne is matched by address, not by value.
    if (compared.AreEqual || compared.BestOne == localMeta.get()) return solved(local);
    return solved(remote);
}

}  // namespace Corvid::Saves
