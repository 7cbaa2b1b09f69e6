/*
 * Fills config records from texts, falling back from a primary source to a built-in one property
 * by property. BindRecords creates the records and hands them to the provider, whose Initialize
 * injects their dependencies. ConfigTypeFiller::Fill sends each property through a property filler
 * to the applier, which writes the value and notes its source in an AppliedConfig. Complete then
 * post-processes and validates the record, and a rejection swaps the primary's values for built-in
 * ones. Settle comes last, because only then is it known which values stayed.
 */
#include "configs/config_binding.h"

#include <algorithm>
#include <fmt/format.h>

#include "platform/log.h"
#include "platform/util.h"

namespace Corvid::Configs {

using Platform::Log;

std::string DescribeException(const std::exception& e) {
    std::string text = e.what();
    try {
        // Does nothing when no cause is nested, which ends the recursion; otherwise the cause
        // lands in a handler below and is described on a line of its own.
        std::rethrow_if_nested(e);
    } catch (const std::exception& inner) {
        text += "\n ---> " + DescribeException(inner);
    } catch (...) {
        text += "\n ---> unknown error";
    }
    return text;
}

void AutoConfigurables::BindRecords(Platform::DiContainer& container, IConfigurableProvider& provider) const {
    for (auto& entry : entries) {
        auto record = entry.create();
        // Binding comes before the move below, which empties `record`; the container and the
        // provider then share one object, so filled values show up wherever the record was
        // resolved.
        entry.bind(container, record);
        provider.AddObjectToConfigure(std::move(record));
    }
}

void ConfigurableProvider::AddObjectToConfigure(ConfigurableRecord record) {
    // The first record of a class stays and a later one is dropped without a message.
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
            // The record stays in the list, so one that could not be injected is still offered for
            // filling.
            Log::Error("Config record " + record.typeName + " could not be injected: " + e.what());
        }
    }
}

std::vector<ConfigurableRecord> ConfigurableProvider::CreateBlankCopies() const {
    std::vector<ConfigurableRecord> copies;
    for (auto& record : configurables) {
        if (!record.createBlank) continue;
        auto copy = record.createBlank();
        // Unlike in Initialize, an injection error is not caught here: it ends the call and no
        // copies are returned.
        if (container && copy.inject) copy.inject(*container);
        copies.push_back(std::move(copy));
    }
    return copies;
}

Json Parser::ParseDocument(const std::string& text) const {
    Platform::CheckJsonDepth(text);
    // Malformed text throws here; under ApplyConfigOf that turns into a fallback to the secondary
    // source.
    return Json::parse(text);
}

void BackedUpConfigApplier::ApplyConfigOf(const std::string& key, const std::function<void(const std::string&)>& action,
                                          bool useMultiConfig, AppliedConfig& outcome) {
    outcome = AppliedConfig{key, useMultiConfig, ConfigSource::None, false, {}};
    try {
        // Thrown inside the try, so a missing primary takes the same path as a failing one:
        // logged, then the secondary is asked.
        if (!Primary) throw std::logic_error("No config source");
        auto text = useMultiConfig ? Primary->GetMultiConfigOf(key) : Primary->GetConfigOf(key);
        // `action` parses and assigns, so it has to succeed before the outcome may name the
        // primary as the source.
        action(text);
        outcome.source = ConfigSource::Primary;
        outcome.text = std::move(text);
        return;
    } catch (const std::exception& e) {
        outcome.primaryFailed = true;
        Log::Error(fmt::format("Exception while applying primary config values for key {0}, mc: {1}:\r\n{2}", key,
                               useMultiConfig ? "True" : "False", DescribeException(e)));
    }
    ApplySecondaryOf(key, action, useMultiConfig, outcome);
}

void BackedUpConfigApplier::ApplySecondaryOf(const std::string& key, const std::function<void(const std::string&)>& action,
                                             bool useMultiConfig, AppliedConfig& outcome) {
    // Only the source is reset. `primaryFailed` must survive, since Settle uses it to report the
    // primary's value as rejected.
    outcome.source = ConfigSource::None;
    try {
        if (!Secondary) throw std::logic_error("No config source");
        auto text = useMultiConfig ? Secondary->GetMultiConfigOf(key) : Secondary->GetConfigOf(key);
        action(text);
        outcome.source = ConfigSource::Secondary;
        outcome.text = std::move(text);
    } catch (const std::exception& e) {
        Log::Error(fmt::format("Exception while applying secondary (!!!) config values for key {0}, mc: {1}:\r\n{2}", key,
                               useMultiConfig ? "True" : "False", DescribeException(e)));
        // Passed on so that the property filler can wrap it with the key and
        // ConfigTypeFiller::Fill can log it.
        throw;
    }
}

