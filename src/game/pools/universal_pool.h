#pragma once
// Keyed object pools: one pool service per kind of pooled object, one sub-pool per id of that kind,
// each id mapped to a template by an authored settings asset. Sub-pools start empty and make
// objects on demand; a returned object is handed out again before a new one is made.

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/pools/pool_ids.h"
#include "game/settings/asset_json.h"
#include "platform/di.h"
#include "platform/engine.h"

namespace Orvane::Splotter {

// Base of every pooled component: Reinitialize on each spawn, Despawn to go back (idempotent).
template <class TInfo>
class CustomPoolable : public Platform::Component {
public:
    virtual void Reinitialize(const TInfo& info) = 0;
    virtual void Despawn() = 0;
};

// The container memory pool's sizing record; authored, not used by the game.
struct MemoryPoolSettings {
    int InitialSize = 0;
    int MaxSize = 0;
};

template <class TId>
struct UniversalMemoryPoolSetting {
    std::string Template;  // resource path of the template object
    TId id;
    Splotter::MemoryPoolSettings memoryPoolSettings;
};

class IRefillablePool {
public:
    virtual ~IRefillablePool() = default;
    virtual Splotter::PoolType PoolType() const = 0;
};

template <class TPoolable, class TId, class TInfo>
class UniversalPoolSettings : public Platform::SettingsAsset, public IRefillablePool {
public:
    std::vector<UniversalMemoryPoolSetting<TId>> settings;

    // The template of the first entry with that id; none is an error of the asset.
    const std::string& GetTemplate(const TId& id) const { return Find(id).Template; }
    const MemoryPoolSettings& GetPoolSettings(const TId& id) const { return Find(id).memoryPoolSettings; }

private:
    const UniversalMemoryPoolSetting<TId>& Find(const TId& id) const {
        for (auto& entry : settings)
            if (entry.id == id) return entry;
        throw std::invalid_argument("The pool settings list no template for id " + nlohmann::json(id).dump());
    }
};

// Makes a new pooled object for an id (a template instance, its services injected).
template <class TId, class TPoolable>
class IFactory {
public:
    virtual ~IFactory() = default;
    virtual TPoolable& Create(const TId& id) = 0;
};

// One id's objects: the free ones, and how many were ever made.
template <class TPoolable>
class MemoryPool {
public:
    explicit MemoryPool(std::function<TPoolable&()> create) : create(std::move(create)) {}

    TPoolable& Spawn() {
        if (!inactive.empty()) {
            TPoolable* item = inactive.back();
            inactive.pop_back();
            return *item;
        }
        TPoolable& made = create();
        ++total;
        inactive.reserve(total);  // with the new object: its return later finds room
        return made;
    }
    // A second return of the same object is ignored, so it can never be handed out twice.
    void Despawn(TPoolable& item) {
        if (std::find(inactive.begin(), inactive.end(), &item) == inactive.end()) inactive.push_back(&item);
    }
    void Forget(TPoolable& item) { std::erase(inactive, &item); }  // the object is gone for good

    size_t NumTotal() const { return total; }
    size_t NumInactive() const { return inactive.size(); }
    size_t NumActive() const { return total - inactive.size(); }

private:
    std::function<TPoolable&()> create;
    std::vector<TPoolable*> inactive;
    size_t total = 0;
};

template <class TId, class TPoolable, class TInfo, class TSettings>
class UniversalPool : public Platform::IInitializable {
public:
    UniversalPool(TSettings& settings, IFactory<TId, TPoolable>& factory) : poolSettings(settings), factory(factory) {}

    // One sub-pool per listed id, in list order; a later entry with the same id replaces the earlier.
    void Initialize() override {
        for (auto& entry : poolSettings.settings) pools.insert_or_assign(entry.id, CreatePool(entry.id));
    }

    TPoolable& Spawn(const TId& id, const TInfo& info) {
        TPoolable& item = PoolOf(id).Spawn();
        item.Reinitialize(info);
        return item;
    }
    void Despawn(const TId& id, TPoolable& item) { PoolOf(id).Despawn(item); }

    MemoryPool<TPoolable>& PoolOf(const TId& id) {
        auto it = pools.find(id);
        if (it == pools.end()) throw std::invalid_argument("No pool for id " + nlohmann::json(id).dump());
        return it->second;
    }

protected:
    virtual MemoryPool<TPoolable> CreatePool(const TId& id) {
        return MemoryPool<TPoolable>([this, id]() -> TPoolable& { return factory.Create(id); });
    }

    TSettings& poolSettings;
    IFactory<TId, TPoolable>& factory;

private:
    std::map<TId, MemoryPool<TPoolable>> pools;
};

// In front of a pool: remembers what it handed out during a level (each object once, however often
// it is reused) so that everything can be returned at once.
template <class TPool, class TId, class TPoolable, class TInfo>
class PoolSpawner {
public:
    explicit PoolSpawner(TPool& pool) : pool(pool) {}

    TPoolable& Create(const TId& id, const TInfo& info) {
        auto& item = pool.Spawn(id, info);
        if (std::find(loadedItems.begin(), loadedItems.end(), &item) == loadedItems.end()) loadedItems.push_back(&item);
        return item;
    }
    void Clear() {
        // Swapped, not moved out: both lists keep their storage, so the next level's first spawns
        // do not grow the list again.
        clearing.swap(loadedItems);
        loadedItems.clear();
        for (auto* item : clearing) item->Despawn();
        clearing.clear();
    }
    const std::vector<TPoolable*>& LoadedItems() const { return loadedItems; }

private:
    TPool& pool;
    std::vector<TPoolable*> loadedItems;
    std::vector<TPoolable*> clearing;  // the list being returned by Clear()
};

template <class TId>
void from_json(const nlohmann::json& j, UniversalMemoryPoolSetting<TId>& entry) {
    Corvid::Configs::ReadMember(j, "Template", entry.Template);
    Corvid::Configs::ReadMember(j, "id", entry.id);
    if (const auto* sizes = AssetJson::PresentMember(j, "memoryPoolSettings")) {
        Corvid::Configs::ReadMember(*sizes, "InitialSize", entry.memoryPoolSettings.InitialSize);
        Corvid::Configs::ReadMember(*sizes, "MaxSize", entry.memoryPoolSettings.MaxSize);
    }
}

template <class TPoolable, class TId, class TInfo>
void from_json(const nlohmann::json& j, UniversalPoolSettings<TPoolable, TId, TInfo>& asset) {
    Corvid::Configs::ReadMember(j, "settings", asset.settings);
}

}  // namespace Orvane::Splotter
