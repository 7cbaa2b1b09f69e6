#pragma once
// Config records: plain structs whose properties are filled from config texts at start-up.
//
// A record lists its properties once, one line each, in declaration order:
//
//   struct LevelBasedConfigs : Corvid::Configs::IPostProcessable {
//       LevelsOrder LevelsOrder;
//       std::vector<LevelConfig> LevelConfigs;
//
//       static void DescribeConfig(Corvid::Configs::ConfigPropertyTable<LevelBasedConfigs>& t) {
//           t.Json("LevelsOrder",  &LevelBasedConfigs::LevelsOrder,  {.key = "levels_order"});
//           t.Json("LevelConfigs", &LevelBasedConfigs::LevelConfigs, {.key = "level_", .multi = true});
//       }
//       void PostProcess() override {}
//   };
//
// A value type with a CheckConfig (configs/config_bounds.h) is checked before it is assigned; every
// record of the program gives one for each of its properties.
//
// Options per property: `key` (empty: the property's name), `multi` (every key starting with `key`,
// arrays joined), `priority` and `postProcessor` (post-processors run after every property is filled,
// highest priority first). Each property's value type needs a nlohmann from_json; CORVID_CONFIG_JSON
// (configs/config_json.h) gives one that leaves null and missing members at their defaults.
//
// The program lists its record classes once (AutoConfigurables, like the module list); the configs
// module creates one instance of each, binds it under its class (and the interfaces given), and fills
// it in ApplyFetchedConfigsCommand.

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "configs/config_analytics.h"
#include "configs/config_bounds.h"
#include "configs/config_fetcher.h"
#include "configs/config_json.h"
#include "platform/di.h"

namespace Corvid::Configs {

struct ConfigPropertyInfo;

// A record seen through its class, for post-processors.
class ConfigRecordRef {
public:
    ConfigRecordRef(void* object, std::type_index type) : object(object), type(type) {}
    template <class T>
    T& As() const {
        if (type != std::type_index(typeid(T))) throw std::invalid_argument("Config record is not a " + Platform::TypeName<T>());
        return *static_cast<T*>(object);
    }
    std::type_index Type() const { return type; }

private:
    void* object;
    std::type_index type;
};

class IConfigPostProcessor {
public:
    virtual ~IConfigPostProcessor() = default;
    virtual void Process(ConfigRecordRef container, const ConfigPropertyInfo& property) = 0;
};

class EmptyPostProcessor final : public IConfigPostProcessor {
public:
    void Process(ConfigRecordRef, const ConfigPropertyInfo&) override {}
};

// A record that wants one call after all of its properties were filled and post-processed.
class IPostProcessable {
public:
    virtual ~IPostProcessable() = default;
    virtual void PostProcess() = 0;
};

// Which post-processor a property asks for: a maker of new instances of that class.
using PostProcessorType = std::function<std::unique_ptr<IConfigPostProcessor>()>;

template <class T>
PostProcessorType PostProcessor() {
    static_assert(std::is_base_of_v<IConfigPostProcessor, T>, "Argument should be a subtype of IConfigPostProcessor");
    return [] { return std::make_unique<T>(); };
}

class IConfigParser {
public:
    virtual ~IConfigParser() = default;
    virtual Json ParseDocument(const std::string& text) const = 0;
    template <class T>
    T ParseJson(const std::string& text) const {
        T value{};
        auto document = ParseDocument(text);
        if (!document.is_null()) document.get_to(value);
        return value;
    }
};

// Config texts come from outside: their depth is checked before the (recursive) parser sees them.
class Parser final : public IConfigParser {
public:
    Json ParseDocument(const std::string& text) const override;
};

struct PropertyOptions {
    std::string key;                    // empty: the property's name
    bool multi = false;                 // read with GetMultiConfigOf
    int priority = 0;                   // post-processor order, highest first
    PostProcessorType postProcessor; // none: EmptyPostProcessor
};

struct ConfigPropertyInfo {
    std::string name;
    std::string key;
    bool isMultiConfig = false;
    int priority = 0;
    PostProcessorType postProcessor;
    // Parses `text` as the property's type and assigns it.
    std::function<void(void* record, const std::string& text, const IConfigParser* parser)> assign;
    // Puts the property back to the record's constructor default.
    std::function<void(void* record)> reset;

