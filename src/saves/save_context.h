#pragma once
// Why saving is blocked. Saving starts blocked by Initial, lifted once the start-up load is done.

#include <string>
#include <vector>

namespace Corvid::Saves {

enum class SaveBlockingContext { Initial = 0, Tutorial = 1, Reloading = 2, Debug = 3 };
enum class SaveBehaviour { SaveDisabled = 0, SaveEnabled = 1 };

std::string ToString(SaveBlockingContext context);

class ISaveContext {
public:
    virtual ~ISaveContext() = default;
    virtual bool IsBlocked() const = 0;
    // SaveDisabled adds one blocker; SaveEnabled removes one occurrence.
    virtual void ApplyBehaviour(SaveBehaviour behaviour, SaveBlockingContext context) = 0;
    virtual const std::vector<SaveBlockingContext>& SaveBlockers() const = 0;
};

class SaveContext final : public ISaveContext {
public:
    bool IsBlocked() const override { return !blockers.empty(); }
    void ApplyBehaviour(SaveBehaviour behaviour, SaveBlockingContext context) override;
    const std::vector<SaveBlockingContext>& SaveBlockers() const override { return blockers; }
    bool IsBlockedBy(SaveBlockingContext context) const;

private:
    std::vector<SaveBlockingContext> blockers{SaveBlockingContext::Initial};
};

}  // namespace Corvid::Saves
