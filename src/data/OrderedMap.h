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
        if (mIndex.contains(key)) return false;
        mIndex.emplace(key, mEntries.size());
        mEntries.emplace_back(std::move(key), std::move(value));
        return true;
    }

    // Adds the entry, or replaces the value of a present key in its first position.
    void set(K key, V value) {
        auto it = mIndex.find(key);
        if (it != mIndex.end()) {
            mEntries[it->second].second = std::move(value);
            return;
        }
        insert(std::move(key), std::move(value));
    }

    const V* find(const K& key) const {
        auto it = mIndex.find(key);
        return it == mIndex.end() ? nullptr : &mEntries[it->second].second;
    }
    V* find(const K& key) { return const_cast<V*>(std::as_const(*this).find(key)); }
    bool contains(const K& key) const { return mIndex.contains(key); }
    // The value of key, or fallback when the key is missing.
    V get(const K& key, V fallback) const {
        const V* v = find(key);
        return v ? *v : fallback;
    }

    std::size_t size() const { return mEntries.size(); }
    bool empty() const { return mEntries.empty(); }
    const_iterator begin() const { return mEntries.begin(); }
    const_iterator end() const { return mEntries.end(); }
    const Entry& operator[](std::size_t position) const { return mEntries[position]; }

    void clear() {
        mEntries.clear();
        mIndex.clear();
    }

    bool operator==(const OrderedMap& other) const { return mEntries == other.mEntries; }

private:
    std::vector<Entry> mEntries;
    std::unordered_map<K, std::size_t> mIndex;
};

using IntMap = OrderedMap<int32_t, int32_t>;

}  // namespace data
