#include "configs/config_binding.h"

#include <algorithm>
#include <fmt/format.h>

#include "platform/log/log.h"

namespace Corvid::Configs {

using Platform::Log;

std::string DescribeException(const std::exception& e) {
    std::string text = e.what();
    try {
        std::rethrow_if_nested(e);
    } catch (const std::exception& inner) {
        text += "\n ---> " + DescribeException(inner);
    } catch (...) {
        text += "\n ---> unknown error";
    }
    return text;
}

void ConfigurableProvider::AddObjectToConfigure(ConfigurableRecord record) {
    for (auto& existing : configurables)
        if (existing.type == record.type) return;
    configurables.push_back(std::move(record));
}

void ConfigurableProvider::Initialize() {
    if (!container) return;
    for (auto& record : configurables) {
        try {
            if (record.inject) record.inject(*container);
        } catch (const std::exception& e) {
            Log::Error("Config record " + record.typeName + " could not be injected: " + e.what());
        }
    }
}

void BackedUpConfigApplier::ApplyConfigOf(const std::string& key, const std::function<void(const std::string&)>& action,
                                          bool useMultiConfig) {
    auto apply = [&](IConfigProvider* source) {
        if (!source) throw std::logic_error("No config source");
        auto text = useMultiConfig ? source->GetMultiConfigOf(key) : source->GetConfigOf(key);
        action(text);
        if (AnalyticsRouter) AnalyticsRouter->SendEventAboutAppliedConfig(key, useMultiConfig, text);
    };
    const char* mc = useMultiConfig ? "True" : "False";
    try {
        apply(Primary);
        return;
    } catch (const std::exception& e) {
        Log::Error(fmt::format("Exception while applying primary config values for key {0}, mc: {1}:\r\n{2}", key, mc,
                               DescribeException(e)));
    }
    try {
        apply(Secondary);
    } catch (const std::exception& e) {
        Log::Error(fmt::format("Exception while applying secondary (!!!) config values for key {0}, mc: {1}:\r\n{2}", key,
                               mc, DescribeException(e)));
        throw;
    }
}

void JsonConfigPropertyFiller::Fill(const ConfigurableRecord& record, const ConfigPropertyInfo& property,
                                    const std::string& key, bool useMultiConfig) {
    if (!record.object) throw std::invalid_argument("obj");
    if (!property.assign) throw std::invalid_argument("propertyInfo");
    try {
        if (!configApplier) throw std::logic_error("Property filler has no config applier");
        configApplier->ApplyConfigOf(
            key, [&](const std::string& text) { property.assign(record.object.get(), text, parser); }, useMultiConfig);
    } catch (const ConfigKeyNotFound&) {
        std::throw_with_nested(
            std::runtime_error("No such key in ConfigFetcher: " + key + ". The property will be unassigned."));
    } catch (const std::exception&) {
        std::throw_with_nested(
            std::runtime_error("Failed to fill property with key \"" + key + "\". The property will be unassigned."));
    }
}

void ConfigTypeFiller::Fill(const ConfigurableRecord& classToBeFilled) {
    if (!classToBeFilled.object || !classToBeFilled.properties) throw std::invalid_argument("classToBeFilled");
    const auto& properties = *classToBeFilled.properties;
    for (auto& property : properties) {
        try {
            FillerFactory.CreateFillerFor(property).Fill(classToBeFilled, property, property.EffectiveKey(),
                                                         property.isMultiConfig);
        } catch (const std::exception& e) {
            Log::Error(DescribeException(e));
        }
    }
    std::vector<const ConfigPropertyInfo*> byPriority;
    for (auto& property : properties) byPriority.push_back(&property);
    std::stable_sort(byPriority.begin(), byPriority.end(),
                     [](auto* a, auto* b) { return a->priority > b->priority; });
    ConfigRecordRef ref(classToBeFilled.object.get(), classToBeFilled.type);
    for (auto* property : byPriority) {
        try {
            PostProcessors.Create(property->postProcessor)->Process(ref, *property);
        } catch (const std::exception& e) {
            Log::Error(DescribeException(e));
        }
    }
    if (classToBeFilled.postProcess) classToBeFilled.postProcess();
}

}  // namespace Corvid::Configs
