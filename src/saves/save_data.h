/*
 * Bundles a save model with its origin and error flag, and defines interchangeable policies for
 * choosing between two such bundles. The static makers of SaveData set the flags, and a solver
 * takes the local and remote values and returns a status with an optional copy of the chosen one.
 * The comparing policy can end without a choice, while the two fixed ones return their own side
 * whatever its state.
 */
#pragma once
// One read or prepared save, and how the start-up read settles the local and the remote one.

#include <optional>

#include "saves/model.h"

namespace Corvid::Saves {

struct SaveData {
    bool IsLocalSave = false;
    bool IsInitial = false;
    ModelPtr Result;  // may be absent
    bool HasErrors = false;

    // A model without components counts as empty, just like an absent one.
    bool IsEmpty() const { return !Result || Result->Components.empty(); }

    static SaveData Local(const SaveParsingResult& r) { return {true, false, r.SaveModel, r.HasErrors}; }
    static SaveData Remote(const SaveParsingResult& r) { return {false, false, r.SaveModel, r.HasErrors}; }
    static SaveData Local(ModelPtr model) { return {true, false, std::move(model), false}; }
    // The game starts from scratch.
    static SaveData Initial() { return {false, true, nullptr, false}; }
};

enum class ConflictSolveStatus { Solved = 0, Forced = 1, NotSolved = 2, BothCorrupted = 3, BothEmpty = 4 };

struct ConflictSolveResult {
    ConflictSolveStatus Status = ConflictSolveStatus::NotSolved;
    std::optional<SaveData> Result;
};

class IAutoConflictSolver {
public:
    virtual ~IAutoConflictSolver() = default;
    virtual ConflictSolveResult Solve(const SaveData& local, const SaveData& remote) const = 0;
};

class AutoConflictSolver final : public IAutoConflictSolver {
public:
    ConflictSolveResult Solve(const SaveData& local, const SaveData& remote) const override;
};

class LocalOnlyConflictSolver final : public IAutoConflictSolver {
public:
    ConflictSolveResult Solve(const SaveData& local, const SaveData&) const override {
        // The result is set even when `local` has no model, so callers must check the inner Result
        // too.
        return {ConflictSolveStatus::Forced, local};
    }
};

class RemoteOnlyConflictSolver final : public IAutoConflictSolver {
public:
    ConflictSolveResult Solve(const SaveData&, const SaveData& remote) const override {
        return {ConflictSolveStatus::Forced, remote};
    }
};

}  // namespace Corvid::Saves