    const std::string& EffectiveKey() const { return key.empty() ? name : key; }
};

template <class TRecord>
class ConfigPropertyTable {
public:
    template <class TValue>
    ConfigPropertyTable& Json(std::string name, TValue TRecord::*member, PropertyOptions options = {}) {
        ConfigPropertyInfo info{std::move(name), std::move(options.key), options.multi, options.priority,
                                std::move(options.postProcessor), {}};
        info.assign = [member, field = info.name](void* record, const std::string& text, const IConfigParser* parser) {
            if (!parser) throw std::logic_error("Parser is null. Property filler wasn't initialized properly");
            auto value = parser->template ParseJson<TValue>(text);
            // Checked before it is assigned: a value out of bounds never reaches the record or the cache.
            if constexpr (BoundedConfig<TValue>) {
                ConfigBounds bounds(field);
                CheckConfig(value, bounds);
                bounds.ThrowIfAny();
            }
            static_cast<TRecord*>(record)->*member = std::move(value);
        };
        info.reset = [member](void* record) { static_cast<TRecord*>(record)->*member = TRecord{}.*member; };
        properties.push_back(std::move(info));
        return *this;
    }
    std::vector<ConfigPropertyInfo> Take() { return std::move(properties); }

private:
    std::vector<ConfigPropertyInfo> properties;
};

template <class T>
concept ConfigRecord = requires(ConfigPropertyTable<T>& table) { T::DescribeConfig(table); };

// One record instance as the filler sees it.
//
// A record may also have `void Validate() const`, which throws when the filled record as a whole
// cannot be used (values that parse one by one but do not fit together). The filler then fills the
// properties that took the primary source's values again from the built-in source, and none of
// those primary values is kept in the cache.
struct ConfigurableRecord {
    std::shared_ptr<void> object;
    std::type_index type = typeid(void);
    std::string typeName;
    std::shared_ptr<const std::vector<ConfigPropertyInfo>> properties;
    std::function<void()> postProcess;                         // the record's PostProcess(), if it has one
    std::function<void()> validate;                            // the record's Validate(), if it has one
    std::function<void(Platform::DiContainer&)> inject;        // the record's Inject(...), if it has one
    std::function<ConfigurableRecord()> createBlank;           // a new instance of the same class, unfilled
};

class IConfigurableProvider;

// The record classes of the program, in discovery order.
class AutoConfigurables {
public:
    struct Entry {
        std::function<ConfigurableRecord()> create;
        std::function<void(Platform::DiContainer&, const ConfigurableRecord&)> bind;
    };
    template <class TRecord>
    using Describe = std::function<void(ConfigPropertyTable<TRecord>&)>;

    // A record with its own static DescribeConfig; bound under itself and every contract listed.
    template <ConfigRecord TRecord, class... Contracts>
    AutoConfigurables& Add() {
        return Add<TRecord, Contracts...>(Describe<TRecord>(&TRecord::DescribeConfig));
    }

    // A record whose table is given here (for record classes that keep no table themselves).
    template <class TRecord, class... Contracts>
    AutoConfigurables& Add(Describe<TRecord> describe) {
        entries.push_back({[describe] { return Create<TRecord>(describe); },
                           [](Platform::DiContainer& container, const ConfigurableRecord& record) {
                               container.Bind<Contracts..., TRecord>().FromInstance(
                                   std::static_pointer_cast<TRecord>(record.object));
                           }});
        return *this;
    }
    const std::vector<Entry>& Entries() const { return entries; }
    // One record of each class: bound in `container` and handed to `provider` to be filled.
    void BindRecords(Platform::DiContainer& container, IConfigurableProvider& provider) const;

private:
    template <class TRecord>
    static ConfigurableRecord Create(const Describe<TRecord>& describe) {
        auto record = std::make_shared<TRecord>();
        ConfigPropertyTable<TRecord> table;
        describe(table);
        ConfigurableRecord out{record, typeid(TRecord), Platform::TypeName<TRecord>(),
                               std::make_shared<const std::vector<ConfigPropertyInfo>>(table.Take()), {}, {}, {}, {}};
        if constexpr (requires(TRecord& r) { r.PostProcess(); })
            out.postProcess = [raw = record.get()] { raw->PostProcess(); };
        if constexpr (requires(const TRecord& r) { r.Validate(); })
            out.validate = [raw = record.get()] { raw->Validate(); };
        if constexpr (Platform::Detail::HasInjectMethod<TRecord>)
            out.inject = [raw = record.get()](Platform::DiContainer& c) { c.Inject(*raw); };
        out.createBlank = [describe] { return Create<TRecord>(describe); };
        return out;
    }

