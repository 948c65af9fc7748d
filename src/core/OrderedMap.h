#pragma once
// A small map that keeps its entries in insertion order (the saved role and prop levels are
// written back in the order they were read). Lookups are linear: these maps hold a handful of ids.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace game {

template <typename K, typename V>
class OrderedMap {
public:
    using Entry = std::pair<K, V>;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<Entry> entries) {
        for (const Entry& e : entries) set(e.first, e.second);
    }

    const V* find(const K& key) const {
        for (const Entry& e : entries_)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    V* find(const K& key) { return const_cast<V*>(std::as_const(*this).find(key)); }
    bool contains(const K& key) const { return find(key) != nullptr; }
    // The value of key, or fallback when the key is missing.
    V get(const K& key, V fallback) const {
        const V* v = find(key);
        return v ? *v : fallback;
    }
    // Replaces the value of key in its place, or adds the key at the end.
    void set(const K& key, V value) {
        if (V* v = find(key))
            *v = std::move(value);
        else
            entries_.emplace_back(key, std::move(value));
    }
    // Adds the key at the end; false (and nothing changes) when it is already there.
    bool insert(const K& key, V value) {
        if (contains(key)) return false;
        entries_.emplace_back(key, std::move(value));
        return true;
    }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    bool operator==(const OrderedMap&) const = default;

private:
    std::vector<Entry> entries_;
};

using IntMap = OrderedMap<int32_t, int32_t>;

}  // namespace game
