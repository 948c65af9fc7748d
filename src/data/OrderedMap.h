#pragma once
// The game's one ordered map: enumerates its entries in the order their keys first arrived
// (the tables keep their rows' order, the save writes the role and prop levels back in the order
// they were read). Replacing the value of a present key keeps the entry where it is. Lookups are
// hash-map lookups.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <unordered_map>
#include <utility>
#include <vector>

namespace data {

template <typename K, typename V>
class OrderedMap {
public:
    using Entry = std::pair<K, V>;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    OrderedMap() = default;
    // Later entries of a repeated key replace the value in the first one's place.
    OrderedMap(std::initializer_list<Entry> entries) {
        for (const Entry& e : entries) set(e.first, e.second);
    }

    // Adds the entry at the end; returns false (and changes nothing) when the key is already present.
    bool insert(K key, V value) {
        if (index_.contains(key)) return false;
        index_.emplace(key, entries_.size());
        entries_.emplace_back(std::move(key), std::move(value));
        return true;
    }

    // Adds the entry, or replaces the value of a present key in its first position.
    void set(K key, V value) {
        auto it = index_.find(key);
        if (it != index_.end()) {
            entries_[it->second].second = std::move(value);
            return;
        }
        insert(std::move(key), std::move(value));
    }

    const V* find(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    V* find(const K& key) { return const_cast<V*>(std::as_const(*this).find(key)); }
    bool contains(const K& key) const { return index_.contains(key); }
    // The value of key, or fallback when the key is missing.
    V get(const K& key, V fallback) const {
        const V* v = find(key);
        return v ? *v : fallback;
    }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    const Entry& operator[](std::size_t position) const { return entries_[position]; }

    void clear() {
        entries_.clear();
        index_.clear();
    }

    bool operator==(const OrderedMap& other) const { return entries_ == other.entries_; }

private:
    std::vector<Entry> entries_;
    std::unordered_map<K, std::size_t> index_;
};

using IntMap = OrderedMap<int32_t, int32_t>;

}  // namespace data
