#pragma once
// A map that enumerates its entries in the order their keys first arrived. Replacing the value
// of a present key keeps the entry where it is. Lookups are hash-map lookups.
#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

namespace data {

template <typename K, typename V>
class OrderedMap {
public:
    using Entry = std::pair<K, V>;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    // Adds the entry; returns false (and changes nothing) when the key is already present.
    bool tryAdd(K key, V value) {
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
        tryAdd(std::move(key), std::move(value));
    }

    const V* find(const K& key) const {
        auto it = mIndex.find(key);
        return it == mIndex.end() ? nullptr : &mEntries[it->second].second;
    }
    bool contains(const K& key) const { return mIndex.contains(key); }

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

}  // namespace data
