// One key/value pair of a map, both sides readable and writable.
#pragma once

template <typename K, typename V> class IHashMapEntry {
public:
    virtual ~IHashMapEntry() = default;
    virtual const K& getKey() const = 0;
    virtual void setKey(K key) = 0;
    virtual const V& getValue() const = 0;
    virtual void setValue(V value) = 0;
};
