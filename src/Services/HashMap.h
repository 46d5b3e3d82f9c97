// IMap over a hash table: one value per key, iteration order unspecified.
#pragma once

#include <unordered_map>
#include <utility>
#include <vector>

#include "Services/IMap.h"

// Keys and values are held by value and handed out as copies, so changing a returned list or entry
// leaves the map as it was. K needs a std::hash and ==; V needs a default constructor, and == for
// the searches by value.
template <typename K, typename V> class HashMap : public IMap<K, V> {
public:
    // The weak-keys flag only matters for maps keyed by objects the map must
    // not keep alive; keys here are held by value, so it is accepted and ignored.
    explicit HashMap(bool weakKeys = true) { (void)weakKeys; }

    bool containsKey(const K& key) const override { return map_.find(key) != map_.end(); }
    int size() const override { return static_cast<int>(map_.size()); }
    void putEntry(const IHashMapEntry<K, V>& entry) override { put(entry.getKey(), entry.getValue()); }
    void remove(const K& key) override { map_.erase(key); }

    // A linear walk. When several keys hold the same value, the one returned depends on the
    // table's order.
    std::optional<K> getKey(const V& value) const override {
        for (const auto& [k, v] : map_)
            if (v == value) return k;
        return std::nullopt;
    }

    bool isEmpty() const override { return map_.empty(); }

    // Keys stay, so size and containsKey do not change; clearAllExcept is the one that drops
    // entries. When key is absent, every value is reset.
    void resetAllExcept(const K& key) override {
        for (auto& [k, v] : map_)
            if (!(k == key)) v = V{};
    }

    void clear() override { map_.clear(); }
    void put(const K& key, V value) override { map_.insert_or_assign(key, std::move(value)); }

    std::vector<K> getKeys() const override {
        std::vector<K> keys;
        keys.reserve(map_.size());
        for (const auto& entry : map_)
            keys.push_back(entry.first);
        return keys;
    }

    bool containsValue(const V& value) const override {
        for (const auto& entry : map_)
            if (entry.second == value) return true;
        return false;
    }

    void clearAllExcept(const K& key) override {
        for (auto it = map_.begin(); it != map_.end();) {
            // erase invalidates the iterator it is given, so the walk goes on from the one it
            // returns.
            if (it->first == key)
                ++it;
            else
                it = map_.erase(it);
        }
    }

    void reset() override {
        for (auto& entry : map_)
            entry.second = V{};
    }

    std::vector<V> getValues() const override {
        std::vector<V> values;
        values.reserve(map_.size());
        for (const auto& entry : map_)
            values.push_back(entry.second);
        return values;
    }

    void putAll(const IMap<K, V>& other) override {
        // Putting a map into itself would change nothing. Otherwise the other map's values win
        // over those already stored under the same keys.
        if (&other == this) return;
        for (const auto& entry : other.getEntries())
            put(entry.getKey(), entry.getValue());
    }

    std::vector<HashMapEntry<K, V>> getEntries() const override {
        std::vector<HashMapEntry<K, V>> entries;
        entries.reserve(map_.size());
        for (const auto& [k, v] : map_)
            entries.emplace_back(k, v);
        return entries;
    }

    // A missing key and a stored V{} give the same answer; containsKey tells them apart. Looking
    // up with find adds no entry, which operator[] would do.
    V getValue(const K& key) const override {
        auto it = map_.find(key);
        return it == map_.end() ? V{} : it->second;
    }

private:
    std::unordered_map<K, V> map_;
};
