// A plain key/value pair, as handed out by HashMap::getEntries.
#pragma once

#include <utility>

#include "Services/IHashMapEntry.h"

// Owns its key and value, so an entry stays usable after the map it came from changes or goes
// away, and the setters alter this pair alone.
template <typename K, typename V> class HashMapEntry : public IHashMapEntry<K, V> {
public:
    HashMapEntry(K key, V value) : key_(std::move(key)), value_(std::move(value)) {}

    const K& getKey() const override { return key_; }
    void setKey(K key) override { key_ = std::move(key); }
    const V& getValue() const override { return value_; }
    void setValue(V value) override { value_ = std::move(value); }

private:
    K key_;
    V value_;
};
