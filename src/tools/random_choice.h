#pragma once
// Random choice: WeightedMap picks an item with a chance in proportion to its weight; RandomPicker
// picks uniformly among the items that are not excluded (say, the one shown last time).
// Both take the generator, so a seeded run picks the same items again.

#include <algorithm>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Orvane::Tools {

template <class T>
class WeightedMap {
public:
    // A weight of zero keeps the item but never picks it; a negative weight is an error.
    void Add(T item, float weight) {
        if (weight < 0.0f) throw std::invalid_argument("WeightedMap: a weight cannot be negative");
        entries.emplace_back(std::move(item), weight);
        total += weight;
    }
    float TotalWeight() const { return total; }
    size_t Count() const { return entries.size(); }

    template <class Generator>
    const T& Pick(Generator& random) const {
        if (!(total > 0.0f)) throw std::logic_error("WeightedMap: nothing to pick, the weights add up to zero");
        float roll = std::uniform_real_distribution<float>(0.0f, total)(random);
        for (auto& [item, weight] : entries) {
            if (roll < weight) return item;
            roll -= weight;
        }
        // Rounding can leave the roll just past the last weight: the last item that can be picked.
        auto last = std::find_if(entries.rbegin(), entries.rend(), [](auto& e) { return e.second > 0.0f; });
        return last->first;
    }

private:
    std::vector<std::pair<T, float>> entries;
    float total = 0.0f;
};

template <class T>
class RandomPicker {
public:
    explicit RandomPicker(std::vector<T> items) : items(std::move(items)) {}
    const std::vector<T>& Items() const { return items; }

    // Any item not in `excluded`, each with the same chance; fails when every item is excluded.
    template <class Generator>
    const T& Pick(Generator& random, const std::vector<T>& excluded = {}) const {
        std::vector<const T*> allowed;
        for (auto& item : items)
            if (std::find(excluded.begin(), excluded.end(), item) == excluded.end()) allowed.push_back(&item);
        if (allowed.empty()) throw std::logic_error("RandomPicker: every item is excluded");
        return *allowed[std::uniform_int_distribution<size_t>(0, allowed.size() - 1)(random)];
    }

private:
    std::vector<T> items;
};

}  // namespace Orvane::Tools