void BackedUpConfigApplier::Settle(const std::vector<AppliedConfig>& applied) {
    if (ApplyListener) {
        for (auto& config : applied) {
            // A primary value that stayed is reported as applied. One that failed is reported as
            // rejected, whether the secondary then worked or not. A property that never reached
            // the applier is neither.
            if (config.source == ConfigSource::Primary) ApplyListener->OnApplied(config.key, config.useMultiConfig);
            else if (config.primaryFailed) ApplyListener->OnRejected(config.key, config.useMultiConfig);
        }
    }
    // After the cache has settled, so the event reads the meta of what is kept for the value applied.
    if (AnalyticsRouter)
        for (auto& config : applied)
            if (config.source != ConfigSource::None)
                AnalyticsRouter->SendEventAboutAppliedConfig(config.key, config.useMultiConfig, config.text);
}

void JsonConfigPropertyFiller::Fill(const ConfigurableRecord& record, const ConfigPropertyInfo& property,
                                    const std::string& key, bool useMultiConfig, AppliedConfig& outcome,
                                    bool secondaryOnly) {
    // Set before the checks, so the outcome names its property even when this method throws early.
    outcome.key = key;
    outcome.useMultiConfig = useMultiConfig;
    if (!record.object) throw std::invalid_argument("obj");
    if (!property.assign) throw std::invalid_argument("propertyInfo");
    try {
        if (!configApplier) throw std::logic_error("Property filler has no config applier");
        auto assign = [&](const std::string& text) { property.assign(record.object.get(), text, parser); };
        if (secondaryOnly) configApplier->ApplySecondaryOf(key, assign, useMultiConfig, outcome);
        else configApplier->ApplyConfigOf(key, assign, useMultiConfig, outcome);
    } catch (const ConfigKeyNotFound&) {
        // Handlers are tried in order, so the missing-key case stands before the general one to
        // keep its own message. After a full attempt the nested cause is the secondary's error, as
        // the primary's was already logged.
        std::throw_with_nested(
            std::runtime_error("No such key in ConfigFetcher: " + key + ". The property will be unassigned."));
    } catch (const std::exception&) {
        std::throw_with_nested(
            std::runtime_error("Failed to fill property with key \"" + key + "\". The property will be unassigned."));
    }
}

bool ConfigTypeFiller::Complete(const ConfigurableRecord& record) {
    const auto& properties = *record.properties;
    std::vector<const ConfigPropertyInfo*> byPriority;
    for (auto& property : properties) byPriority.push_back(&property);
    // Sorting pointers leaves the shared property list as it is, and the stable sort keeps
    // declaration order among equals: priorities 0, 5, 0 run as second, first, third.
    std::stable_sort(byPriority.begin(), byPriority.end(),
                     [](auto* a, auto* b) { return a->priority > b->priority; });
    ConfigRecordRef ref(record.object.get(), record.type);
    for (auto* property : byPriority) {
        try {
            PostProcessors.Create(property->postProcessor)->Process(ref, *property);
        } catch (const std::exception& e) {
            // A failing post-processor is only logged; it does not make the record count as
            // rejected.
            Log::Error(DescribeException(e));
        }
    }
    if (record.postProcess) record.postProcess();
    if (!record.validate) return true;
    try {
        record.validate();
        return true;
    } catch (const std::exception& e) {
        Log::Error(fmt::format("Config record {0} rejected its values: {1}", record.typeName, DescribeException(e)));
        return false;
    }
}

void ConfigTypeFiller::Fill(const ConfigurableRecord& classToBeFilled) {
    if (!classToBeFilled.object || !classToBeFilled.properties) throw std::invalid_argument("classToBeFilled");
    const auto& properties = *classToBeFilled.properties;
    // One outcome per property, at the same index. The default source None stands for a property
    // that was not filled.
    std::vector<AppliedConfig> applied(properties.size());
    auto fill = [&](size_t i, bool secondaryOnly) {
        auto& property = properties[i];
        try {
            FillerFactory.CreateFillerFor(property).Fill(classToBeFilled, property, property.EffectiveKey(),
                                                         property.isMultiConfig, applied[i], secondaryOnly);
        } catch (const std::exception& e) {
            Log::Error(DescribeException(e));
        }
    };
    for (size_t i = 0; i < properties.size(); ++i) fill(i, false);
    if (!Complete(classToBeFilled)) {
        bool refilled = false;
        for (size_t i = 0; i < properties.size(); ++i) {
            // Built-in and unfilled properties are left alone: with sources Primary, Secondary,
            // None only the first is filled again.
            if (applied[i].source != ConfigSource::Primary) continue;
            // What the primary gave is not used: back to the default, then the built-in value.
            applied[i].primaryFailed = true;
            // Without the reset, the rejected primary value would stay in the record if the
            // built-in one failed too.
            if (properties[i].reset) properties[i].reset(classToBeFilled.object.get());
            fill(i, true);
            refilled = true;
        }
        // With nothing refilled, a second pass would judge the same values again, so it is
        // skipped.
        if (refilled) {
            Log::Warning(fmt::format("Config record {0} is filled with the built-in values instead", classToBeFilled.typeName));
            // Post-processing runs again over the whole record, including properties that were not
            // refilled, so processors and PostProcess() must cope with values they have already
            // handled. The result is not used, as no further source is left to try.
            Complete(classToBeFilled);
        }
    }
    if (FillerFactory.ConfigApplier) FillerFactory.ConfigApplier->Settle(applied);
}

}  // namespace Corvid::Configs
