/*
 * Folds a module's separate check results into one, judged by the error texts collected.
 */
#include "core/modules/module_installer.h"

namespace Corvid {

ModuleVerificationResult ModuleInstaller::Verify() {
    std::vector<std::string> errors;
    for (auto& result : FindModuleErrors()) {
        if (result.Verified || !result.Errors) continue;
        // Texts keep the order of the results: {a, b} followed by {c} gives {a, b, c}.
        errors.insert(errors.end(), result.Errors->begin(), result.Errors->end());
    }
    return errors.empty() ? ModuleVerificationResult::NoErrors() : ModuleVerificationResult::HasErrors(std::move(errors));
}

}  // namespace Corvid
