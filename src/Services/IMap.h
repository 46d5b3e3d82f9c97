// Key/value map interface. "No value" is a default-constructed V (null for
// pointer values): getValue answers it for a missing key and reset stores it.
#pragma once

#include <optional>
#include <vector>

#include "Services/HashMapEntry.h"

template <typename K, typename V> class IMap {
public:
    virtual ~IMap() = default;

    virtual bool containsKey(const K& key) const = 0;
    virtual int size() const = 0;
    virtual void putEntry(const IHashMapEntry<K, V>& entry) = 0;
    virtual void remove(const K& key) = 0;
    // The first key, in iteration order, whose value equals value.
    virtual std::optional<K> getKey(const V& value) const = 0;
    virtual bool isEmpty() const = 0;
    virtual void resetAllExcept(const K& key) = 0;
    virtual void clear() = 0;
    virtual void put(const K& key, V value) = 0;
    virtual std::vector<K> getKeys() const = 0;
    virtual bool containsValue(const V& value) const = 0;
    virtual void clearAllExcept(const K& key) = 0;
    virtual void reset() = 0;
    virtual std::vector<V> getValues() const = 0;
    virtual void putAll(const IMap<K, V>& other) = 0;
    virtual std::vector<HashMapEntry<K, V>> getEntries() const = 0;
    virtual V getValue(const K& key) const = 0;
};
