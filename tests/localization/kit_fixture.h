#pragma once
// An L10n over a kit of the test's own: a resources folder holding "Lockit.csv" (or none), the
// offered languages, a preference store in a data folder that may outlive one launch, and the
// device's locale variables.

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "localization/l10n.h"
#include "platform/locale.h"
#include "platform/prefs.h"
#include "support/harness.h"

namespace LocalizationTesting {

using Corvid::Localization::L10n;
using Corvid::Localization::LocalizationItem;
using Corvid::Localization::LocalizationSettings;
using Platform::SystemLanguage;

inline LocalizationSettings Offering(std::vector<LocalizationItem> items) {
    LocalizationSettings settings;
    settings.LocalizationItemPrefab = "Templates/LocalizationItem";
    settings.Items = std::move(items);
    return settings;
}

class Kit {
public:
    // `kit`: the text of Lockit.csv; none leaves the file out.
    explicit Kit(std::optional<std::string> kit, LocalizationSettings offered = Offering({{SystemLanguage::English},
                                                                                        {SystemLanguage::Russian},
                                                                                        {SystemLanguage::Polish}}))
        : settings(std::move(offered)), resources(resourcesDir.Path()) {
        if (kit) std::ofstream(resourcesDir.Path() / "Lockit.csv", std::ios::binary) << *kit;
    }

    // One launch: a fresh store over the data folder (it reads the file again), the kit read and the
    // language chosen, as the module's start-up hook does.
    L10n& Launch(std::map<std::string, std::string> environment = {{"LANG", "en_US.UTF-8"}}) {
        l10n.reset();
        store = std::make_unique<Platform::PreferenceStore>(dataDir.Path());
        device = std::make_unique<Platform::EnvironmentDeviceLanguage>(Platform::FixedEnvironment(std::move(environment)));
        l10n = std::make_unique<L10n>(settings, resources, *store, *device);
        l10n->Initialize();
        l10n->PrepareLocalization();
        return *l10n;
    }
    Platform::PreferenceStore& Store() { return *store; }

    LocalizationSettings settings;

private:
    Testing::TempDir resourcesDir;
    Testing::TempDir dataDir;
    Platform::Resources resources;
    std::unique_ptr<Platform::PreferenceStore> store;
    std::unique_ptr<Platform::IDeviceLanguage> device;
    std::unique_ptr<L10n> l10n;
};

}  // namespace LocalizationTesting