    std::vector<Entry> entries;
};

class IConfigurableProvider {
public:
    virtual ~IConfigurableProvider() = default;
    virtual const std::vector<ConfigurableRecord>& Configurables() const = 0;
    virtual void AddObjectToConfigure(ConfigurableRecord record) = 0;
    // Unfilled copies of every record, with their dependencies injected: values that must be tried
    // without touching the records in use are tried on these.
    virtual std::vector<ConfigurableRecord> CreateBlankCopies() const = 0;
};

// Holds at most one record per class. When the container starts, each record gets its own
// dependencies injected (records are made before the services they may ask for are bound).
class ConfigurableProvider final : public IConfigurableProvider, public Platform::IInitializable {
public:
    explicit ConfigurableProvider(Platform::DiContainer* container = nullptr) : container(container) {}
    const std::vector<ConfigurableRecord>& Configurables() const override { return configurables; }
    void AddObjectToConfigure(ConfigurableRecord record) override;
    std::vector<ConfigurableRecord> CreateBlankCopies() const override;
    void Initialize() override;

private:
    Platform::DiContainer* container;
    std::vector<ConfigurableRecord> configurables;
};

enum class ConfigSource { None, Primary, Secondary };

// How one property was filled: what the record settles once it is complete.
struct AppliedConfig {
    std::string key;
    bool useMultiConfig = false;
    ConfigSource source = ConfigSource::None;  // whose value is in the property
    bool primaryFailed = false;                // the primary's value was tried and did not apply
    std::string text;                          // the text that applied
};

// Primary source first; on any failure the secondary (built-in) one. Nothing is reported while a
// record fills: once it has settled, Settle tells the listener (the cache) which primary values
// stayed applied and sends the A/B event for the values that are in the record.
class BackedUpConfigApplier {
public:
    BackedUpConfigApplier(IConfigProvider* primary, IConfigProvider* secondary, IConfigAnalyticsRouter* analyticsRouter,
                          IConfigApplyListener* applyListener = nullptr)
        : Primary(primary), Secondary(secondary), AnalyticsRouter(analyticsRouter), ApplyListener(applyListener) {}

    // Throws the secondary's error when both fail; `outcome` says what happened either way.
    void ApplyConfigOf(const std::string& key, const std::function<void(const std::string&)>& action, bool useMultiConfig,
                       AppliedConfig& outcome);
    // The secondary's value only, for a record that rejected what the primary gave it.
    void ApplySecondaryOf(const std::string& key, const std::function<void(const std::string&)>& action,
                          bool useMultiConfig, AppliedConfig& outcome);
    void Settle(const std::vector<AppliedConfig>& applied);

    IConfigProvider* Primary;
    IConfigProvider* Secondary;
    IConfigAnalyticsRouter* AnalyticsRouter;
    IConfigApplyListener* ApplyListener;
};

class JsonConfigPropertyFiller {
public:
    JsonConfigPropertyFiller(BackedUpConfigApplier* applier, const IConfigParser* parser)
        : configApplier(applier), parser(parser) {}
    // Throws "No such key in ConfigFetcher: ..." or "Failed to fill property with key ..." with the cause nested.
    // With `secondaryOnly`, only the built-in source is asked.
    void Fill(const ConfigurableRecord& record, const ConfigPropertyInfo& property, const std::string& key,
              bool useMultiConfig, AppliedConfig& outcome, bool secondaryOnly = false);

private:
    BackedUpConfigApplier* configApplier;
    const IConfigParser* parser;
};

class ConfigPropertyFillerFactory {
public:
    ConfigPropertyFillerFactory(BackedUpConfigApplier& applier, const IConfigParser& parser)
        : ConfigApplier(&applier), Parser(&parser) {}
    JsonConfigPropertyFiller CreateFillerFor(const ConfigPropertyInfo&) const { return {ConfigApplier, Parser}; }

    BackedUpConfigApplier* ConfigApplier;
    const IConfigParser* Parser;
};

// Makes the post-processor a property asks for; EmptyPostProcessor when it asks for none.
class PostProcessorsFactory {
public:
    std::unique_ptr<IConfigPostProcessor> Create(const PostProcessorType& type) const {
        return type ? type() : std::make_unique<EmptyPostProcessor>();
    }
};

// Fills one record in place: every property (errors logged, the next one goes on), then the
// post-processors by descending priority, then the record's own PostProcess(), then its Validate().
// A record that fails validation is filled again from the built-in source where it took the
// primary's values; the record is then settled (see BackedUpConfigApplier).
class ConfigTypeFiller {
public:
    ConfigTypeFiller(ConfigPropertyFillerFactory fillerFactory, PostProcessorsFactory postProcessorsFactory = {})
        : FillerFactory(fillerFactory), PostProcessors(postProcessorsFactory) {}
    void Fill(const ConfigurableRecord& classToBeFilled);

    ConfigPropertyFillerFactory FillerFactory;
    PostProcessorsFactory PostProcessors;

private:
    // Post-processing and validation; false (logged) when the record rejects what it was given.
    bool Complete(const ConfigurableRecord& record);
};

// The full text of an error with its nested causes, one per line.
std::string DescribeException(const std::exception& e);

}  // namespace Corvid::Configs
