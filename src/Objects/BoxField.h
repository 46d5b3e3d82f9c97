// A field of an object that the collision grid reads: a coordinate or size
// of its collision box, its state bits, or what picks its mask (image, angle,
// scales). It reads as its value; a write that changes it tells its owner, so
// the run's collision grid learns of every change, whoever makes it. A copy
// is a plain value with no owner.
#pragma once

#include <cstdint>

class CObject;

// Tells the owner's collision grid; defined with CObject.
void boxFieldChanged(CObject& owner);

namespace boxLink {

// A field of another record (a component) keeps its owner's address.
class ByPointer {
public:
    ByPointer() = default;
    ByPointer(CObject* owner, const void* /*field*/) : owner_(owner) {}
    CObject* owner(const void* /*field*/) const { return owner_; }

private:
    CObject* owner_ = nullptr;
};

// A field of the object itself keeps its distance from the object's start,
// so it takes no more room than an int: the fields a walk reads fit in
// fewer cache lines.
class Inside {
public:
    Inside() = default;
    Inside(CObject* owner, const void* field)
        : back_(owner == nullptr ? 0
                                 : static_cast<uint32_t>(static_cast<const char*>(field) -
                                                         reinterpret_cast<const char*>(owner))) {}
    CObject* owner(const void* field) const {
        if (back_ == 0) return nullptr;
        return reinterpret_cast<CObject*>(const_cast<char*>(static_cast<const char*>(field)) - back_);
    }

private:
    uint32_t back_ = 0;
};

} // namespace boxLink

template <typename T, class Link = boxLink::ByPointer> class BoxFieldOf {
public:
    BoxFieldOf() = default;
    explicit BoxFieldOf(CObject* owner, T value = T{}) : value_(value), link_(owner, this) {}
    BoxFieldOf(const BoxFieldOf& other) : value_(other.value_) {}
    BoxFieldOf& operator=(const BoxFieldOf& other) { return *this = other.value_; }
    BoxFieldOf& operator=(T value) {
        if (value != value_) {
            value_ = value;
            if (CObject* owner = link_.owner(this)) boxFieldChanged(*owner);
        }
        return *this;
    }
    BoxFieldOf& operator+=(T delta) { return *this = value_ + delta; }
    BoxFieldOf& operator-=(T delta) { return *this = value_ - delta; }
    BoxFieldOf& operator|=(T bits) { return *this = value_ | bits; }
    BoxFieldOf& operator&=(T bits) { return *this = value_ & bits; }
    BoxFieldOf& operator^=(T bits) { return *this = value_ ^ bits; }
    operator T() const { return value_; }

private:
    T value_{};
    Link link_;
};

// A component's field, and a field of the object itself.
using BoxField = BoxFieldOf<int>;
using OwnBoxField = BoxFieldOf<int, boxLink::Inside>;
