// The growable list behind most run-time lists. Holds entries it does not
// own: plain pointers (compared by identity) or values such as numbers and
// strings (compared by value). Slots past the count keep what was last
// stored there; readers of such slots rely on it.
#pragma once

#include <type_traits>
#include <utility>
#include <vector>

template <typename T> class CArrayList {
public:
    static constexpr int GROWTH_STEP = 5;

    CArrayList() = default;

    int size() const { return numberOfEntries; }
    bool isEmpty() const { return numberOfEntries == 0; }
    int capacity() const { return static_cast<int>(array.size()); }

    // Makes slot n exist: n + GROWTH_STEP slots when n is at or past the
    // capacity, old entries kept in place. Never shrinks.
    void ensureCapacity(int n) {
        if (n < 0 || n < capacity()) return;
        array.resize(static_cast<size_t>(n) + GROWTH_STEP);
    }

    void add(T o) {
        ensureCapacity(numberOfEntries);
        array[numberOfEntries++] = std::move(o);
    }

    void insert(int i, T o) {
        if (i < 0 || i > numberOfEntries) return;
        ensureCapacity(numberOfEntries);
        for (int k = numberOfEntries; k > i; --k)
            array[k] = std::move(array[k - 1]);
        array[i] = std::move(o);
        ++numberOfEntries;
    }

    // Any slot below the capacity answers its content, entry or not.
    T get(int i) const {
        if (i < 0 || i >= capacity()) return T{};
        return array[i];
    }

    void set(int i, T o) {
        if (i < 0 || i >= capacity()) return;
        array[i] = std::move(o);
    }

    void removeIndex(int i) {
        if (i < 0 || i >= numberOfEntries) return;
        for (int k = i; k + 1 < numberOfEntries; ++k)
            array[k] = std::move(array[k + 1]);
        --numberOfEntries;
        array[numberOfEntries] = T{};
    }

    void removeObject(const T& o) {
        int i = indexOf(o);
        if (i >= 0) removeIndex(i);
    }

    int indexOf(const T& o) const {
        for (int i = 0; i < numberOfEntries; ++i)
            if (array[i] == o) return i;
        return -1;
    }

    bool contains(const T& o) const {
        if constexpr (std::is_pointer_v<T>) {
            if (o == nullptr) return false;
        }
        return indexOf(o) != -1;
    }

    void swap(const T& o1, const T& o2) {
        int i = indexOf(o1);
        int j = indexOf(o2);
        if (i >= 0 && j >= 0) std::swap(array[i], array[j]);
    }

    void swapindex(int i, int j) {
        if (i < 0 || j < 0 || i >= numberOfEntries || j >= numberOfEntries) return;
        std::swap(array[i], array[j]);
    }

    // Only the count goes; the slots keep their contents.
    void clear() { numberOfEntries = 0; }

private:
    int numberOfEntries = 0;
    std::vector<T> array;
};
